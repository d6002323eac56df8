#pragma once

#include <QString>
#include <QStringList>

// The demo service's data folder holds the traders' details, their codes and
// tokens (as hashes), the verification e-mails (with the codes as sent) and
// the operator's secret: only its owner may look inside.
namespace demo {

// The files the service keeps in its data folder.
inline const QStringList& DataFileNames() {
  static const QStringList names = {QStringLiteral("traders.sqlite"),     QStringLiteral("traders.sqlite-wal"),
                                    QStringLiteral("traders.sqlite-shm"), QStringLiteral("traders.sqlite-journal"),
                                    QStringLiteral("outbox.txt"),         QStringLiteral("admin-secret")};
  return names;
}

// Makes `dir` private: creates it (and any missing parents) with mode 0700 when
// it is missing; tightens it to 0700, and each of the service's files in it to
// 0600, when found open to others. Returns what it tightened, each as its path
// and the mode it had ("/data (was 0755)"). Throws std::runtime_error, changing
// nothing, when the folder cannot be made private or should not be: not a
// folder, another user's, or shared by design (sticky, as /tmp is); and when a
// file of the service's is not a plain file of the user's own.
QStringList MakeDataFolderPrivate(const QString& dir);

}  // namespace demo
