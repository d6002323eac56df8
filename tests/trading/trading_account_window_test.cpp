#include <QFileInfo>

#include "tests/trading/trading_fixture.h"

namespace {
const QString kContentType = QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8");
}

TEST_F(TradingWindowTest, AnUnverifiedCardAsDesigned) {
  StartUnverified();
  AccountPanel& a = Account();
  EXPECT_EQ(a.TradingAccountTitle->text(), QStringLiteral("Trader account"));
  EXPECT_EQ(a.TradingAccountStatusLabel->text(), QStringLiteral("Create or verify your trader account by email"));
  EXPECT_EQ(a.TradingNameEdit->placeholderText(), QStringLiteral("Your name"));
  EXPECT_EQ(a.TradingEmailEdit->placeholderText(), QStringLiteral("Email address"));
  EXPECT_EQ(a.TradingPhoneEdit->placeholderText(), QStringLiteral("Phone (optional)"));
  EXPECT_EQ(a.TradingCodeLabel->text(), QStringLiteral("Verification code"));
  EXPECT_EQ(a.TradingCodeEdit->placeholderText(), QStringLiteral("6 digit code"));
  EXPECT_EQ(a.TradingCodeEdit->maxLength(), 6);
  EXPECT_EQ(CardCaption(a.TradingSendCodeCard)->text(), QStringLiteral("Email code"));
  EXPECT_EQ(CardCaption(a.TradingVerifyCard)->text(), QStringLiteral("Verify"));
  for (QWidget* shown : std::initializer_list<QWidget*>{a.TradingCodeLabel, a.TradingCodeEdit, a.TradingSendCodeCard,
                                                        a.TradingVerifyCard}) {
    EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
  }
  for (QWidget* hidden : std::initializer_list<QWidget*>{a.TradingSignOutCard, a.TradingDeleteAccountCard,
                                                         a.TradingVerifiedTick, Sell().TradingSubmitSection}) {
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  }
  EXPECT_TRUE(a.TradingNameEdit->isEnabled());
  EXPECT_EQ(a.TradingAccountStatusLabel->x(), 14);
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_EQ(fake.count(kManage), 0u);  // nothing to load for an unverified trader
  EXPECT_FALSE(QFile::exists(SettingsPath()));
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
  for (const auto& c : cases) {
    platform.messages.clear();
    Account().TradingNameEdit->setText(c.name);
    Account().TradingEmailEdit->setText(c.email);
    Click(Account().TradingSendCodeCard);
    EXPECT_EQ(platform.messages, QStringList{c.message}) << c.name.toStdString() << "/" << c.email.toStdString();
  }
  EXPECT_EQ(fake.count(kAccount), 0u);
}

TEST_F(TradingWindowTest, EmailCodeSendsItsBodyByteForByteAndAsksForTheCode) {
  fake.script(kAccount, {200, "OK|Code sent\r\n", 0, "text/plain"});
  StartUnverified();
  Account().TradingNameEdit->setText(QStringLiteral("  Ann Lee "));
  Account().TradingEmailEdit->setText(QStringLiteral("ann+1@example.com"));
  Account().TradingPhoneEdit->setText(QStringLiteral("+44 7700"));
  Click(Account().TradingSendCodeCard);
  EXPECT_TRUE(Overlay(*form).waitBox->isVisible());
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Sending email..."));
  ASSERT_TRUE(OverlayHidden());

  const auto sent = fake.requests(kAccount);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].body, "action=request_code&name=Ann+Lee&email=ann%2B1%40example.com&phone=%2B44+7700");
  EXPECT_EQ(QString::fromStdString(sent[0].header("Content-Type")), kContentType);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Account().TradingAccountStatusLabel->text(), QStringLiteral("Email sent - enter the 6 digit code"));
  EXPECT_EQ(form->focusWidget(), Account().TradingCodeEdit);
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
  Account().TradingNameEdit->setText(QStringLiteral("Ann"));
  Account().TradingEmailEdit->setText(QStringLiteral("ann@example.com"));
  Account().TradingCodeEdit->setText(QStringLiteral("123456"));
  for (const auto& c : cases) {
    fake.script(kAccount, c.reply);
    platform.messages.clear();
    Click(Account().TradingSendCodeCard);
    ASSERT_TRUE(OverlayHidden());
    Click(Account().TradingVerifyCard);
    ASSERT_TRUE(OverlayHidden());
    EXPECT_EQ(platform.messages, (QStringList{c.codeMessage, c.verifyMessage})) << c.what;
    EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading...")) << c.what;
  }
  EXPECT_EQ(Account().TradingAccountStatusLabel->text(),
            QStringLiteral("Create or verify your trader account by email"));
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(TradingWindowTest, TheCodeIsTrimmedAndCountedButNotChecked) {
  fake.script(kAccount, {200, "ERROR|That code is not right."});
  StartUnverified();
  for (const QString& code : {QStringLiteral(" 12345"), QStringLiteral("12345"), QString()}) {
    platform.messages.clear();
    Account().TradingCodeEdit->setText(code);
    Click(Account().TradingVerifyCard);
    EXPECT_EQ(platform.messages, QStringList{QStringLiteral("Enter the 6 digit verification code.")})
        << code.toStdString();
  }
  EXPECT_EQ(fake.count(kAccount), 0u);

  // Six letters are sent, also with an empty e-mail field.
  Account().TradingCodeEdit->setText(QStringLiteral("abcdef"));
  Click(Account().TradingVerifyCard);
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Verifying..."));
  ASSERT_TRUE(OverlayHidden());
  const auto sent = fake.requests(kAccount);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, "action=verify_code&email=&code=abcdef");
  EXPECT_EQ(QString::fromStdString(sent[0].header("Content-Type")), kContentType);
}

TEST_F(TradingWindowTest, VerificationSavesTheTokenOwnerOnlyAndLoadsThePlates) {
  fake.script(kAccount, {200, "OK|tok-secret|welcome\n"});
  fake.script(kManage, {200, ThreePlates()});
  StartUnverified();
  Account().TradingNameEdit->setText(QStringLiteral(" Ann Lee "));
  Account().TradingEmailEdit->setText(QStringLiteral("ann@example.com "));
  Account().TradingPhoneEdit->setText(QString());
  Account().TradingCodeEdit->setText(QStringLiteral("123456"));
  Click(Account().TradingVerifyCard);
  ASSERT_TRUE(OverlayHidden());
  ASSERT_TRUE(ListSettled());

  EXPECT_EQ(fake.requests(kAccount)[0].body, "action=verify_code&email=ann%40example.com&code=123456");
  EXPECT_TRUE(Trading().traderVerified());
  EXPECT_EQ(Trading().traderToken(), QStringLiteral("tok-secret"));
  // All four keys, the contact fields trimmed.
  QFile file(SettingsPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[Trader]\nToken=tok-secret\nName=Ann Lee\nEmail=ann@example.com\nPhone=\n"));
  EXPECT_EQ(QFileInfo(SettingsPath()).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());

  AccountPanel& a = Account();
  EXPECT_EQ(a.TradingAccountStatusLabel->text(), QStringLiteral("Verified trader account"));
  EXPECT_EQ(a.TradingAccountStatusLabel->x(), 52);
  EXPECT_TRUE(a.TradingVerifiedTick->isVisible());
  EXPECT_TRUE(a.TradingSignOutCard->isVisible());
  EXPECT_TRUE(a.TradingDeleteAccountCard->isVisible());
  EXPECT_FALSE(a.TradingCodeEdit->isVisible());
  EXPECT_FALSE(a.TradingVerifyCard->isVisible());
  EXPECT_FALSE(a.TradingNameEdit->isEnabled());
  EXPECT_FALSE(a.TradingPhoneEdit->isEnabled());
  // The sell section appears, closed.
  EXPECT_TRUE(Sell().TradingSubmitSection->isVisible());
  EXPECT_EQ(Sell().TradingTitle->text(), QStringLiteral("\u25B6 Sell your registration"));
  EXPECT_EQ(Sell().TradingStatusLabel->text(), QStringLiteral("Account verified. You can now submit plates."));

  const auto lists = fake.requests(kManage);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(Texts(lists[0].fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=tok-secret")}));
  EXPECT_EQ(MyPlates().plateRows().size(), 2);

  // The token is a password: it shows nowhere.
  EXPECT_TRUE(platform.messages.isEmpty());
  EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("tok-secret")));
}

TEST_F(TradingWindowTest, VerificationAnsweredWithoutATokenChangesNothing) {
  fake.script(kAccount, {200, "OK|"});
  StartUnverified();
  Account().TradingCodeEdit->setText(QStringLiteral("123456"));
  Click(Account().TradingVerifyCard);
  ASSERT_TRUE(OverlayHidden());
  Pump();
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_FALSE(QFile::exists(SettingsPath()));
  EXPECT_TRUE(platform.messages.isEmpty());
  EXPECT_EQ(fake.count(kManage), 0u);
  EXPECT_FALSE(Sell().TradingSubmitSection->isVisible());
}

TEST_F(TradingWindowTest, SettingsWithOnlyATokenStartVerifiedAndLoadThePlates) {
  WriteSettings("[Trader]\nToken=only-token\n");
  fake.script(kManage, {200, ThreePlates()});
  Start();
  ASSERT_TRUE(ListSettled());
  EXPECT_TRUE(Trading().traderVerified());
  EXPECT_TRUE(Account().TradingNameEdit->text().isEmpty());
  EXPECT_TRUE(Account().TradingEmailEdit->text().isEmpty());
  EXPECT_TRUE(Account().TradingPhoneEdit->text().isEmpty());
  const auto lists = fake.requests(kManage);
  ASSERT_EQ(lists.size(), 1u);  // loaded at creation, before any tab was picked
  EXPECT_EQ(Texts(lists[0].fields), (QStringList{QStringLiteral("action=list"), QStringLiteral("token=only-token")}));
  EXPECT_EQ(MyPlates().TradingMyPlatesStatus->text(), QStringLiteral("2 plate(s)"));
  // Reading the settings writes nothing.
  EXPECT_EQ(SavedSettings().token, QStringLiteral("only-token"));
}

TEST_F(TradingWindowTest, SettingsWithoutATokenFillTheFieldsAndStayUnverified) {
  WriteSettings("[Trader]\nToken=\nName=Bo\nEmail=bo@example.com\nPhone=123\n");
  StartUnverified();
  Pump();
  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_EQ(Account().TradingNameEdit->text(), QStringLiteral("Bo"));
  EXPECT_EQ(Account().TradingEmailEdit->text(), QStringLiteral("bo@example.com"));
  EXPECT_EQ(Account().TradingPhoneEdit->text(), QStringLiteral("123"));
  EXPECT_EQ(fake.count(kManage), 0u);
}

TEST_F(TradingWindowTest, SignOutKeepsTheContactFieldsAndEmptiesTheRest) {
  StartVerified();
  Account().TradingCodeEdit->setText(QStringLiteral("654321"));
  Click(MyPlates().plateRows()[0]->editButton());
  ASSERT_EQ(Sell().editId(), 11);
  Click(Account().TradingSignOutCard);

  EXPECT_FALSE(Trading().traderVerified());
  EXPECT_TRUE(Trading().traderToken().isEmpty());
  const TraderSettings saved{QString(), QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"),
                             QStringLiteral("07700 900123")};
  EXPECT_EQ(SavedSettings(), saved);
  EXPECT_TRUE(Account().TradingNameEdit->isEnabled());
  EXPECT_EQ(Account().TradingNameEdit->text(), QStringLiteral("Ann Lee"));
  EXPECT_EQ(Account().TradingPhoneEdit->text(), QStringLiteral("07700 900123"));
  EXPECT_TRUE(Account().TradingCodeEdit->isVisible());
  EXPECT_EQ(Account().TradingCodeEdit->text(), QStringLiteral("654321"));  // nothing clears the code
  EXPECT_EQ(Account().TradingAccountStatusLabel->text(),
            QStringLiteral("Create or verify your trader account by email"));
  EXPECT_TRUE(MyPlates().plateRows().isEmpty());
  EXPECT_TRUE(MyPlates().TradingMyPlatesCard->findChildren<TraderPlateRow*>().isEmpty());
  EXPECT_TRUE(MyPlates().TradingMyPlatesStatus->text().isEmpty());
  EXPECT_EQ(Sell().TradingStatusLabel->text(), QStringLiteral("Signed out."));
  EXPECT_EQ(Sell().editId(), 0);
  EXPECT_TRUE(Sell().TradingPlateEdit->text().isEmpty());
  EXPECT_EQ(CardCaption(Sell().TradingSubmitCard)->text(), QStringLiteral("SUBMIT PLATE"));
  EXPECT_FALSE(Sell().TradingSubmitSection->isVisible());
  EXPECT_FALSE(Trading().sections().FTradingSubmitExpanded);
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(TradingWindowTest, DeleteAccountOpensTheDeletionPageAndKeepsTheToken) {
  StartVerified();
  const QString page = fake.baseUrl() + QStringLiteral("delete-account/");
  Click(Account().TradingDeleteAccountCard);
  EXPECT_EQ(platform.opened, QStringList{page});
  EXPECT_TRUE(platform.messages.isEmpty());

  platform.openAccepted = false;
  Click(Account().TradingDeleteAccountCard);
  EXPECT_EQ(platform.messages, QStringList{QStringLiteral("Open ") + page +
                                           QStringLiteral(" to request deletion of your trader account and data.")});
  EXPECT_EQ(Trading().traderToken(), QStringLiteral("tok-1"));
  EXPECT_EQ(SavedSettings().token, QStringLiteral("tok-1"));

  // Unverified, it does nothing at all.
  Click(Account().TradingSignOutCard);
  platform.opened.clear();
  platform.messages.clear();
  Account().TradingDeleteAccountClick();
  EXPECT_TRUE(platform.opened.isEmpty());
  EXPECT_TRUE(platform.messages.isEmpty());
}
