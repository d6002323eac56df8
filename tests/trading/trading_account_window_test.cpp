/*
 * Drives the account card of the Trading tab through its named controls, against a fake service
 * that answers the trader scripts and a platform stub that records messages and opened links. The
 * tests walk an unverified trader through asking for an email code and verifying it. They then
 * check what verification stores in the settings file and how a saved token, or a file without
 * one, shapes startup. They also check what signing out and the delete button do. Account requests
 * go out as URL-encoded POST bodies, and replies are pipe-separated text whose first field must be
 * exactly "OK".
 */
#include <QFileInfo>

#include "tests/trading/trading_fixture.h"

namespace {
// Every account request must carry this header, for the code request and for verification alike.
const QString kContentType = QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8");
const QString kUnverifiedText = QStringLiteral("Create or verify your trader account by email");
}  // namespace

TEST_F(TradingWindowTest, AnUnverifiedCardAsDesigned) {
  StartUnverified();
  EXPECT_EQ(TextOf("TradingAccountTitle"), QStringLiteral("Trader account"));
  EXPECT_EQ(TextOf("TradingAccountStatusLabel"), kUnverifiedText);
  EXPECT_EQ(Field("TradingNameEdit")->placeholderText(), QStringLiteral("Your name"));
  EXPECT_EQ(Field("TradingEmailEdit")->placeholderText(), QStringLiteral("Email address"));
  EXPECT_EQ(Field("TradingPhoneEdit")->placeholderText(), QStringLiteral("Phone (optional)"));
  EXPECT_EQ(TextOf("TradingCodeLabel"), QStringLiteral("Verification code"));
  EXPECT_EQ(Field("TradingCodeEdit")->placeholderText(), QStringLiteral("6 digit code"));
  EXPECT_EQ(CaptionOf("TradingSendCodeCard"), QStringLiteral("Email code"));
  EXPECT_EQ(CaptionOf("TradingVerifyCard"), QStringLiteral("Verify"));
  for (const char* shown : {"TradingCodeLabel", "TradingCodeEdit", "TradingSendCodeCard", "TradingVerifyCard"}) {
    EXPECT_TRUE(Shown(shown)) << shown;
  }
  for (const char* hidden :
       {"TradingSignOutCard", "TradingDeleteAccountCard", "TradingVerifiedTick", "TradingSubmitSection"}) {
    EXPECT_FALSE(Shown(hidden)) << hidden;
  }
  EXPECT_TRUE(Enabled("TradingNameEdit"));
  // 14 is the card's left padding; once the trader is verified the label moves to 52 to leave room
  // for the tick, matching the layout tests.
  EXPECT_EQ(On("TradingAccountStatusLabel")->x(), 14);
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_EQ(fake.count(kManage), 0u);  // nothing to load for an unverified trader
  // Starting without a settings file creates none.
  EXPECT_FALSE(QFile::exists(SettingsPath()));

  // The code field takes six characters at most.
  Type("TradingCodeEdit", QStringLiteral("1234567"));
  EXPECT_EQ(FieldText("TradingCodeEdit"), QStringLiteral("123456"));
}

TEST_F(TradingWindowTest, EmailCodeIsRefusedWithoutNameOrAddress) {
  StartUnverified();
  const struct {
    QString name, email, message;
  } cases[] = {
      {QString(), QStringLiteral("a@b.c"), QStringLiteral("Enter your name.")},
      {QStringLiteral(" \t "), QStringLiteral("a@b.c"), QStringLiteral("Enter your name.")},
      {QStringLiteral("Ann"), QString(), QStringLiteral("Enter your email address.")},
      {QStringLiteral("Ann"), QStringLiteral("   "), QStringLiteral("Enter your email address.")},
  };
  // Messages are cleared before each case so the check sees only that press's message. A name or
  // address made only of blanks counts as missing, and the name is checked first. The name is
  // pasted because pasting is how a tab gets into a field.
  for (const auto& c : cases) {
    platform.messages.clear();
    Paste("TradingNameEdit", c.name);
    Type("TradingEmailEdit", c.email);
    ASSERT_EQ(FieldText("TradingNameEdit").size(), c.name.size());  // a tab is pasted as a space
    ASSERT_EQ(FieldText("TradingEmailEdit"), c.email);
    Press("TradingSendCodeCard");
    EXPECT_EQ(platform.messages, QStringList{c.message}) << c.name.toStdString() << "/" << c.email.toStdString();
  }
  // None of the refused presses reaches the service.
  EXPECT_EQ(fake.count(kAccount), 0u);
}

TEST_F(TradingWindowTest, EmailCodeSendsItsBodyByteForByteAndAsksForTheCode) {
  // The CR LF after the reply text is accepted without any message.
  fake.script(kAccount, {200, "OK|Code sent\r\n", 0, "text/plain"});
  StartUnverified();
  Type("TradingNameEdit", QStringLiteral("  Ann Lee "));
  Type("TradingEmailEdit", QStringLiteral("ann+1@example.com"));
  Type("TradingPhoneEdit", QStringLiteral("+44 7700"));
  Press("TradingSendCodeCard");
  // The overlay shows while the request is pending; once it hides, its caption falls back to
  // "Loading..." (checked below).
  EXPECT_TRUE(Overlay(*form).isShown());
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Sending email..."));
  ASSERT_TRUE(OverlayHidden());

  const auto sent = fake.requests(kAccount);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  // The name's outer spaces are trimmed and its inner space becomes '+', while '+' and '@' are
  // percent-encoded as %2B and %40. The fields go in the order action, name, email, phone.
  EXPECT_EQ(sent[0].body, "action=request_code&name=Ann+Lee&email=ann%2B1%40example.com&phone=%2B44+7700");
  EXPECT_EQ(QString::fromStdString(sent[0].header("Content-Type")), kContentType);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(TextOf("TradingAccountStatusLabel"), QStringLiteral("Email sent - enter the 6 digit code"));
  EXPECT_EQ(form->focusWidget(), On("TradingCodeEdit"));
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading..."));
  // A code request stores nothing and verifies nothing.
  EXPECT_FALSE(QFile::exists(SettingsPath()));
  EXPECT_FALSE(Trading().traderVerified());
}

TEST_F(TradingWindowTest, AccountRepliesOtherThanOkAreReported) {
  const struct {
    const char* what;
    FakeService::Reply reply;
    QString codeMessage;
    QString verifyMessage;
  } cases[] = {
      {"refused",
       {200, "ERROR|Too many requests"},
       QStringLiteral("Too many requests"),
       QStringLiteral("Too many requests")},
      {"lower-case prefix",
       {200, "ok|abc"},
       QStringLiteral("Unexpected server reply:\r\nok|abc"),
       QStringLiteral("Unexpected server reply:\r\nok|abc")},
      {"bad status",
       {500, "OK|ignored"},
       QStringLiteral("Unable to send verification email:\r\nServer returned HTTP 500"),
       QStringLiteral("[V7] Unable to verify code:\r\nHTTP POST: HttpStatusError: Server returned HTTP 500")},
  };
  StartUnverified();
  Type("TradingNameEdit", QStringLiteral("Ann"));
  Type("TradingEmailEdit", QStringLiteral("ann@example.com"));
  Type("TradingCodeEdit", QStringLiteral("123456"));
  // One scripted reply answers both requests of a round, so each round yields two messages: first
  // from the code request, then from verification. The prefix match is case-sensitive, so "ok|abc"
  // is shown whole as unexpected. For HTTP 500 the body is not read, and each button words its
  // error its own way.
  for (const auto& c : cases) {
    fake.script(kAccount, c.reply);
    platform.messages.clear();
    Press("TradingSendCodeCard");
    ASSERT_TRUE(OverlayHidden());
    Press("TradingVerifyCard");
    ASSERT_TRUE(OverlayHidden());
    EXPECT_EQ(platform.messages, (QStringList{c.codeMessage, c.verifyMessage})) << c.what;
    // Each failure also leaves the overlay hidden with its caption reset.
    EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading...")) << c.what;
  }
  // After all three failures nothing has changed: the trader is still unverified and there is
  // still no settings file.
  EXPECT_EQ(TextOf("TradingAccountStatusLabel"), kUnverifiedText);
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(TradingWindowTest, TheCodeIsTrimmedAndCountedButNotChecked) {
  fake.script(kAccount, {200, "ERROR|That code is not right."});
  StartUnverified();
  // The code is trimmed before its length is counted. So " 12345" fits the six-character field yet
  // counts as five and is refused, as is the empty field; none of these reaches the service.
  for (const QString& code : {QStringLiteral(" 12345"), QStringLiteral("12345"), QString()}) {
    platform.messages.clear();
    Type("TradingCodeEdit", code);
    Press("TradingVerifyCard");
    EXPECT_EQ(platform.messages, QStringList{QStringLiteral("Enter the 6 digit verification code.")})
        << code.toStdString();
  }
  EXPECT_EQ(fake.count(kAccount), 0u);

  // Six letters are sent, also with an empty e-mail field.
  Type("TradingCodeEdit", QStringLiteral("abcdef"));
  Press("TradingVerifyCard");
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Verifying..."));
  ASSERT_TRUE(OverlayHidden());
  const auto sent = fake.requests(kAccount);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, "action=verify_code&email=&code=abcdef");
  EXPECT_EQ(QString::fromStdString(sent[0].header("Content-Type")), kContentType);
}

TEST_F(TradingWindowTest, VerificationSavesTheTokenOwnerOnlyAndLoadsThePlates) {
  // The reply's second field is the token; the text after the next '|' and the final newline are
  // ignored.
  fake.script(kAccount, {200, "OK|tok-secret|welcome\n"});
  fake.script(kManage, {200, ThreePlates()});
  StartUnverified();
  Type("TradingNameEdit", QStringLiteral(" Ann Lee "));
  Type("TradingEmailEdit", QStringLiteral("ann@example.com "));
  Type("TradingPhoneEdit", QString());
  Type("TradingCodeEdit", QStringLiteral("123456"));
  Press("TradingVerifyCard");
  ASSERT_TRUE(OverlayHidden());
  ASSERT_TRUE(ListSettled());

  // The email's trailing space is trimmed before encoding, and a verify request carries neither
  // name nor phone.
  EXPECT_EQ(fake.requests(kAccount)[0].body, "action=verify_code&email=ann%40example.com&code=123456");
  EXPECT_TRUE(Trading().traderVerified());
  EXPECT_EQ(Trading().traderToken(), QStringLiteral("tok-secret"));
  // All four keys, the contact fields trimmed.
  QFile file(SettingsPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[Trader]\nToken=tok-secret\nName=Ann Lee\nEmail=ann@example.com\nPhone=\n"));
  // Only the group and other read/write bits are checked here; the exact owner-only mode is
  // covered by the settings file tests.
  EXPECT_EQ(QFileInfo(SettingsPath()).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());

  EXPECT_EQ(TextOf("TradingAccountStatusLabel"), QStringLiteral("Verified trader account"));
  EXPECT_EQ(On("TradingAccountStatusLabel")->x(), 52);
  for (const char* shown : {"TradingVerifiedTick", "TradingSignOutCard", "TradingDeleteAccountCard"}) {
    EXPECT_TRUE(Shown(shown)) << shown;
  }
  EXPECT_FALSE(Shown("TradingCodeEdit"));
  EXPECT_FALSE(Shown("TradingVerifyCard"));
  // Once the trader is verified, the contact fields are locked.
  EXPECT_FALSE(Enabled("TradingNameEdit"));
  EXPECT_FALSE(Enabled("TradingPhoneEdit"));
  // The sell section appears, closed.
  EXPECT_TRUE(Shown("TradingSubmitSection"));
  // The ▶ marks the sell section as closed.
  EXPECT_EQ(TextOf("TradingTitle"), QStringLiteral("\u25B6 Sell your registration"));
  EXPECT_EQ(TextOf("TradingStatusLabel"), QStringLiteral("Account verified. You can now submit plates."));

  const auto lists = fake.requests(kManage);
  ASSERT_EQ(lists.size(), 1u);
  // The list request carries the new token. The three-element reply makes two rows, because the
  // element with id 0 makes none.
  EXPECT_EQ(Texts(lists[0].fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=tok-secret")}));
  EXPECT_EQ(Rows().size(), 2);

  // The token is a password: it shows nowhere.
  EXPECT_TRUE(platform.messages.isEmpty());
  EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("tok-secret")));
}

TEST_F(TradingWindowTest, VerificationAnsweredWithoutATokenChangesNothing) {
  // An OK reply with an empty token counts as no answer: nothing is stored, no message is shown,
  // and neither a plate load nor the sell section follows.
  fake.script(kAccount, {200, "OK|"});
  StartUnverified();
  Type("TradingCodeEdit", QStringLiteral("123456"));
  Press("TradingVerifyCard");
  ASSERT_TRUE(OverlayHidden());
  // Processes pending events, so any late effect of the reply would show before the checks.
  Pump();
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_FALSE(QFile::exists(SettingsPath()));
  EXPECT_TRUE(platform.messages.isEmpty());
  EXPECT_EQ(fake.count(kManage), 0u);
  EXPECT_FALSE(Shown("TradingSubmitSection"));
}

TEST_F(TradingWindowTest, SettingsWithOnlyATokenStartVerifiedAndLoadThePlates) {
  WriteSettings("[Trader]\nToken=only-token\n");
  fake.script(kManage, {200, ThreePlates()});
  // Start alone, without choosing the tab; a token with no contact fields is enough to count as
  // verified.
  Start();
  ASSERT_TRUE(ListSettled());
  EXPECT_TRUE(Trading().traderVerified());
  for (const char* field : {"TradingNameEdit", "TradingEmailEdit", "TradingPhoneEdit"}) {
    EXPECT_TRUE(FieldText(field).isEmpty()) << field;
  }
  const auto lists = fake.requests(kManage);
  ASSERT_EQ(lists.size(), 1u);  // loaded at creation, before any tab was picked
  EXPECT_EQ(Texts(lists[0].fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=only-token")}));
  // Three plate elements give two rows.
  EXPECT_EQ(PlatesStatus(), QStringLiteral("2 plate(s)"));
  // Reading the settings writes nothing.
  EXPECT_EQ(SavedSettings().token, QStringLiteral("only-token"));
}

TEST_F(TradingWindowTest, SettingsWithoutATokenFillTheFieldsAndStayUnverified) {
  // An empty Token key means unverified. The contact keys still fill the fields, and no plate list
  // is asked for.
  WriteSettings("[Trader]\nToken=\nName=Bo\nEmail=bo@example.com\nPhone=123\n");
  StartUnverified();
  Pump();
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_EQ(FieldText("TradingNameEdit"), QStringLiteral("Bo"));
  EXPECT_EQ(FieldText("TradingEmailEdit"), QStringLiteral("bo@example.com"));
  EXPECT_EQ(FieldText("TradingPhoneEdit"), QStringLiteral("123"));
  EXPECT_EQ(fake.count(kManage), 0u);
}

TEST_F(TradingWindowTest, SignOutKeepsTheContactFieldsAndEmptiesTheRest) {
  // A trader verifies with the code, takes a plate into the sell form and signs out.
  WriteSettings("[Trader]\nToken=\nName=Ann Lee\nEmail=ann@example.com\nPhone=07700 900123\n");
  fake.script(kAccount, {200, "OK|tok-1"});
  fake.script(kManage, {200, ThreePlates()});
  StartUnverified();
  Type("TradingCodeEdit", QStringLiteral("654321"));
  Press("TradingVerifyCard");
  ASSERT_TRUE(OverlayHidden());
  // Waits until the plate load that follows verification has produced both rows.
  ASSERT_TRUE(WaitFor([&] { return Rows().size() == 2; }));
  // The top row is the plate with id 11, so the sell form switches to editing it, as the next two
  // lines confirm.
  EditRow(0);
  ASSERT_EQ(CaptionOf("TradingSubmitCard"), QStringLiteral("SAVE CHANGES"));
  ASSERT_EQ(FieldText("TradingPlateEdit"), QStringLiteral("R0 SE"));
  Press("TradingSignOutCard");

  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_TRUE(Trading().traderToken().isEmpty());
  const TraderSettings saved{QString(), QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"),
                             QStringLiteral("07700 900123")};
  // Signing out rewrites the file with an empty token but keeps the contact keys exactly as they
  // were.
  EXPECT_EQ(SavedSettings(), saved);
  EXPECT_TRUE(Enabled("TradingNameEdit"));
  EXPECT_EQ(FieldText("TradingNameEdit"), QStringLiteral("Ann Lee"));
  EXPECT_EQ(FieldText("TradingPhoneEdit"), QStringLiteral("07700 900123"));
  EXPECT_TRUE(Shown("TradingCodeEdit"));
  EXPECT_EQ(FieldText("TradingCodeEdit"), QStringLiteral("654321"));  // nothing clears the code
  EXPECT_EQ(TextOf("TradingAccountStatusLabel"), kUnverifiedText);
  // Signing out also empties the plate list, takes the sell form from editing back to submitting,
  // and closes and hides its section.
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(PlatesStatus().isEmpty());
  EXPECT_EQ(TextOf("TradingStatusLabel"), QStringLiteral("Signed out."));
  EXPECT_TRUE(FieldText("TradingPlateEdit").isEmpty());
  EXPECT_EQ(CaptionOf("TradingSubmitCard"), QStringLiteral("SUBMIT PLATE"));
  EXPECT_FALSE(Shown("TradingSubmitSection"));
  EXPECT_FALSE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(TradingWindowTest, DeleteAccountOpensTheDeletionPageAndKeepsTheToken) {
  StartVerified();
  // The deletion page lives under the fake service's base URL.
  const QString page = fake.baseUrl() + QStringLiteral("delete-account/");
  Press("TradingDeleteAccountCard");
  EXPECT_EQ(platform.opened, QStringList{page});
  EXPECT_TRUE(platform.messages.isEmpty());

  // When the platform refuses to open links, the page address is shown in a message instead.
  platform.openAccepted = false;
  Press("TradingDeleteAccountCard");
  EXPECT_EQ(platform.messages, QStringList{QStringLiteral("Open ") + page +
                                           QStringLiteral(" to request deletion of your trader account and data.")});
  // Neither press signs out: the token stays both in memory and in the file.
  EXPECT_EQ(Trading().traderToken(), QStringLiteral("tok-1"));
  EXPECT_EQ(SavedSettings().token, QStringLiteral("tok-1"));

  // Unverified, the button is hidden; a click that reaches it anyway does nothing at all.
  Press("TradingSignOutCard");
  platform.opened.clear();
  platform.messages.clear();
  ASSERT_FALSE(Shown("TradingDeleteAccountCard"));
  Press("TradingDeleteAccountCard");
  EXPECT_TRUE(platform.opened.isEmpty());
  EXPECT_TRUE(platform.messages.isEmpty());
}
