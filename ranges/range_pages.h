#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <vector>

#include "service/endpoints.h"
#include "service/exchange.h"
#include "service/http_client.h"
#include "service/plate_data.h"

// Builds the plate text of a range row: the plate's characters at the mark's
// underscores fill, in order, the underscores of the display pattern.
QString FillRangePattern(const QString& plate, const QString& mark, const QString& chars);

// Snapshot a page request carries.
struct RangeRequest {
  QString mark;
  QString chars;
  QString emode;
  int page = 0;
  qint32 budget = 3000;
  qint32 accuracy = 2;
};

FormFields RangeRequestFields(const RangeRequest& request);
// One page of a range from "getrange.php": "Loading..." over the first page,
// "Loading more..." over the next ones.
Exchange RangePageExchange(const RangeRequest& request);

// Range rows: "d" DVLA, "e" eBay, anything else a trader.
SourceIcon RangeSourceIcon(const QString& code);

// Parses one page. Throws ServiceError("The server returned no range XML.")
// without a document element, or the parser's text for malformed XML.
std::vector<PlateData> ParseRangePage(const QByteArray& body, const QString& mark, const QString& chars,
                                      const QLocale& locale);

inline constexpr double kRangePagingDistance = 150;

// Paging rule: a further page is wanted within 150 px of the end of the list.
bool WantsNextRangePage(bool loading, bool hasMore, double contentHeight, double offset, double visibleHeight);
