#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

#include "search/criteria.h"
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
  RangeView(PageHost& host, const TSearchCriteria& criteria, QObject* parent);

  // The page to put into the results pager ("plateRange").
  ListPage* page() const { return FPage; }

  // Starts a range from a group row's plate: page 0, an empty list, more pages assumed.
  void Seed(const PlateData& group);
  void LoadRangePage();
  void ShowRangePage(const QByteArray& bytes, const RangeRequest& sent);
  void ShowRangeFailure(const ServiceFailure& failure);
  // The paging rule: the next page is asked for near the end of the list.
  void rangeListViewportPositionChange(QPointF oldPos, QPointF newPos, bool contentSizeChanged);
  void rangeItemClick(QObject* sender);
  // Applies the paging rule again once the event loop is free: after a page was
  // added and after a resize, a list that does not fill its view yet asks for more.
  void CheckPagingSoon();

  int rangePage() const { return FRangePage; }
  bool rangeLoading() const { return FRangeLoading; }
  bool rangeHasMore() const { return FRangeHasMore; }
  const QString& rangeMark() const { return FRangeMark; }
  const QString& rangeChars() const { return FRangeChars; }
  const QString& rangeEMode() const { return FRangeEMode; }

  PlateList* rangeList;
  QLabel* RangeResultsDisclaimer;

 Q_SIGNALS:
  // Every row added to the range list, so its press and release can be wired.
  void rowAdded(ResultRow* row);

 private:
  PageHost& host_;
  const TSearchCriteria& criteria_;
  ListPage* FPage;
  QString FRangeMark;
  QString FRangeChars;
  QString FRangeEMode;
  int FRangePage = 0;
  bool FRangeLoading = false;
  bool FRangeHasMore = false;
  // The probe before a page failed: no page is asked for by itself again until
  // the user scrolls, so an offline user hears about it once.
  bool FPagingHeld = false;
  bool FCheckQueued = false;
};
