#include "dictionary/category_list.h"

#include <pugixml.hpp>

#include "service/plate_data.h"
#include "service/service_text.h"
#include "service/xml.h"

bool IsInterestingCategory(const QString& category) {
  return category.compare(QLatin1String("Interesting Plates"), Qt::CaseInsensitive) == 0;
}

const char* CategoryListScript(const QString& category) {
  return IsInterestingCategory(category) ? endpoints::kInteresting : endpoints::kCategoryList;
}

FormFields CategoryListFields(const CategoryListRequest& r) {
  return {{QStringLiteral("cat"), r.category},
          {QStringLiteral("subnum"), QString::number(r.subIndex)},
          {QStringLiteral("sublabel"), r.subLabel}};
}

Exchange CategoryListExchange(const CategoryListRequest& request) {
  Exchange e = PostExchange(CategoryListScript(request.category), CategoryListFields(request),
                            endpoints::kCategoryListTimeouts, QStringLiteral("Loading..."));
  e.resetCaptionAfter = false;
  e.cancellable = true;
  return e;
}

bool IsZeroPlates(const QString& plates) {
  bool whole = false;
  const qlonglong n = plates.toLongLong(&whole);
  return whole && n == 0;
}

std::vector<CategoryEntry> ParseCategoryList(const QByteArray& body) {
  pugi::xml_document doc;
  const pugi::xml_node root = xml::LoadDocumentElement(doc, body, pugi::parse_default);
  std::vector<CategoryEntry> entries;
  if (!root) return entries;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    CategoryEntry e;
    e.label = xml::Attr(child, "label");
    e.plate = xml::Attr(child, "plate");
    e.plates = xml::Attr(child, "plates");
    if (IsZeroPlates(e.plates)) continue;
    if (!FitsPlateText(e.label) || (e.isPlate() && !FitsRegistration(e.plate))) continue;
    e.priceText = xml::Attr(child, "price_text");
    e.source = xml::Attr(child, "source");
    e.destination = xml::Attr(child, "destination");
    entries.push_back(std::move(e));
    if (entries.size() == static_cast<size_t>(kMaxReplyRows)) break;
  }
  return entries;
}

QString WordRowText(const CategoryEntry& entry) {
  if (entry.plates.isEmpty()) return entry.label;
  return entry.label + QStringLiteral("  (") + entry.plates + QLatin1Char(')');
}

QString WordOfRow(const QString& key, const QString& text) {
  const QString trimmedKey = TrimControl(key);
  if (!trimmedKey.isEmpty()) return trimmedKey;
  QString word = TrimControl(text);
  const qsizetype at = word.lastIndexOf(QStringLiteral("  ("));
  if (at >= 0) word = TrimControl(word.left(at));
  return word;
}

SourceIcon DictionarySourceIcon(const QString& source) {
  if (source.compare(QLatin1String("dvla"), Qt::CaseInsensitive) == 0) return SourceIcon::Dvla;
  if (source.compare(QLatin1String("ebay"), Qt::CaseInsensitive) == 0) return SourceIcon::Ebay;
  if (source.compare(QLatin1String("trader"), Qt::CaseInsensitive) == 0) return SourceIcon::Trader;
  return SourceIcon::None;
}

PlateData DictionaryPlate(const CategoryEntry& entry) {
  PlateData d;
  d.plateText = entry.plate;
  d.link = entry.destination;
  d.icon = DictionarySourceIcon(entry.source);
  d.lowText = entry.priceText;
  return d;
}
