#pragma once

#include <QWidget>
#include <array>

#include "service/plate_data.h"

class PageHost;
class PlateList;
class QLabel;
class ResultRow;
class RoundedCard;
class ShortlistStore;

// The shortlist: the kept plates, newest first, drawn as plate rows. A row opens
// its details; a row's menu (or Delete) removes it; the list can be exported as CSV.
class ShortlistView : public QWidget {
  Q_OBJECT
 public:
  ShortlistView(PageHost& host, ShortlistStore& shortlist, QWidget* parent = nullptr);

  // Builds the rows from the store again; called when the view is opened.
  void Refresh();

 Q_SIGNALS:
  void detailsRequested(const PlateData& plate, const QString& word);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyLayout();
  void ShowOrder();
  void ExportClick();
  void ShowHint();
  void OpenRow(ResultRow* row);
  void RemoveRow(ResultRow* row);
  QString WordOf(const ResultRow* row) const;

  PageHost& host_;
  ShortlistStore& shortlist_;
  QLabel* ShortlistTitle;
  QLabel* ShortlistEmpty;
  QLabel* ShortlistStatus;
  PlateList* ShortlistList;
  RoundedCard* ShortlistExportCard;
  std::array<RoundedCard*, 3> sortCards_{};  // ShortlistSortKeptCard, …CostCard, …VsTypicalCard
  int rowsBuiltForWidth_ = -1;
};
