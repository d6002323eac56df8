#pragma once

#include <QObject>
#include <QString>

#include "details/shortlist.h"

class PageHost;

// The shortlist of this run, kept in step with its file beside the other
// settings files. Every change is saved at once; a save that fails keeps the
// previous file and tells the user what was not saved and why.
class ShortlistStore : public QObject {
  Q_OBJECT
 public:
  ShortlistStore(PageHost& host, QObject* parent);

  const std::vector<ShortlistEntry>& entries() const { return list_.entries(); }
  bool contains(const QString& registration) const { return list_.contains(registration); }
  void add(const ShortlistEntry& entry);
  void remove(const QString& registration);
  // A kept plate's newest valuation figures; nothing for a plate not kept.
  void setValuation(const QString& registration, const ValuationFigures& figures);
  // The order the list is shown in, remembered in the file.
  ShortlistOrder order() const { return order_; }
  void setOrder(ShortlistOrder order);

 Q_SIGNALS:
  void changed();

 private:
  void save();

  PageHost& host_;
  QString path_;
  Shortlist list_;
  ShortlistOrder order_ = ShortlistOrder::Kept;
};
