#include "service/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

// Keys and values are stored as the UTF-8 bytes they are; no wide-char conversion.
#define SI_NO_CONVERSION
// The library's templates are made here, for the one kind of file object the
// program uses, rather than taken from its shared library, which holds every
// kind and would be loaded and relocated at each start.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

QString tooLargeReason(qint64 maxBytes) {
  return maxBytes >= 1024 ? QStringLiteral("it is larger than %1 KiB").arg(maxBytes / 1024)
                          : QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
}

#ifdef Q_OS_UNIX

QString errnoText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

SettingsFileRead readUnix(const QString& path, qint64 maxBytes) {
  SettingsFileRead read;
  const QByteArray native = QFile::encodeName(path);
  // Non-blocking, so that a FIFO or a device at the path cannot stall the open;
  // what was opened is then examined, not the path again.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return read;
    read.status = SettingsFileRead::Status::Unreadable;
    read.reason = errnoText(errno);
    return read;
  }
  read.status = SettingsFileRead::Status::Unreadable;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    read.reason = errnoText(errno);
  } else if (!S_ISREG(info.st_mode)) {
    read.reason = QStringLiteral("it is not a regular file");
  } else if (info.st_size > maxBytes) {
    read.reason = tooLargeReason(maxBytes);
  } else {
    // The file may grow while it is read; never take more than the limit.
    QByteArray bytes(static_cast<qsizetype>(maxBytes) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
      const ssize_t n = ::read(fd, bytes.data() + total, static_cast<size_t>(bytes.size() - total));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        read.reason = errnoText(errno);
        break;
      }
      if (n == 0) break;
      total += n;
      if (total > maxBytes) {
        read.reason = tooLargeReason(maxBytes);
        break;
      }
    }
    if (read.reason.isEmpty()) {
      bytes.truncate(total);
      read.bytes = bytes;
      read.status = SettingsFileRead::Status::Read;
    }
  }
  ::close(fd);
  return read;
}

#endif

// The first of "<path>.unreadable", "<path>.unreadable.2" … that is free.
QString asidePathFor(const QString& path) {
  const QString base = path + QStringLiteral(".unreadable");
  QString candidate = base;
  for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
    candidate = base + QLatin1Char('.') + QString::number(n);
  }
  return candidate;
}

}  // namespace

SettingsFileRead ReadSettingsFile(const QString& path, qint64 maxBytes) {
#ifdef Q_OS_UNIX
  return readUnix(path, maxBytes);
#else
  SettingsFileRead read;
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return read;
  read.status = SettingsFileRead::Status::Unreadable;
  if (!info.isFile()) {
    read.reason = QStringLiteral("it is not a regular file");
    return read;
  }
  if (info.size() > maxBytes) {
    read.reason = tooLargeReason(maxBytes);
    return read;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    read.reason = file.errorString();
    return read;
  }
  read.bytes = file.read(maxBytes + 1);
  if (read.bytes.size() > maxBytes) {
    read.bytes.clear();
    read.reason = tooLargeReason(maxBytes);
    return read;
  }
  read.status = SettingsFileRead::Status::Read;
  return read;
#endif
}

namespace {

// Makes the temporary file what the saved file is to be (its permissions, its
// owner) before any byte goes into it; returns why not, or nothing.
using FilePreparation = std::function<QString(QSaveFile& file)>;

FileSaveResult SaveThroughTemporaryFile(const QString& path, const QByteArray& bytes, const FilePreparation& prepare,
                                        const FileWriter& write) {
  FileSaveResult result;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    result.error = file.errorString();
    return result;
  }
  if (const QString error = prepare(file); !error.isEmpty()) {
    result.error = error;
    file.cancelWriting();
    return result;
  }
  const bool written = write ? write(file, bytes) : file.write(bytes) == bytes.size();
  // QSaveFile buffers: a full disk or a size limit shows only when the buffer is
  // flushed, and commit() would otherwise put an empty or cut file in place.
  if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
    result.error = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("the write failed");
    file.cancelWriting();
    return result;
  }
  if (!file.commit()) {
    result.error = file.errorString();
    return result;
  }
  result.saved = true;
  return result;
}

}  // namespace

FileSaveResult SaveFileAtomically(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                                  const FileWriter& write) {
  // Narrowed before the first byte, so a secret is never readable by others.
  const auto narrow = [permissions](QSaveFile& file) {
    return file.setPermissions(permissions) ? QString() : file.errorString();
  };
  return SaveThroughTemporaryFile(path, bytes, narrow, write);
}

#ifdef Q_OS_UNIX

namespace {

// What an export's path leads to: the path itself, or the end of the symbolic
// links it starts.
struct ExportTarget {
  QString path;
  bool exists = false;
  struct stat info {};
  QString error;  // why the path cannot be followed
};

ExportTarget FollowLinks(const QString& path) {
  ExportTarget target;
  target.path = path;
  // As many links as the system itself follows before it gives up (ELOOP).
  for (int links = 0; links <= 40; ++links) {
    const QByteArray native = QFile::encodeName(target.path);
    if (::lstat(native.constData(), &target.info) != 0) {
      if (errno != ENOENT) target.error = errnoText(errno);
      return target;  // a new file, perhaps where a link points
    }
    if (!S_ISLNK(target.info.st_mode)) {
      target.exists = true;
      return target;
    }
    QByteArray to(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(native.constData(), to.data(), static_cast<size_t>(to.size()));
    if (n < 0 || n >= to.size()) {
      target.error = n < 0 ? errnoText(errno) : QStringLiteral("the link it is is too long");
      return target;
    }
    to.truncate(n);
    const QString next = QFile::decodeName(to);
    // A relative link is read from the folder the link is in.
    target.path = QDir::isAbsolutePath(next) ? next : QFileInfo(target.path).absolutePath() + QLatin1Char('/') + next;
  }
  target.error = errnoText(ELOOP);
  return target;
}

// "a device", "a named pipe" …: what is at a path other than a regular file.
QString NotAFile(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  return QStringLiteral("something other than a file");
}

}  // namespace

FileSaveResult SaveExportFile(const QString& path, const QByteArray& bytes, const FileWriter& write) {
  const ExportTarget target = FollowLinks(path);
  if (!target.error.isEmpty()) {
    FileSaveResult result;
    result.error = target.error;
    return result;
  }
  if (!target.exists) return SaveFileAtomically(target.path, bytes, kNewExportPermissions, write);
  if (!S_ISREG(target.info.st_mode)) {
    // Nothing is opened, written or renamed: a device or a pipe stays what it is.
    FileSaveResult result;
    const QString what = NotAFile(target.info.st_mode);
    result.error = target.path == path
                       ? QStringLiteral("it is %1, not a file, so nothing was written to it").arg(what)
                       : QStringLiteral("it leads to %1, which is %2, not a file, so nothing was written to it")
                             .arg(target.path, what);
    return result;
  }
  // The file that replaces the old one is the old one's in all but its bytes:
  // its owner and group (where this process may give them), then its
  // permission bits, all before any byte is written.
  const struct stat old = target.info;
  const auto likeTheOld = [old](QSaveFile& file) -> QString {
    const int fd = file.handle();
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 0777) != 0) return errnoText(errno);
    return {};
  };
  return SaveThroughTemporaryFile(target.path, bytes, likeTheOld, write);
}

#else

FileSaveResult SaveExportFile(const QString& path, const QByteArray& bytes, const FileWriter& write) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) {
    FileSaveResult result;
    result.error = QStringLiteral("it is not a file, so nothing was written to it");
    return result;
  }
  // QSaveFile follows links and gives the new file the old one's permissions.
  return SaveThroughTemporaryFile(
      info.exists() ? info.canonicalFilePath() : path, bytes, [](QSaveFile&) { return QString(); }, write);
}

#endif

namespace {

// Unicode's control characters (U+0000–U+001F, U+007F–U+009F) and its format
// characters: the invisible ones that steer how text around them is shown
// (U+00AD, U+200B–U+200F, the direction controls, U+2060–U+2064, U+FEFF …).
bool IsControlOrFormat(char32_t c) {
  const QChar::Category category = QChar::category(c);
  return category == QChar::Other_Control || category == QChar::Other_Format;
}

// Calls `each(codePoint, from, length)` for the characters of `text`, a
// surrogate pair as one.
template <typename Each>
void ForEachCodePoint(const QString& text, Each each) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      each(QChar::surrogateToUcs4(c, text.at(i + 1)), i, 2);
      ++i;
    } else {
      each(char32_t{c.unicode()}, i, 1);
    }
  }
}

}  // namespace

bool HasControlCharacters(const QString& text) {
  bool found = false;
  ForEachCodePoint(text, [&](char32_t c, qsizetype, qsizetype) { found = found || IsControlOrFormat(c); });
  return found;
}

QString WithoutControlCharacters(const QString& text) {
  if (!HasControlCharacters(text)) return text;
  QString out;
  out.reserve(text.size());
  bool afterCarriageReturn = false;
  ForEachCodePoint(text, [&](char32_t c, qsizetype from, qsizetype length) {
    const bool lineFeedAfterReturn = c == '\n' && afterCarriageReturn;
    afterCarriageReturn = c == '\r';
    if (c == '\r' || c == '\n' || c == '\t') {
      // "\r\n" is one line break, one space.
      if (!lineFeedAfterReturn) out += QLatin1Char(' ');
    } else if (!IsControlOrFormat(c)) {
      out += QStringView(text).mid(from, length);
    }
  });
  return out;
}

QString TextFileProblem(const QByteArray& bytes) {
  if (bytes.contains('\0')) return QStringLiteral("it holds a NUL byte");
  // Stateless: a sequence cut short at the end is an error, not the start of
  // bytes still to come.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (utf8.hasError()) return QStringLiteral("it is not UTF-8 text");
  return {};
}

struct IniFile::Data {
  CSimpleIniA ini;  // key and section names are matched without regard to letter case
};

IniFile::IniFile(QString path) : path_(std::move(path)), data_(std::make_unique<Data>()) {
  data_->ini.SetSpaces(false);  // "key=value", as other programs write INI files
  if (path_.isEmpty()) return;
  const SettingsFileRead read = ReadSettingsFile(path_);
  status_ = read.status;
  reason_ = read.reason;
  if (read.status != SettingsFileRead::Status::Read || read.bytes.isEmpty()) return;
  // The INI reader stops at a NUL byte and would take invalid UTF-8 apart: a
  // file like that is not read in part, it is not read.
  if (const QString problem = TextFileProblem(read.bytes); !problem.isEmpty()) {
    status_ = SettingsFileRead::Status::Unreadable;
    reason_ = problem;
    return;
  }
  if (data_->ini.LoadData(read.bytes.constData(), static_cast<size_t>(read.bytes.size())) < 0) {
    data_->ini.Reset();
    status_ = SettingsFileRead::Status::Unreadable;
    reason_ = QStringLiteral("it is not an INI file");
  }
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

QString IniFile::value(const char* section, const char* key) const {
  // A byte-order mark at the start of a value is a character of the value, to be
  // seen by whoever checks it, not a mark to skip as QString::fromUtf8 would.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return utf8.decode(data_->ini.GetValue(section, key, ""));
}

QStringList IniFile::keys(const char* section) const {
  CSimpleIniA::TNamesDepend names;
  data_->ini.GetAllKeys(section, names);
  names.sort(CSimpleIniA::Entry::LoadOrder());
  QStringList out;
  for (const auto& name : names) out.append(QString::fromUtf8(name.pItem));
  return out;
}

void IniFile::setValue(const char* section, const char* key, const QString& value) {
  data_->ini.SetValue(section, key, WithoutControlCharacters(value).toUtf8().constData());
}

void IniFile::removeSection(const char* section) {
  data_->ini.Delete(section, nullptr);
}

FileSaveResult IniFile::save(QFileDevice::Permissions permissions, const FileWriter& write) {
  FileSaveResult result;
  if (path_.isEmpty()) {
    result.error = QStringLiteral("there is no folder to keep it in");
    return result;
  }
  std::string text;
  if (data_->ini.Save(text) < 0) {
    result.error = QStringLiteral("it could not be put into words");
    return result;
  }
  if (status_ == SettingsFileRead::Status::Unreadable) {
    // Whatever is there is not ours to overwrite: keep it under another name.
    const QString aside = asidePathFor(path_);
    if (!QFile::rename(path_, aside)) {
      result.error = QStringLiteral("%1 could not be read (%2) and could not be moved aside").arg(path_, reason_);
      return result;
    }
    result.keptAsidePath = aside;
    result.unreadableReason = reason_;
    status_ = SettingsFileRead::Status::Missing;
    reason_.clear();
  }
  const FileSaveResult saved = SaveFileAtomically(path_, QByteArray::fromStdString(text), permissions, write);
  result.saved = saved.saved;
  result.error = saved.error;
  return result;
}

QString SaveFailureMessage(const QString& what, const QString& path, const QString& error) {
  return QStringLiteral("Your %1 could not be saved to %2:\r\n%3").arg(what, path, error);
}

QString KeptAsideMessage(const FileSaveResult& result, const QString& path) {
  return QStringLiteral("%1 could not be read (%2), so it was kept as %3 and a new file was started.")
      .arg(path, result.unreadableReason, result.keptAsidePath);
}
