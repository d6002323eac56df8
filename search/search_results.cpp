#include "search/search_results.h"

#include <cmath>
#include <pugixml.hpp>

#include "service/failure.h"
#include "service/xml.h"

SourceIcon SearchSourceIcon(const QString& code) {
  if (code == QLatin1String("d")) return SourceIcon::Dvla;
  if (code == QLatin1String("e")) return SourceIcon::Ebay;
  if (code == QLatin1String("t")) return SourceIcon::Trader;
  return SourceIcon::None;
}

namespace {
bool parseInt(const QString& text, int& value) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (ok) value = v;
  return ok;
}
}  // namespace

SearchResultData ParseSearchResults(const QByteArray& body, const SearchRequest& sent, const QLocale& locale) {
  pugi::xml_document doc;
  // Comments and processing instructions count as child nodes too.
  const pugi::xml_node root =
      xml::LoadDocumentElement(doc, body, pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
  if (!root) throw ServiceError(QStringLiteral("The search server returned no XML document."));

  SearchResultData data;
  int index = 0;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling(), ++index) {
    if (index < 2) continue;
    if (child.type() != pugi::node_element || std::string_view(child.name()) != "p") continue;
    int age = 0, score = 0, count = 0;
    double low = 0;
    if (!parseInt(xml::Attr(child, "a"), age) || !parseInt(xml::Attr(child, "s"), score) ||
        !parseInt(xml::Attr(child, "n"), count) || !ParseServiceNumber(xml::Attr(child, "l"), low)) {
      continue;
    }
    QString highText = xml::Attr(child, "h");
    if (highText.isEmpty()) highText = xml::Attr(child, "l");
    double high = low;
    if (!ParseServiceNumber(highText, high)) high = low;
    const QString source = xml::Attr(child, "e");
    if (source.isEmpty()) continue;
    if (age > sent.maxAge || score > sent.accuracy || !xml::Attr(child, "u").isEmpty() || count <= 0 ||
        low > static_cast<double>(sent.budget)) {
      continue;
    }
    PlateData row;
    const QString chars = xml::Attr(child, "c");
    row.mark = xml::Attr(child, "m");
    row.emode = source;
    row.link = xml::Attr(child, "d");
    row.groupSize = count;
    row.icon = SearchSourceIcon(source);
    row.mirror = xml::Attr(child, "v") == QLatin1String("1");
    if (count == 1) {
      row.plateText = QString(chars).remove(QLatin1Char(' '));
      row.countText = QStringLiteral("Buy it now for:");
      row.lowText = FormatPounds(high, locale);
    } else {
      row.plateText = chars;
      row.countText = QString::number(count) + QStringLiteral(" plates");
      row.lowText = FormatPounds(low, locale);
      row.highText = FormatPounds(high, locale);
    }
    if (!FitsBounds(row)) continue;
    data.anyMirror = data.anyMirror || row.mirror;
    data.rows.push_back(std::move(row));
    // The search asked for this many; a reply that sends more is not read on.
    if (data.rows.size() == static_cast<size_t>(kSearchResultLimit)) break;
  }
  return data;
}
