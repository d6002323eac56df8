#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>

class QIODevice;

// Reading and rewriting the program's small INI files.

// The whole file, or an empty array when it is missing or unreadable.
QByteArray ReadSmallFile(const QString& path);

// A file read only if it is safe to: a regular file (a link is followed to one)
// of at most `maxBytes`. `missing` when there is nothing at `path`; otherwise
// either the bytes or, in a few words, why the file was not read.
struct SmallFileRead {
  bool missing = false;
  QByteArray bytes;
  QString error;
};
SmallFileRead ReadRegularFile(const QString& path, qint64 maxBytes);

// Writes `bytes` through a temporary file in the same folder that is renamed over
// `path` only once everything was written, so a crash, a full disk or a failed
// write leaves the previous file as it was. `permissions` are applied to the new
// file before it takes the old one's place. `write` is the step that puts the
// bytes into the temporary file (a seam for tests); it returns false on failure.
using FileWriter = std::function<bool(QIODevice& file, const QByteArray& bytes)>;
bool SaveFileAtomically(const QString& path, const QByteArray& bytes,
                        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ReadGroup | QFileDevice::ReadOther,
                        const FileWriter& write = {});
