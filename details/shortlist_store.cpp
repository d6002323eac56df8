#include "details/shortlist_store.h"

#include <QDir>

#include "ui/page_host.h"

ShortlistStore::ShortlistStore(PageHost& host, QObject* parent) : QObject(parent), host_(host) {
  const QString dir = host.platform().documentsDir;
  if (!dir.isEmpty()) path_ = QDir(dir).filePath(ShortlistFileName());
  if (!path_.isEmpty()) list_.setEntries(LoadShortlistFile(path_));
}

void ShortlistStore::add(const ShortlistEntry& entry) {
  if (list_.add(entry) == Shortlist::Added::Full) {
    host_.showMessage(QStringLiteral("Your shortlist holds %1 plates, as many as it can keep. Remove one to add %2.")
                          .arg(kMaxShortlistEntries)
                          .arg(entry.registration));
    return;
  }
  save();
  Q_EMIT changed();
}

void ShortlistStore::remove(const QString& registration) {
  if (!list_.remove(registration)) return;
  save();
  Q_EMIT changed();
}

void ShortlistStore::save() {
  if (path_.isEmpty()) return;
  const FileSaveResult result = SaveShortlistFile(path_, list_.entries());
  if (!result.saved) {
    host_.showMessage(SaveFailureMessage(QStringLiteral("shortlist"), path_, result.error));
  } else if (!result.keptAsidePath.isEmpty()) {
    host_.showMessage(KeptAsideMessage(result, path_));
  }
}
