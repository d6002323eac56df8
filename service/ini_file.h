#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;

// Reading and rewriting the program's small INI files.

// No settings file of ours comes near this; anything larger is not one of ours.
inline constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

// What reading a settings file found.
struct SettingsFileRead {
  enum class Status {
    Missing,     // there is no file at the path: nothing to keep
    Read,        // a regular file of sane size, read whole
    Unreadable,  // something is there, but not a file we can read (see `reason`)
  };
  Status status = Status::Missing;
  QByteArray bytes;
  QString reason;  // why it could not be read, in plain words
};

// Reads a regular file (a link is followed to one) of at most `maxBytes`
// without ever blocking: a
// FIFO, a device, a folder, a file that is too large or cannot be opened reads as
// Unreadable rather than hanging the program or filling its memory.
SettingsFileRead ReadSettingsFile(const QString& path, qint64 maxBytes = kMaxSettingsFileBytes);

// How a save went: saved, or why not; and whether an unreadable file had to be
// moved out of the way first.
struct FileSaveResult {
  bool saved = false;
  QString error;             // why the file was not saved (empty when saved)
  QString keptAsidePath;     // where an unreadable file at the path was kept, if one was
  QString unreadableReason;  // why that file could not be read
  explicit operator bool() const { return saved; }
};

// Writes `bytes` through a temporary file in the same folder that is renamed over
// `path` only once everything was written and flushed to the disk, so a crash, a
// full disk, a size limit or a failed write leaves the previous file byte for byte.
// `permissions` are applied to the temporary file before any byte goes into it.
// `write` is the step that puts the bytes into the temporary file (a seam for
// tests); it returns false on failure.
using FileWriter = std::function<bool(QIODevice& file, const QByteArray& bytes)>;
inline constexpr QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
FileSaveResult SaveFileAtomically(const QString& path, const QByteArray& bytes,
                                  QFileDevice::Permissions permissions = kOwnerReadWrite | QFileDevice::ReadGroup |
                                                                         QFileDevice::ReadOther,
                                  const FileWriter& write = {});

// Writes a file the user chose a path for, such as an export: a new file, or the
// regular file at the path, replaced the same careful way as SaveFileAtomically
// and keeping its permission bits (and its owner and group, where this process
// may give them). A symbolic link is followed and keeps pointing where it did:
// the file it leads to is the one replaced. A device, a named pipe, a socket or
// a folder at the path, or at the end of its links, is refused and left as it
// is; `error` then says what it is.
inline constexpr QFileDevice::Permissions kNewExportPermissions =
    kOwnerReadWrite | QFileDevice::ReadGroup | QFileDevice::ReadOther;
FileSaveResult SaveExportFile(const QString& path, const QByteArray& bytes, const FileWriter& write = {});

// Line breaks and tabs become spaces and every other control character
// (U+0000–U+001F, U+007F–U+009F) is dropped, so a value always stays on its own
// line of an INI file. So is every format character: the invisible ones that
// steer how the text around them is shown (U+00AD, U+200B–U+200F, the direction
// controls U+202A–U+202E and U+2066–U+2069, U+2060–U+2064, U+FEFF …). A value
// that holds none reads back as it was written. Also used by the fields whose
// text ends up in a file.
QString WithoutControlCharacters(const QString& text);
bool HasControlCharacters(const QString& text);

// Why `bytes` cannot be taken as the text of a settings file: a NUL byte, or
// bytes that are not UTF-8; empty when they can. A UTF-8 byte-order mark is text.
QString TextFileProblem(const QByteArray& bytes);

// One of our INI files, read safely, edited section by section and written back
// atomically with every other section kept. A file that could not be read (see
// ReadSettingsFile), or that holds a NUL byte or bytes that are not UTF-8, is
// read as empty and moved aside (to "<name>.unreadable") by the save rather
// than overwritten.
class IniFile {
 public:
  explicit IniFile(QString path);
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;

  const QString& path() const { return path_; }
  SettingsFileRead::Status status() const { return status_; }
  const QString& unreadableReason() const { return reason_; }

  // Key and section names are matched without regard to letter case. The value
  // is as the file holds it, control characters and all.
  QString value(const char* section, const char* key) const;
  QStringList keys(const char* section) const;

  // Values are stored without control characters.
  void setValue(const char* section, const char* key, const QString& value);
  void removeSection(const char* section);

  // After a save that moved an unreadable file aside, the path counts as ours.
  FileSaveResult save(QFileDevice::Permissions permissions, const FileWriter& write = {});

 private:
  struct Data;
  QString path_;
  SettingsFileRead::Status status_ = SettingsFileRead::Status::Missing;
  QString reason_;
  std::unique_ptr<Data> data_;
};

// The message a page shows when one of its files could not be saved:
// "Your <what> could not be saved to <path>:\r\n<error>".
QString SaveFailureMessage(const QString& what, const QString& path, const QString& error);
// The message shown when an unreadable file was kept aside by a save.
QString KeptAsideMessage(const FileSaveResult& result, const QString& path);
