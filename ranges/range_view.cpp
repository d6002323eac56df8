#include "ranges/range_view.h"

#include <QLocale>

#include "ranges/range_pages.h"
#include "ui/exchange_runner.h"
#include "ui/open_link.h"
#include "ui/page_host.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/wait_overlay.h"

RangeView::RangeView(PageHost& host, QObject* parent)
    : QObject(parent),
      host_(host),
      page_(new ListPage(QStringLiteral("plateRange"), QStringLiteral("rangeList"),
                         QStringLiteral("RangeResultsDisclaimer"))) {
  rangeList = page_->list();
  RangeResultsDisclaimer = page_->disclaimer();
  rangeList->setAccessibleName(QStringLiteral("Plates of the range"));
  // A scroll first counts against a tap (the search page's), then may ask for more plates.
  connect(rangeList, &PlateList::viewportPositionChanged, this, &RangeView::listScrolled);
  connect(rangeList, &PlateList::viewportPositionChanged, this, &RangeView::rangeListViewportPositionChange);
  connect(rangeList, &PlateList::rowActivated, this, &RangeView::rowActivated);
  connect(rangeList, &PlateList::rowDetailsRequested, this, &RangeView::rowDetailsRequested);
  // The keyboard at the end of the loaded rows asks for more, as scrolling does.
  connect(rangeList, &PlateList::endReached, this, [this] {
    pagingHeld_ = false;
    LoadRangePage();
  });
}

void RangeView::Seed(const PlateData& group, qint32 budget, qint32 accuracy) {
  // Emptied before the new range counts as having more pages, so that emptying
  // the list asks the service for nothing; the first page is loaded by the caller.
  FRangeHasMore = false;
  rangeList->clear();
  FRangeMark = group.mark;
  FRangeChars = group.plateText;
  FRangeEMode = group.emode;
  rangeBudget_ = budget;
  rangeAccuracy_ = accuracy;
  FRangePage = 0;
  FRangeLoading = false;
  FRangeHasMore = true;
  pagingHeld_ = false;
}

void RangeView::rangeListViewportPositionChange(QPointF, QPointF newPos, bool contentSizeChanged) {
  if (!contentSizeChanged) pagingHeld_ = false;  // the user scrolled: try again
  if (pagingHeld_) return;
  if (WantsNextRangePage(FRangeLoading, FRangeHasMore, rangeList->contentHeight(), newPos.y(),
                         rangeList->visibleHeight())) {
    LoadRangePage();
  }
}

void RangeView::CheckPagingSoon() {
  if (checkQueued_) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        checkQueued_ = false;
        if (pagingHeld_ || !rangeList->isVisible()) return;
        if (WantsNextRangePage(FRangeLoading, FRangeHasMore, rangeList->contentHeight(), rangeList->viewportY(),
                               rangeList->visibleHeight())) {
          LoadRangePage();
        }
      },
      Qt::QueuedConnection);
}

void RangeView::LoadRangePage() {
  if (FRangeLoading || !FRangeHasMore) return;
  // Held from the probe to the reply: a scroll or resize meanwhile must not
  // start a second request, nor a second probe and a second message.
  FRangeLoading = true;
  RangeRequest request;
  request.page = FRangePage;
  request.mark = FRangeMark;
  request.chars = FRangeChars;
  request.emode = FRangeEMode;
  request.budget = rangeBudget_;
  request.accuracy = rangeAccuracy_;

  ExchangeSteps steps;
  steps.sending = [this] { pagingHeld_ = false; };
  steps.offline = [this] {
    FRangeLoading = false;
    pagingHeld_ = true;
  };
  // Stopped by the user: no more pages until the user scrolls or pages on.
  steps.cancelled = [this, first = request.page == 0] {
    FRangeLoading = false;
    pagingHeld_ = true;
    if (first) Q_EMIT openingCancelled();
  };
  steps.reply = [this, request](const QByteArray& bytes) { ShowRangePage(bytes, request); };
  steps.failure = [this](const ServiceFailure& failure) { ShowRangeFailure(failure); };
  RunExchange(host_, this, RangePageExchange(request), std::move(steps));
}

void RangeView::ShowRangeFailure(const ServiceFailure& failure) {
  FRangeHasMore = false;
  FRangeLoading = false;
  host_.showMessage(QStringLiteral("Unable to load plate range:\r\n") + failure.message);
}

void RangeView::ShowRangePage(const QByteArray& bytes, const RangeRequest& sent) {
  rangeList->beginUpdate();
  try {
    const std::vector<PlateData> rows = ParseRangePage(bytes, sent.mark, sent.chars, QLocale());
    for (const PlateData& d : rows) Q_EMIT rowAdded(AddPlateRow(*rangeList, d, kRangeRowStyle));
    rangeList->endUpdate();
    if (rows.empty()) {
      FRangeHasMore = false;
    } else {
      FRangePage = sent.page + 1;
    }
    // A range that opens has the keyboard on its first plate, as a result list has.
    if (sent.page == 0 && rangeList->isVisible()) {
      rangeList->setFocus(Qt::OtherFocusReason);
      if (rangeList->count() > 0) rangeList->setHighlightedRow(0);
    }
  } catch (const std::exception& e) {
    rangeList->endUpdate();
    FRangeHasMore = false;
    host_.showMessage(QStringLiteral("Unable to load plate range:\r\n") + FailureOf(e).message);
  }
  FRangeLoading = false;
  CheckPagingSoon();
}

void RangeView::rangeItemClick(QObject* sender) {
  ResultRow* row = RowOfSender(sender);
  if (!row) return;
  OpenPlateLink(host_, row->data().link);
}

void RangeView::MarkRows(const std::function<bool(const PlateData&)>& marked) {
  for (ResultRow* row : rangeList->rows()) {
    if (row->hasTemplate()) SetShortlistMark(row, marked(row->data()));
  }
}
