#include "details/shortlist_store.h"

#include <QDir>
#include <algorithm>

#include "details/plate_details.h"
#include "ui/page_host.h"

ShortlistStore::ShortlistStore(PageHost& host, QObject* parent) : QObject(parent), host_(host) {
  const QString dir = host.platform().documentsDir;
  if (!dir.isEmpty()) path_ = QDir(dir).filePath(ShortlistFileName());
  if (!path_.isEmpty()) {
    list_.setEntries(LoadShortlistFile(path_));
    order_ = LoadShortlistOrder(path_);
  }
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

void ShortlistStore::setValuation(const QString& registration, const ValuationFigures& figures) {
  const auto kept = std::find_if(entries().begin(), entries().end(), [&](const ShortlistEntry& e) {
    return RegistrationKey(e.registration) == RegistrationKey(registration);
  });
  if (kept == entries().end() || kept->valuation == figures) return;
  list_.setValuation(registration, figures);
  save();
  Q_EMIT changed();
}

void ShortlistStore::setOrder(ShortlistOrder order) {
  if (order == order_) return;
  order_ = order;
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
  const FileSaveResult result = SaveShortlistFile(path_, list_.entries(), order_);
  if (!result.saved) {
    host_.showMessage(SaveFailureMessage(QStringLiteral("shortlist"), path_, result.error));
  } else if (!result.keptAsidePath.isEmpty()) {
    host_.showMessage(KeptAsideMessage(result, path_));
  }
}
