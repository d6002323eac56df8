#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>

#include "service/failure.h"

class ListPage;
class PageHost;
class PlateList;
class QLabel;
class ResultRow;
struct PlateData;
struct RangeRequest;

// The range page: the plates of one range, loaded a page at a time from the
// service as the list nears its end.
class RangeView : public QObject {
  Q_OBJECT
 public:
  RangeView(PageHost& host, QObject* parent);

  // The page to put into the results pager ("plateRange").
  ListPage* page() const { return page_; }

  // Starts a range from a group row's plate: page 0, an empty list, more pages
  // assumed. Its pages are asked for within the budget and accuracy given here,
  // those of the search the row came from.
  void Seed(const PlateData& group, qint32 budget, qint32 accuracy);
  void LoadRangePage();
  // Opens the purchase or contact link of the row a tap or key came from.
  void rangeItemClick(QObject* sender);
  // The reply step of a page: its rows appended. Public for the benchmark that
  // measures a long range.
  void ShowRangePage(const QByteArray& bytes, const RangeRequest& sent);
  // Applies the paging rule again once the event loop is free: after a page was
  // added and after a resize, a list that does not fill its view yet asks for more.
  void CheckPagingSoon();
  // Shows the shortlist star on the rows `marked` picks, and only on those.
  void MarkRows(const std::function<bool(const PlateData&)>& marked);

  int rangePage() const { return FRangePage; }
  bool rangeLoading() const { return FRangeLoading; }
  bool rangeHasMore() const { return FRangeHasMore; }
  const QString& rangeMark() const { return FRangeMark; }
  const QString& rangeChars() const { return FRangeChars; }
  const QString& rangeEMode() const { return FRangeEMode; }

 Q_SIGNALS:
  // Every row added to the range list, so its press and release can be wired.
  void rowAdded(ResultRow* row);
  // The user stopped the range's first page: nothing of the range is shown.
  void openingCancelled();
  // The list scrolled (a tap that spans it is no tap).
  void listScrolled(QPointF oldPos, QPointF newPos, bool contentSizeChanged);
  // Enter or Space on a highlighted row.
  void rowActivated(ResultRow* row);
  // Alt+Enter on a highlighted row.
  void rowDetailsRequested(ResultRow* row);

 private:
  void ShowRangeFailure(const ServiceFailure& failure);
  // The paging rule: the next page is asked for near the end of the list.
  void rangeListViewportPositionChange(QPointF oldPos, QPointF newPos, bool contentSizeChanged);

  PlateList* rangeList;
  QLabel* RangeResultsDisclaimer;
  PageHost& host_;
  qint32 rangeBudget_ = 3000;
  qint32 rangeAccuracy_ = 2;
  ListPage* page_;
  QString FRangeMark;
  QString FRangeChars;
  QString FRangeEMode;
  int FRangePage = 0;
  bool FRangeLoading = false;
  bool FRangeHasMore = false;
  // The probe before a page failed: no page is asked for by itself again until
  // the user scrolls, so an offline user hears about it once.
  bool pagingHeld_ = false;
  bool checkQueued_ = false;
};
