// What the window does with its two files when the disk refuses them, and with
// text that would break their one-line format.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include "details/shortlist.h"
#include "search/history.h"
#include "tests/support/file_limit.h"
#include "tests/support/files.h"
#include "tests/trading/trading_fixture.h"

namespace {

const QByteArray kOnePlate =
    "<results><info/><info/>"
    R"(<p a="-1" s="1" n="1" l="2600" e="d" c="ROS 3" m="ROS 3" d="https://dvla.example/ros3"/>)"
    "</results>";

mode_t ModeOf(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace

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

  QString ShortlistPath() const { return QDir(platform.docs.path()).filePath(ShortlistFileName()); }

  // The one plate of the results put on the shortlist from its details, with
  // the keys a user has: Alt+Enter on the row, then the details' button.
  void ShortlistTheFirstResult() {
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    SearchAndWait(QStringLiteral("rose"));
    auto* results = Find<PlateList>("ListBox1");
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->count(), 1);
    results->setFocus(Qt::TabFocusReason);
    QTest::keyClick(results, Qt::Key_Home);
    QTest::keyClick(results, Qt::Key_Return, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Details; }, 2000));
    Click(Find("PlateDetailsShortlistCard"));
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

// A settings file that cannot be read as a whole (here one that holds a NUL
// byte: read, everything after it would be lost) is kept aside by the next
// save, and the user is told where it went.
TEST_F(SavedFilesWindowTest, AnUnreadableFileIsKeptAsideByTheNextSaveAndTheUserIsTold) {
  const QByteArray unreadable("[Notes]\nmine=kept\0after=the NUL\n", 32);
  enum class Save { Search, Verify, Shortlist };
  const struct {
    const char* what;
    QString path;
    Save save;
  } cases[] = {
      {"the saved searches", HistoryPath(), Save::Search},
      {"the trader settings", SettingsPath(), Save::Verify},
      {"the shortlist", ShortlistPath(), Save::Shortlist},
  };
  fake.script("rmsearch_beta.php", {200, kOnePlate});
  fake.script(kAccount, {200, "OK|tok-new", 0, "text/plain"});
  fake.script(kManage, {200, "<plates/>"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QFile f(c.path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(unreadable), unreadable.size());
    }
    platform.messages.clear();
    Start();
    switch (c.save) {
      case Save::Search:
        SearchAndWait(QStringLiteral("rose"));
        break;
      case Save::Verify:
        ShowTrading();
        VerifyByHand(QStringLiteral("123456"));
        break;
      case Save::Shortlist:
        ShortlistTheFirstResult();
        break;
    }
    const QString aside = c.path + QStringLiteral(".unreadable");
    EXPECT_EQ(platform.messages, QStringList{QStringLiteral("%1 could not be read (it holds a NUL byte), so it was "
                                                            "kept as %2 and a new file was started.")
                                                 .arg(c.path, aside)});
    EXPECT_EQ(ReadBytes(aside), unreadable);
    EXPECT_FALSE(ReadBytes(c.path).contains("mine")) << ReadBytes(c.path).toStdString();
  }
}

// The export goes where the user points, as long as that is a file: one that is
// there keeps its permissions, and a link to a named pipe is refused, saying
// why, with the pipe left as it was.
TEST_F(SavedFilesWindowTest, AnExportKeepsWhatItReplacesAndRefusesWhatIsNoFile) {
  {
    QFile f(ShortlistPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "[Shortlist]\nCount=1\nRegistration0=ROS 3\nWord0=ROSE\nPrice0=\xC2\xA3"
        "2,600.00\nSource0=DVLA\n"
        "Link0=https://dvla.example/ros3\nSaved0=2026-01-01\n");
  }
  Start();
  Click(Find("ShortlistCard"));
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Shortlist; }, 2000));

  const QString kept = QDir(platform.docs.path()).filePath(QStringLiteral("kept.csv"));
  {
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("an older export\n");
  }
  ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  platform.savePath = kept;
  Click(Find("ShortlistExportCard"));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(ReadBytes(kept).contains("ROS 3,ROSE")) << ReadBytes(kept).toStdString();
  EXPECT_EQ(ModeOf(kept) & 07777, 0600u);

  const QString pipe = QDir(platform.docs.path()).filePath(QStringLiteral("pipe"));
  const QString link = QDir(platform.docs.path()).filePath(QStringLiteral("pipe.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_EQ(::symlink("pipe", QFile::encodeName(link).constData()), 0);
  platform.savePath = link;
  Click(Find("ShortlistExportCard"));
  EXPECT_EQ(platform.messages,
            QStringList{QStringLiteral("Your shortlist export could not be saved to %1:\r\nit leads to %2, which is a "
                                       "named pipe, not a file, so nothing was written to it")
                            .arg(link, pipe)});
  EXPECT_TRUE(S_ISFIFO(ModeOf(pipe)));
  EXPECT_TRUE(S_ISLNK(ModeOf(link)));
}
