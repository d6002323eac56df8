#include "service/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "search/history.h"
#include "tests/support/file_limit.h"
#include "tests/support/files.h"
#include "trading/trader_settings.h"

namespace {

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

using Status = SettingsFileRead::Status;

}  // namespace

// A real write failure, not a seam: the process may not grow any file, as on a
// full disk or under `ulimit -f 0`. Each file keeps its old bytes and each save
// says it failed.
TEST(SettingsFiles, ASaveThatCannotWriteKeepsTheOldFileByteForByte) {
  QTemporaryDir dir;
  const QString history = dir.filePath(SearchHistoryFileName());
  const QString trader = dir.filePath(TraderSettingsFileName());
  const QByteArray oldHistory = "[SearchHistory]\nCount=2\nWord0=ROSE|3000|2|4\nWord1=KIM|1000|1|-1\n";
  const QByteArray oldTrader = "[Trader]\nToken=tok-1\nName=Ann\nEmail=ann@example.com\nPhone=0123\n";
  WriteAll(history, oldHistory);
  WriteAll(trader, oldTrader);
  {
    FileSizeLimit limit(0);
    ASSERT_TRUE(limit.active());
    const FileSaveResult h = SaveSearchHistoryFile(history, {QStringLiteral("DAVE|5000|20|2")});
    EXPECT_FALSE(h.saved);
    EXPECT_FALSE(h.error.isEmpty());
    const FileSaveResult t = SaveTraderSettingsFile(trader, {QStringLiteral("tok-2"), QStringLiteral("Bob"), {}, {}});
    EXPECT_FALSE(t.saved);
    EXPECT_FALSE(t.error.isEmpty());
  }
  EXPECT_EQ(ReadBytes(history), oldHistory);
  EXPECT_EQ(ReadBytes(trader), oldTrader);
  // No temporary file is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(SettingsFiles, OnlyRegularFilesOfSaneSizeAreRead) {
  QTemporaryDir dir;
  const QString regular = dir.filePath(QStringLiteral("regular.ini"));
  WriteAll(regular, "[A]\nb=c\n");
  const QString atLimit = dir.filePath(QStringLiteral("limit.ini"));
  WriteAll(atLimit, QByteArray(kMaxSettingsFileBytes, 'x'));
  const QString tooLarge = dir.filePath(QStringLiteral("large.ini"));
  WriteAll(tooLarge, QByteArray(kMaxSettingsFileBytes + 1, 'x'));
  const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString endless = dir.filePath(QStringLiteral("zero.ini"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
  const QString folder = dir.filePath(QStringLiteral("folder.ini"));
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString linkToRegular = dir.filePath(QStringLiteral("link.ini"));
  ASSERT_TRUE(QFile::link(regular, linkToRegular));

  const struct {
    QString path;
    Status status;
    qsizetype bytes;
  } cases[] = {
      {dir.filePath(QStringLiteral("missing.ini")), Status::Missing, 0},
      {regular, Status::Read, 8},
      {linkToRegular, Status::Read, 8},
      {atLimit, Status::Read, kMaxSettingsFileBytes},
      {tooLarge, Status::Unreadable, 0},
      {fifo, Status::Unreadable, 0},  // would block an ordinary open for ever
      {endless, Status::Unreadable, 0},
      {folder, Status::Unreadable, 0},
  };
  for (const auto& c : cases) {
    const SettingsFileRead read = ReadSettingsFile(c.path);
    EXPECT_EQ(read.status, c.status) << c.path.toStdString();
    EXPECT_EQ(read.bytes.size(), c.bytes) << c.path.toStdString();
    EXPECT_EQ(read.reason.isEmpty(), c.status != Status::Unreadable) << c.path.toStdString();
  }
}

// Whatever sits at the path and cannot be read is moved aside, not overwritten,
// and the save says where it went.
TEST(SettingsFiles, AnUnreadableFileIsKeptAsideByTheNextSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath(SearchHistoryFileName());
  const QByteArray huge = "[SearchHistory]\nCount=1\nWord0=" + QByteArray(kMaxSettingsFileBytes, 'A') + "\n";
  WriteAll(path, huge);
  EXPECT_TRUE(LoadSearchHistoryFile(path, QLocale::c()).isEmpty());

  const FileSaveResult first = SaveSearchHistoryFile(path, {QStringLiteral("ROSE|3000|2|4")});
  ASSERT_TRUE(first.saved) << first.error.toStdString();
  EXPECT_EQ(first.keptAsidePath, path + QStringLiteral(".unreadable"));
  EXPECT_EQ(ReadBytes(first.keptAsidePath), huge);
  EXPECT_EQ(LoadSearchHistoryFile(path, QLocale::c()), QStringList{QStringLiteral("ROSE|3000|2|4")});
  EXPECT_TRUE(KeptAsideMessage(first, path).contains(first.keptAsidePath));

  // A FIFO in its place later is kept aside too, under the next free name, and
  // the save does not wait for a writer that never comes.
  QFile::remove(path);
  ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  const FileSaveResult second = SaveTraderSettingsFile(path, {QStringLiteral("t"), {}, {}, {}});
  ASSERT_TRUE(second.saved) << second.error.toStdString();
  EXPECT_EQ(second.keptAsidePath, path + QStringLiteral(".unreadable.2"));
  EXPECT_TRUE(QFileInfo::exists(second.keptAsidePath));
  EXPECT_FALSE(QFileInfo(second.keptAsidePath).isFile());
  EXPECT_EQ(LoadTraderSettingsFile(path).token, QStringLiteral("t"));

  // A readable file is simply replaced.
  const FileSaveResult third = SaveTraderSettingsFile(path, {QStringLiteral("u"), {}, {}, {}});
  EXPECT_TRUE(third.saved);
  EXPECT_TRUE(third.keptAsidePath.isEmpty());
}

TEST(SettingsFiles, ValuesLoseTheirControlCharacters) {
  const struct {
    QString in, out;
  } cases[] = {
      {QStringLiteral("Bob"), QStringLiteral("Bob")},
      {QStringLiteral("Bob\nToken=planted"), QStringLiteral("Bob Token=planted")},
      {QStringLiteral("0123\rToken="), QStringLiteral("0123 Token=")},
      {QStringLiteral("a\r\nb\tc"), QStringLiteral("a b c")},
      {QString::fromUtf8("x\0y\x1F\x7Fz", 7), QStringLiteral("xyz")},
      {QStringLiteral("Zoë £5"), QStringLiteral("Zoë £5")},
      {QStringLiteral("a\u0085b\u009F"), QStringLiteral("ab")},  // C1 controls
      // Format characters: invisible, and a direction control turns what follows around.
      {QStringLiteral("\uFEFFZoë"), QStringLiteral("Zoë")},
      {QStringLiteral("RO\u200BSE\u00AD"), QStringLiteral("ROSE")},
      {QStringLiteral("\u202EESOR\u202C 1"), QStringLiteral("ESOR 1")},
      {QStringLiteral("\u2066a\u2069\u202A\u202B\u202D"), QStringLiteral("a")},
      {QStringLiteral("x\U000E0001y"), QStringLiteral("xy")},  // a format character past U+FFFF
      {QStringLiteral("\U0001F451 \u00E9\u05D0"), QStringLiteral("\U0001F451 \u00E9\u05D0")},  // kept as they are
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutControlCharacters(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(HasControlCharacters(c.in), c.in != c.out) << c.in.toStdString();
  }
}

// A NUL byte, or bytes that are not UTF-8, make a settings file unreadable as a
// whole: nothing of it is read (the INI reader would stop at the NUL and drop
// the rest), and the next save keeps it aside byte for byte rather than
// writing over what came after the NUL.
TEST(SettingsFiles, ANulByteOrBytesThatAreNotUtf8MakeAFileUnreadableAsAWhole) {
  const struct {
    const char* name;
    QByteArray bytes;
    QString reason;  // empty: read
  } cases[] = {
      {"a NUL in a value",
       QByteArray("[A]\nPrice0=\xC2\xA3"
                  "100\0\nb=2\n[Notes]\nmine=1\n",
                  37),
       QStringLiteral("it holds a NUL byte")},
      {"a NUL at the end", QByteArray("[A]\nb=2\n\0", 9), QStringLiteral("it holds a NUL byte")},
      {"a lone continuation byte", "[A]\nb=\x80\n", QStringLiteral("it is not UTF-8 text")},
      {"a sequence cut short", "[A]\nb=\xE2\x82\n", QStringLiteral("it is not UTF-8 text")},
      {"a sequence cut short by the end", "[A]\nb=\xEF\xBB", QStringLiteral("it is not UTF-8 text")},
      {"an overlong slash", "[A]\nb=\xC0\xAF\n", QStringLiteral("it is not UTF-8 text")},
      {"an encoded surrogate", "[A]\nb=\xED\xA0\x80\n", QStringLiteral("it is not UTF-8 text")},
      {"Latin-1", "[A]\nb=Zo\xEB\n", QStringLiteral("it is not UTF-8 text")},
      {"UTF-16", QByteArray("\xFF\xFE[\0A\0]\0", 8), QStringLiteral("it holds a NUL byte")},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[A]\nb=Zo\xC3\xAB\n", QString()},
      {"an empty file", "", QString()},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile::remove(path);
    for (const QString& aside : QDir(dir.path()).entryList({QStringLiteral("*.unreadable*")}, QDir::Files)) {
      QFile::remove(dir.filePath(aside));
    }
    WriteAll(path, c.bytes);
    IniFile ini(path);
    EXPECT_EQ(TextFileProblem(c.bytes), c.reason);
    if (c.reason.isEmpty()) {
      EXPECT_NE(ini.status(), Status::Unreadable);
      continue;
    }
    EXPECT_EQ(ini.status(), Status::Unreadable);
    EXPECT_EQ(ini.unreadableReason(), c.reason);
    EXPECT_TRUE(ini.keys("A").isEmpty());
    ini.setValue("A", "b", QStringLiteral("new"));
    const FileSaveResult saved = ini.save(kOwnerReadWrite);
    ASSERT_TRUE(saved.saved) << saved.error.toStdString();
    EXPECT_EQ(saved.keptAsidePath, path + QStringLiteral(".unreadable"));
    EXPECT_EQ(saved.unreadableReason, c.reason);
    EXPECT_EQ(ReadBytes(saved.keptAsidePath), c.bytes);
    EXPECT_EQ(IniFile(path).value("A", "b"), QStringLiteral("new"));
    EXPECT_TRUE(KeptAsideMessage(saved, path).contains(c.reason)) << KeptAsideMessage(saved, path).toStdString();
  }
}

// A value is read as the file holds it: a byte-order mark that starts one is a
// character of the value, not a mark to skip.
TEST(SettingsFiles, AValueIsReadAsTheFileHoldsIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("settings.ini"));
  WriteAll(path, "\xEF\xBB\xBF[A]\nbom=\xEF\xBB\xBFZo\xC3\xAB\nplain=Zo\xC3\xAB\n");
  const IniFile ini(path);
  EXPECT_EQ(ini.value("A", "bom"), QStringLiteral("\uFEFFZoë"));
  EXPECT_EQ(ini.value("A", "plain"), QStringLiteral("Zoë"));
}
