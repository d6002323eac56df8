// The range page: plates of one range, loaded a page at a time as the list
// nears its end, and the opening of purchase links.
#include <QLocale>

#include "app/tform1.h"
#include "ranges/links.h"
#include "ranges/range_pages.h"
#include "search/plate_list.h"
#include "search/result_row.h"
#include "search/tap_rule.h"
#include "service/background.h"
#include "service/service_text.h"

void TForm1::rangeListViewportPositionChange(QPointF oldPos, QPointF newPos, bool contentSizeChanged) {
  if (ViewportChangeMarksMove(oldPos.y(), newPos.y(), contentSizeChanged)) FResultGestureMoved = true;
  if (WantsNextRangePage(FRangeLoading, FRangeHasMore, rangeList->contentHeight(), newPos.y(),
                         rangeList->visibleHeight())) {
    LoadRangePage();
  }
}

void TForm1::listClick(QObject* sender) {
  ResultRow* row = RowOfSender(sender);
  if (!row) return;
  FRangeMark = row->styleData(QStringLiteral("mark.Text")).toString();
  FRangeChars = row->styleData(QStringLiteral("bigreg.Text")).toString();
  FRangeEMode = row->styleData(QStringLiteral("emode.Text")).toString();
  FRangePage = 0;
  FRangeLoading = false;
  FRangeHasMore = true;
  DataMemo->clear();
  rangeList->clear();
  ApplyNavigation(Navigate(FNavigation, NavigationEvent::RangeOpened));
  LoadRangePage();
}

void TForm1::LoadRangePage() {
  if (FRangeLoading || !FRangeHasMore) return;
  if (!EnsureOnline()) return;
  FRangeLoading = true;
  RangeRequest request;
  request.page = FRangePage;
  request.mark = FRangeMark;
  request.chars = FRangeChars;
  request.emode = FRangeEMode;
  request.budget = SearchCriteria.Budget;
  request.accuracy = SearchCriteria.Accuracy;

  ShowWaitOverlay(request.page == 0 ? QStringLiteral("Loading...") : QStringLiteral("Loading more..."));
  PlaceOverlayCentred();

  const QString baseUrl = FPlatform.baseUrl;
  const endpoints::Timeouts timeouts = FPlatform.scaled(endpoints::kRangeTimeouts);
  RunBackgroundRequest(
      this, [baseUrl, request, timeouts] { return PerformRangeRequest(baseUrl, request, timeouts); },
      [this, request](QByteArray bytes) { ShowRangePage(bytes, request); },
      [this](const QString& message) { ShowRangeFailure(message); });
}

void TForm1::ShowRangeFailure(const QString& message) {
  FRangeHasMore = false;
  FRangeLoading = false;
  HideWaitOverlay(true);
  ShowMessage(QStringLiteral("Unable to load plate range:\r\n") + message);
}

void TForm1::ShowRangePage(const QByteArray& bytes, const RangeRequest& sent) {
  try {
    const std::vector<RangeRowData> rows = ParseRangePage(bytes, sent.mark, sent.chars, QLocale());
    rangeList->beginUpdate();
    for (const RangeRowData& d : rows) {
      auto* row = new ResultRow;
      row->setRowHeight(52);
      rangeList->addRow(row);
      row->applyTemplate();
      row->setRowFont(QStringLiteral("Tarnwick"), 32);
      row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Size"), 32);
      row->setStyleData(QStringLiteral("bigreg.TextSettings.Font.Family"), QStringLiteral("Tarnwick"));
      row->setStyleData(QStringLiteral("bigreg.TextSettings.FontColor"), 0xFF000000u);
      row->setStyleData(QStringLiteral("bigreg"), d.plateText);
      row->setStyleData(QStringLiteral("mark.TextSettings.Font.Size"), 10);
      row->setStyleData(QStringLiteral("mark"), d.mark);
      row->setStyleData(QStringLiteral("count.TextSettings.Font.Size"), 9);
      row->setStyleData(QStringLiteral("count"), QStringLiteral("Buy it now for:"));
      row->setStyleData(QStringLiteral("emode"), d.source);
      row->setBitmap(SourcePixmap(static_cast<int>(d.icon)));
      BuildResultRightHolder(row, d.priceLine, QString());
      row->setTagString(d.link);
      ConnectRow(row);
    }
    rangeList->endUpdate();
    if (rows.empty()) {
      FRangeHasMore = false;
    } else {
      FRangePage = sent.page + 1;
    }
  } catch (const ServiceError& e) {
    rangeList->endUpdate();
    FRangeHasMore = false;
    ShowMessage(QStringLiteral("Unable to load plate range:\r\n") + e.message());
  } catch (const std::exception& e) {
    rangeList->endUpdate();
    FRangeHasMore = false;
    ShowMessage(QStringLiteral("Unable to load plate range:\r\n") + QString::fromUtf8(e.what()));
  }
  HideWaitOverlay(true);
  FRangeLoading = false;
}

void TForm1::rangeItemClick(QObject* sender) {
  ResultRow* row = RowOfSender(sender);
  if (!row) return;
  const QString link = TrimControl(row->tagString());
  if (link.isEmpty()) {
    ShowMessage(NoLinkMessage());
    return;
  }
  if (!OpenLink(link)) ShowMessage(UnableToOpenMessage(link));
}

bool TForm1::OpenLink(const QString& link) {
  if (TrimControl(link).isEmpty()) return false;
  // Links come from the network: only web, mail and phone links are handed on.
  if (!IsOpenableLinkScheme(link)) return false;
  return FPlatform.openLink && FPlatform.openLink(link);
}
