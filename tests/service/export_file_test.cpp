#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>

#include "service/ini_file.h"
#include "tests/support/files.h"

// An export goes where the user pointed: into a new file, or over a regular
// file, which stays what it was in all but its bytes (permission bits, owner,
// the links that lead to it). Anything else there is refused and left alone.

namespace {

const QByteArray kCsv = "Registration,Word\r\nROS 3,ROSE\r\n";
const QByteArray kOld = "old contents\n";

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

struct stat Lstat(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) info.st_mode = 0;
  return info;
}

void Chmod(const QString& path, mode_t mode) {
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void Symlink(const QString& to, const QString& at) {
  ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);
}

QString LinkTarget(const QString& link) {
  char buffer[4096];
  const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
  return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, static_cast<qsizetype>(n)));
}

// A listening socket of the process's own at `path`, closed when done.
class SocketFile {
 public:
  explicit SocketFile(const QString& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::strncpy(address.sun_path, native.constData(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~SocketFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;
  bool bound() const { return bound_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

}  // namespace

TEST(ExportFile, ANewFileOrARegularOneKeepsItsPermissionsOwnerAndLinks) {
  QTemporaryDir dir;
  const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };

  // A new path.
  FileSaveResult result = SaveExportFile(at("new.csv"), kCsv);
  ASSERT_TRUE(result.saved) << result.error.toStdString();
  EXPECT_EQ(ReadBytes(at("new.csv")), kCsv);

  // A file only its owner may read stays so.
  WriteAll(at("private.csv"), kOld);
  Chmod(at("private.csv"), 0600);
  result = SaveExportFile(at("private.csv"), kCsv);
  ASSERT_TRUE(result.saved) << result.error.toStdString();
  EXPECT_EQ(ReadBytes(at("private.csv")), kCsv);
  EXPECT_EQ(Lstat(at("private.csv")).st_mode & 07777, 0600u);

  // Through a link, and a link to a link: the links stay, the file at their end
  // is replaced and keeps its bits.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("shared")));
  WriteAll(at("shared/list.csv"), kOld);
  Chmod(at("shared/list.csv"), 0640);
  Symlink(QStringLiteral("shared/list.csv"), at("link.csv"));
  Symlink(at("link.csv"), at("link-to-link.csv"));
  for (const char* link : {"link.csv", "link-to-link.csv"}) {
    SCOPED_TRACE(link);
    WriteAll(at("shared/list.csv"), kOld);
    result = SaveExportFile(at(link), kCsv);
    ASSERT_TRUE(result.saved) << result.error.toStdString();
    EXPECT_EQ(ReadBytes(at("shared/list.csv")), kCsv);
    EXPECT_EQ(Lstat(at("shared/list.csv")).st_mode & 07777, 0640u);
  }
  EXPECT_TRUE(S_ISLNK(Lstat(at("link.csv")).st_mode));
  EXPECT_EQ(LinkTarget(at("link.csv")), QStringLiteral("shared/list.csv"));
  EXPECT_EQ(LinkTarget(at("link-to-link.csv")), at("link.csv"));

  // A link to nothing yet: the file is made where it points.
  Symlink(QStringLiteral("shared/later.csv"), at("dangling.csv"));
  result = SaveExportFile(at("dangling.csv"), kCsv);
  ASSERT_TRUE(result.saved) << result.error.toStdString();
  EXPECT_TRUE(S_ISLNK(Lstat(at("dangling.csv")).st_mode));
  EXPECT_EQ(ReadBytes(at("shared/later.csv")), kCsv);

  // Nothing written on the way is left beside the files.
  EXPECT_EQ(QDir(at("shared")).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("later.csv"), QStringLiteral("list.csv")}));
}

// Whoever may give a file away (the system's administrator) keeps its owner and
// group; anyone else still keeps the group where they belong to it.
TEST(ExportFile, AFileKeepsItsOwnerWhereTheProcessMayGiveIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only an administrator may give a file to someone else";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("theirs.csv"));
  WriteAll(path, kOld);
  ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4242, 4343), 0);
  Chmod(path, 0604);
  const FileSaveResult result = SaveExportFile(path, kCsv);
  ASSERT_TRUE(result.saved) << result.error.toStdString();
  const struct stat after = Lstat(path);
  EXPECT_EQ(after.st_uid, 4242u);
  EXPECT_EQ(after.st_gid, 4343u);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(ReadBytes(path), kCsv);
}

TEST(ExportFile, ADeviceAPipeASocketOrAFolderIsRefusedAndLeftAlone) {
  QTemporaryDir dir;
  const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  ASSERT_EQ(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
  SocketFile socket(at("socket"));
  ASSERT_TRUE(socket.bound());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
  // A device of the test's own where the test may make one (the same device as
  // /dev/null), so that no fault can reach a device of the system; otherwise
  // the system's null device, which a process like this one cannot replace.
  QString device = QStringLiteral("/dev/null");
  if (::geteuid() == 0) {
    ASSERT_EQ(::mknod(QFile::encodeName(at("null")).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    device = at("null");
  }
  Symlink(device, at("to-device.csv"));
  Symlink(QStringLiteral("pipe"), at("to-pipe.csv"));
  Symlink(QStringLiteral("to-pipe.csv"), at("to-link-to-pipe.csv"));
  Symlink(QStringLiteral("loop-b"), at("loop-a"));
  Symlink(QStringLiteral("loop-a"), at("loop-b"));

  const struct {
    QString path;
    QString said;  // what the refusal says the path is or leads to
  } cases[] = {
      {at("pipe"), QStringLiteral("it is a named pipe, not a file")},
      {at("socket"), QStringLiteral("it is a socket, not a file")},
      {at("folder"), QStringLiteral("it is a folder, not a file")},
      {device, QStringLiteral("it is a device, not a file")},
      {at("to-device.csv"), QStringLiteral("it leads to %1, which is a device, not a file").arg(device)},
      {at("to-pipe.csv"), QStringLiteral("which is a named pipe, not a file")},
      {at("to-link-to-pipe.csv"), QStringLiteral("which is a named pipe, not a file")},
      {at("loop-a"), QString()},
  };
  const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const struct stat was = Lstat(c.path);
    const FileSaveResult result = SaveExportFile(c.path, kCsv);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.error.contains(c.said)) << result.error.toStdString();
    EXPECT_FALSE(result.error.isEmpty());
    const struct stat is = Lstat(c.path);
    EXPECT_EQ(is.st_ino, was.st_ino);
    EXPECT_EQ(is.st_mode, was.st_mode);
  }
  EXPECT_TRUE(S_ISCHR(Lstat(device).st_mode));
  EXPECT_TRUE(S_ISFIFO(Lstat(at("pipe")).st_mode));
  EXPECT_TRUE(QDir(at("folder")).isEmpty());
  // Nothing was made beside them, not even for a moment's use.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
}
