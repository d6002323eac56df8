#include "service/ini_file.h"

#include <QFile>
#include <QSaveFile>

QByteArray ReadSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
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
