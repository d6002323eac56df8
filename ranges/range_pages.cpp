#include "ranges/range_pages.h"

#include <pugixml.hpp>

#include "service/endpoints.h"
#include "service/failure.h"
#include "service/xml.h"

QString FillRangePattern(const QString& plate, const QString& mark, const QString& chars) {
  const QString p = QString(plate).remove(QLatin1Char(' '));
  const QString m = QString(mark).remove(QLatin1Char(' '));
  QString result = QString(chars).remove(QLatin1Char(' '));
  if (p.size() != m.size() || result.isEmpty()) return result;
  qsizetype cursor = 0;
  for (qsizetype j = 0; j < m.size(); ++j) {
    if (m.at(j) != QLatin1Char('_')) continue;
    const qsizetype at = result.indexOf(QLatin1Char('_'), cursor);
    if (at < 0) continue;
    result[at] = p.at(j);
    cursor = at + 1;
  }
  return result;
}

FormFields RangeRequestFields(const RangeRequest& r) {
  return {
      {QStringLiteral("range"), r.mark},
      {QStringLiteral("chars"), r.chars},
      {QStringLiteral("score"), QString::number(r.accuracy)},
      {QStringLiteral("cost"), QString::number(r.budget)},
      {QStringLiteral("page"), QString::number(r.page)},
      {QStringLiteral("emode"), r.emode},
  };
}

Exchange RangePageExchange(const RangeRequest& request) {
  Exchange e = PostExchange(endpoints::kRange, RangeRequestFields(request), endpoints::kRangeTimeouts,
                            request.page == 0 ? QStringLiteral("Loading...") : QStringLiteral("Loading more..."));
  e.cancellable = true;
  return e;
}

SourceIcon RangeSourceIcon(const QString& code) {
  if (code == QLatin1String("d")) return SourceIcon::Dvla;
  if (code == QLatin1String("e")) return SourceIcon::Ebay;
  return SourceIcon::Trader;
}

std::vector<PlateData> ParseRangePage(const QByteArray& body, const QString& mark, const QString& chars,
                                      const QLocale& locale) {
  pugi::xml_document doc;
  const pugi::xml_node root =
      xml::LoadDocumentElement(doc, body, pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
  if (!root) throw ServiceError(QStringLiteral("The server returned no range XML."));
  std::vector<PlateData> rows;
  int index = 0;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling(), ++index) {
    if (index < 2) continue;
    if (child.type() != pugi::node_element || std::string_view(child.name()) != "p") continue;
    PlateData row;
    row.mark = xml::Attr(child, "m");
    if (!FitsRegistration(row.mark)) continue;
    row.plateText = FillRangePattern(row.mark, mark, chars);
    if (!FitsBounds(row)) continue;
    row.countText = QStringLiteral("Buy it now for:");
    const QString h = xml::Attr(child, "h");
    double price = 0;
    row.lowText = ParseServiceNumber(h, price) ? FormatPounds(price, locale) : QStringLiteral("£") + h;
    row.emode = xml::Attr(child, "e");
    row.icon = RangeSourceIcon(row.emode);
    row.link = xml::Attr(child, "d");
    rows.push_back(std::move(row));
    if (rows.size() == static_cast<size_t>(kMaxReplyRows)) break;
  }
  return rows;
}

bool WantsNextRangePage(bool loading, bool hasMore, double contentHeight, double offset, double visibleHeight) {
  return !loading && hasMore && (contentHeight - offset - visibleHeight) < kRangePagingDistance;
}
