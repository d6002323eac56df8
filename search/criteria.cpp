#include "search/criteria.h"

#include <pugixml.hpp>

#include "service/http_client.h"
#include "service/xml.h"

int BudgetButtonIndex(qint32 budget) {
  switch (budget) {
    case 1000:
      return 0;
    case 3000:
      return 1;
    case 5000:
      return 2;
    default:
      return 3;
  }
}

int AccuracyButtonIndex(qint32 accuracy) {
  switch (accuracy) {
    case 1:
      return 0;
    case 2:
      return 1;
    default:
      return 2;
  }
}

bool IsAcceptedWordText(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!ok) return false;
  }
  return true;
}

std::optional<AgeListData> ParseAgeList(const QByteArray& body) {
  pugi::xml_document doc;
  const pugi::xml_node root = xml::LoadDocumentElement(doc, body, pugi::parse_default);
  if (!root) return std::nullopt;
  AgeListData data;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || std::string_view(child.name()) != "age") continue;
    data.rows.push_back({xml::Attr(child, "label", false), xml::Attr(child, "code", false)});
  }
  bool ok = false;
  const int current = xml::Attr(root, "current_index", false).toInt(&ok);
  data.currentIndex = ok ? current : 20;
  const int selected = xml::Attr(root, "list_item_index", false).toInt(&ok);
  const int wanted = ok ? selected : data.currentIndex + 1;
  if (wanted >= 0 && wanted < static_cast<int>(data.rows.size())) {
    data.selectedRow = wanted;
    data.scrollOffset = wanted * kAgeRowHeight;
  }
  return data;
}
