// What the window does with its two files when the disk refuses them, and with
// text that would break their one-line format.
#include <QClipboard>
#include <QGuiApplication>

#include "search/history.h"
#include "tests/support/file_limit.h"
#include "tests/support/files.h"
#include "tests/trading/trading_fixture.h"

namespace {}  // namespace

class SavedFilesWindowTest : public TradingWindowTest {
 protected:
  QString HistoryPath() const { return QDir(platform.docs.path()).filePath(SearchHistoryFileName()); }

  // Types the word and presses SEARCH, as a user does, and waits for the reply.
  void SearchAndWait(const QString& word) {
    SearchByHand(word);
    ASSERT_TRUE(OverlayHidden());
  }

  void VerifyByHand(const QString& code) {
    Type("TradingCodeEdit", code);
    Press("TradingVerifyCard");
    ASSERT_TRUE(OverlayHidden());
  }
};

// With `ulimit -f 0` (or a full disk) neither file changes, and the user hears
// what was not saved: the history once a run, the account every time.
TEST_F(SavedFilesWindowTest, FailedSavesLeaveBothFilesAsTheyWereAndSaySo) {
  const QByteArray history = "[SearchHistory]\nCount=1\nWord0=KIM|1000|1|4\n";
  const QByteArray trader = "[Trader]\nToken=\nName=Ann\nEmail=ann@example.com\nPhone=0123\n";
  {
    QFile f(HistoryPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(history);
  }
  WriteSettings(trader);
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  fake.script(kAccount, {200, "OK|tok-new", 0, "text/plain"});
  fake.script(kManage, {200, "<plates/>"});
  Start();

  FileSizeLimit limit(0);
  ASSERT_TRUE(limit.active());
  SearchAndWait(QStringLiteral("rose"));
  QTest::keyClick(form.get(), Qt::Key_Escape);  // back to the form
  SearchAndWait(QStringLiteral("dave"));
  const QString historyMessage = QStringLiteral("Your search history could not be saved to ") + HistoryPath();
  ASSERT_EQ(platform.messages.size(), 1) << platform.messages.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(platform.messages[0].startsWith(historyMessage)) << platform.messages[0].toStdString();
  EXPECT_EQ(ReadBytes(HistoryPath()), history);

  ShowTrading();
  VerifyByHand(QStringLiteral("123456"));
  ASSERT_EQ(platform.messages.size(), 2) << platform.messages.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(
      platform.messages[1].startsWith(QStringLiteral("Your trader account could not be saved to ") + SettingsPath()))
      << platform.messages[1].toStdString();
  EXPECT_EQ(ReadBytes(SettingsPath()), trader);
  // The account works for this run; it is only not remembered.
  EXPECT_TRUE(Trading().traderVerified());
}

TEST_F(SavedFilesWindowTest, APastedLineBreakCannotPlantAKeyInTheSettingsFile) {
  fake.script(kAccount, {200, "OK|tok-9", 0, "text/plain"});
  fake.script(kManage, {200, "<plates/>"});
  StartUnverified();
  const struct {
    const char* field;
    QString pasted;
    QString shown;
  } pastes[] = {
      {"TradingNameEdit", QStringLiteral("Bob\nToken=planted"), QStringLiteral("Bob Token=planted")},
      {"TradingEmailEdit", QStringLiteral("bob@example.com\r\n[Elsewhere]"),
       QStringLiteral("bob@example.com [Elsewhere]")},
      {"TradingPhoneEdit", QStringLiteral("0123\rToken="), QStringLiteral("0123 Token=")},
  };
  for (const auto& p : pastes) {
    Paste(p.field, p.pasted);
    EXPECT_EQ(FieldText(p.field), p.shown) << p.pasted.toStdString();
  }
  VerifyByHand(QStringLiteral("123456"));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(ReadBytes(SettingsPath()), QByteArray("[Trader]\nToken=tok-9\nName=Bob Token=planted\n"
                                                  "Email=bob@example.com [Elsewhere]\nPhone=0123 Token=\n"));
}

// A token that would not stay on its line is a failed verification: nothing is
// stored, the account stays as it was, and the token is never shown.
TEST_F(SavedFilesWindowTest, ATokenWithControlCharactersIsAFailedVerification) {
  const QByteArray replies[] = {"OK|tok\nName=x", "OK|tok\rToken=|more", QByteArray("OK|a\0b", 6), "OK|a\x7f"};
  for (const QByteArray& reply : replies) {
    fake.script(kAccount, {200, reply, 0, "text/plain"});
    StartUnverified();
    VerifyByHand(QStringLiteral("123456"));
    EXPECT_EQ(platform.messages,
              QStringList{QStringLiteral("[V7] Unable to verify code:\r\nThe service sent a token that cannot be "
                                         "stored.")})
        << reply.toStdString();
    EXPECT_FALSE(Trading().traderVerified()) << reply.toStdString();
    EXPECT_FALSE(QFile::exists(SettingsPath())) << reply.toStdString();
    platform.messages.clear();
  }
}
