#include "service/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QByteArray ReadSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

SmallFileRead ReadRegularFile(const QString& path, qint64 maxBytes) {
  const QFileInfo info(path);
  if (!info.exists()) return {true, {}, {}};
  // A folder, a device or a pipe could block or never end.
  if (!info.isFile()) return {false, {}, QStringLiteral("it is not a regular file")};
  const QString tooLarge = QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
  if (info.size() > maxBytes) return {false, {}, tooLarge};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {false, {}, QStringLiteral("it cannot be opened (%1)").arg(file.errorString())};
  // The file may have grown since it was measured.
  QByteArray bytes = file.read(maxBytes + 1);
  if (bytes.size() > maxBytes) return {false, {}, tooLarge};
  if (file.error() != QFileDevice::NoError) {
    return {false, {}, QStringLiteral("it cannot be read (%1)").arg(file.errorString())};
  }
  return {false, std::move(bytes), {}};
}

bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                        const FileWriter& write) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const bool written = write ? write(file, bytes) : file.write(bytes) == bytes.size();
  if (!written) {
    file.cancelWriting();
    return false;
  }
  file.setPermissions(permissions);
  return file.commit();
}
