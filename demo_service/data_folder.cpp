#include "demo_service/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace demo {

namespace {

[[noreturn]] void Fail(const QString& what, const QString& path, const QString& reason) {
  throw std::runtime_error(QStringLiteral("%1 %2 cannot be made private: %3")
                               .arg(what, QDir::toNativeSeparators(path), reason)
                               .toLocal8Bit()
                               .toStdString());
}
[[noreturn]] void Fail(const QString& what, const QString& path) {
  Fail(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

QString Octal(unsigned mode) {
  return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

}  // namespace

QStringList MakeDataFolderPrivate(const QString& dir) {
  QStringList tightened;
#ifdef Q_OS_UNIX
  const QByteArray folder = QFile::encodeName(dir);
  // Only the last folder is ours to close; the parents are the user's.
  const QString parent = QFileInfo(QDir::cleanPath(dir)).dir().path();
  if (!QDir().mkpath(parent)) {
    errno = ENOENT;
    Fail(QStringLiteral("The folder"), parent);
  }
  if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) Fail(QStringLiteral("The data folder"), dir);
  struct stat st {};
  if (::stat(folder.constData(), &st) != 0) Fail(QStringLiteral("The data folder"), dir);
  // A folder shared by design (/tmp and the like) or someone else's is never
  // closed: that would take it from the others who use it, even where the
  // system would allow it (to root, say).
  if (!S_ISDIR(st.st_mode)) Fail(QStringLiteral("The data folder"), dir, QStringLiteral("it is not a folder"));
  if (st.st_uid != ::geteuid()) {
    Fail(QStringLiteral("The data folder"), dir, QStringLiteral("it belongs to another user"));
  }
  if ((st.st_mode & S_ISVTX) != 0) {
    Fail(QStringLiteral("The data folder"), dir,
         QStringLiteral("it is shared with other users; choose a folder of your own"));
  }
  const unsigned folderMode = st.st_mode;
  // The files as they are, links not followed: a file someone else put there
  // while the folder was open is refused, not adopted, and a link is not a
  // way to change the mode of a file elsewhere. All are checked before any
  // mode changes.
  std::vector<std::pair<QString, unsigned>> wide;
  for (const QString& name : DataFileNames()) {
    const QString path = QDir(dir).filePath(name);
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
      if (errno == ENOENT) continue;
      Fail(QStringLiteral("The file"), path);
    }
    if (!S_ISREG(st.st_mode)) Fail(QStringLiteral("The file"), path, QStringLiteral("it is not a plain file"));
    if (st.st_uid != ::geteuid()) Fail(QStringLiteral("The file"), path, QStringLiteral("it belongs to another user"));
    if ((st.st_mode & 0077) != 0) wide.emplace_back(path, st.st_mode);
  }
  if ((folderMode & 0077) != 0) {
    if (::chmod(folder.constData(), 0700) != 0) Fail(QStringLiteral("The data folder"), dir);
    tightened << QStringLiteral("%1 (was %2)").arg(QDir::toNativeSeparators(dir), Octal(folderMode));
  }
  for (const auto& [path, mode] : wide) {
    if (::chmod(QFile::encodeName(path).constData(), 0600) != 0) Fail(QStringLiteral("The file"), path);
    tightened << QStringLiteral("%1 (was %2)").arg(QDir::toNativeSeparators(path), Octal(mode));
  }
#else
  if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create " + dir.toStdString());
#endif
  return tightened;
}

}  // namespace demo
