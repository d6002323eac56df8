/*
 * Checks the trader settings file helpers against real files in a temporary folder. Loading reads
 * the Token, Name, Email and Phone keys of the [Trader] section, and saving writes all four with
 * owner-only permissions. A save takes an optional FileWriter, which the tests replace either to
 * see the file's permissions during the write or to make the write fail. The last test saves
 * values that hold line breaks and control characters, then checks that the file still has exactly
 * one section line and four key lines.
 */
#include "trading/trader_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/files.h"

namespace {

// The mode every saved file must end with; tests also use it to create owner-only input files.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Permissions are set after closing, so a test can plant a group- or world-readable file first. A
// failed open ends only this helper, not the calling test, as gtest assertions in void helpers do.
void WriteFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  f.setPermissions(permissions);
}

// Owner, group and others; the "user" flags only repeat the owner's for us.
QFileDevice::Permissions Mode(QFileDevice::Permissions p) {
  return p & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
              QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
              QFileDevice::ExeOther);
}

}  // namespace

class TraderSettingsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Each test gets a fresh temporary folder, so no settings file carries over from another test.
  QString path() const { return QDir(dir.path()).filePath(TraderSettingsFileName()); }
};

TEST_F(TraderSettingsTest, ReadsTheFourKeysAndTreatsWhatIsMissingAsEmpty) {
  const struct {
    const char* what;
    QByteArray file;
    TraderSettings settings;
  } cases[] = {
      {"all four",
       "[Trader]\nToken=t0k\nName=Ann Lee\nEmail=ann@example.com\nPhone=07700 900123\n",
       {QStringLiteral("t0k"), QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"),
        QStringLiteral("07700 900123")}},
      {"only the token", "[Trader]\nToken=abc\n", {QStringLiteral("abc"), {}, {}, {}}},
      {"another section", "[Other]\nToken=abc\n", {}},
      {"spaces around '=' and other letter case",
       "[trader]\ntoken = abc\nNAME = Bo\n",
       {QStringLiteral("abc"), QStringLiteral("Bo"), {}, {}}},
      {"UTF-8 text", "[Trader]\nName=Zo\xC3\xAB\n", {{}, QStringLiteral("Zoë"), {}, {}}},
      {"not an INI file", "\x01\x02garbage", {}},
  };
  // Every case overwrites the same path, so each load sees only that case's bytes. A section other
  // than [Trader] yields nothing, and unparsable bytes give empty settings rather than an error.
  for (const auto& c : cases) {
    WriteFile(path(), c.file, kOwnerOnly);
    EXPECT_EQ(LoadTraderSettingsFile(path()), c.settings) << c.what;
  }
  // With the file gone, loading gives default-constructed settings.
  QFile::remove(path());
  EXPECT_EQ(LoadTraderSettingsFile(path()), TraderSettings{});
}

TEST_F(TraderSettingsTest, WritesAllFourKeysReadableByTheOwnerOnly) {
  const TraderSettings s{QStringLiteral("secret"), QStringLiteral("Ann"), QStringLiteral("ann@example.com"), QString()};
  ASSERT_TRUE(SaveTraderSettingsFile(path(), s));
  // The keys come in a fixed order, and an empty phone is still written as a bare "Phone=" line.
  EXPECT_EQ(ReadBytes(path()), QByteArray("[Trader]\nToken=secret\nName=Ann\nEmail=ann@example.com\nPhone=\n"));
  EXPECT_EQ(Mode(QFileInfo(path()).permissions()), kOwnerOnly);
  EXPECT_EQ(LoadTraderSettingsFile(path()), s);
}

TEST_F(TraderSettingsTest, AWorldReadableFileIsNarrowedBeforeTheTokenIsWritten) {
  WriteFile(path(), "[Other]\nKeep=1\n[Trader]\nToken=old\n",
            kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  // The spy fills this in while the file is open for writing, so the check below proves the
  // narrowing happens before any token byte is written, not only afterwards.
  QFileDevice::Permissions whileWriting;
  const FileWriter spy = [&](QIODevice& file, const QByteArray& bytes) {
    whileWriting = qobject_cast<QFileDevice*>(&file)->permissions();
    return file.write(bytes) == bytes.size();
  };
  ASSERT_TRUE(SaveTraderSettingsFile(path(), {QStringLiteral("new"), {}, {}, {}}, spy));
  EXPECT_EQ(Mode(whileWriting), kOwnerOnly);
  EXPECT_EQ(Mode(QFileInfo(path()).permissions()), kOwnerOnly);
  // Other sections of the file are kept.
  EXPECT_TRUE(ReadBytes(path()).startsWith("[Other]\nKeep=1\n")) << ReadBytes(path()).toStdString();
  EXPECT_EQ(LoadTraderSettingsFile(path()).token, QStringLiteral("new"));
}

TEST_F(TraderSettingsTest, AFailedWriteLeavesThePreviousFile) {
  WriteFile(path(), "[Trader]\nToken=kept\n", kOwnerOnly);
  const FileWriter failing = [](QIODevice&, const QByteArray&) { return false; };
  // The writer reports failure, so the save returns false and the earlier token must still read
  // back.
  EXPECT_FALSE(SaveTraderSettingsFile(path(), {QStringLiteral("lost"), {}, {}, {}}, failing));
  EXPECT_EQ(LoadTraderSettingsFile(path()).token, QStringLiteral("kept"));
}

// The writer's last line of defence: whatever a field or the service hands it, a
// value never leaves its line, so no key can be planted, wiped or cut off.
TEST_F(TraderSettingsTest, ValuesWithLineBreaksCannotPlantOrWipeKeys) {
  const struct {
    const char* what;
    TraderSettings saved;
    TraderSettings read;
  } cases[] = {
      {"a second token in the name",
       {QStringLiteral("tok"), QStringLiteral("Bob\nToken=planted"), {}, {}},
       {QStringLiteral("tok"), QStringLiteral("Bob Token=planted"), {}, {}}},
      {"an empty token in the phone",
       {QStringLiteral("tok"), {}, {}, QStringLiteral("0123\rToken=")},
       {QStringLiteral("tok"), {}, {}, QStringLiteral("0123 Token=")}},
      {"a new section in the name",
       {QStringLiteral("tok"), QStringLiteral("Bob\n[Elsewhere]"), QStringLiteral("b@x.y"), QStringLiteral("1")},
       {QStringLiteral("tok"), QStringLiteral("Bob [Elsewhere]"), QStringLiteral("b@x.y"), QStringLiteral("1")}},
      {"control characters in the token",
       {QString::fromUtf8("ab\0c\nName=x", 11), {}, {}, {}},
       {QStringLiteral("abc Name=x"), {}, {}, {}}},
  };
  // Each case starts from no file. In the expected reads CR and LF become spaces and the NUL is
  // dropped, so "ab", NUL, "c", LF, "Name=x" reads back as "abc Name=x".
  for (const auto& c : cases) {
    QFile::remove(path());
    ASSERT_TRUE(SaveTraderSettingsFile(path(), c.saved)) << c.what;
    EXPECT_EQ(LoadTraderSettingsFile(path()), c.read) << c.what;
    const QList<QByteArray> lines = ReadBytes(path()).split('\n');
    // "[Trader]", the four keys, and the empty text after the last line break.
    ASSERT_EQ(lines.size(), 6) << c.what;
    EXPECT_EQ(lines[0], "[Trader]") << c.what;
    EXPECT_TRUE(lines[1].startsWith("Token=") && lines[2].startsWith("Name=") && lines[3].startsWith("Email=") &&
                lines[4].startsWith("Phone="))
        << c.what;
  }
}
