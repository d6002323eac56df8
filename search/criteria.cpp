#include "search/criteria.h"

#include <algorithm>
#include <limits>
#include <pugixml.hpp>

#include "service/endpoints.h"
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

bool IsBudgetChoice(qint32 budget) {
  return budget == 1000 || budget == 3000 || budget == 5000 || budget == kBudgetUnlimited;
}

bool IsAccuracyChoice(qint32 accuracy) {
  return accuracy == 1 || accuracy == 2 || accuracy == 20;
}

bool IsAcceptedWordText(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!ok) return false;
  }
  return true;
}

QString FilterWordText(const QString& text) {
  QString out;
  for (const QChar c : text.toUpper()) {
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z')) out += c;
    if (out.size() == kWordMaxLength) break;
  }
  return out;
}

Exchange AgeListExchange() {
  Exchange e;
  e.script = QLatin1String(endpoints::kAgeData);
  e.method = ExchangeMethod::Get;
  e.timeouts = endpoints::kAgeDataTimeouts;
  return e;
}

std::optional<AgeListData> ParseAgeList(const QByteArray& body) {
  pugi::xml_document doc;
  const pugi::xml_node root = xml::LoadDocumentElement(doc, body, pugi::parse_default);
  if (!root) return std::nullopt;
  AgeListData data;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || std::string_view(child.name()) != "age") continue;
    data.rows.push_back({xml::Attr(child, "label"), xml::Attr(child, "code")});
  }
  const qint64 count = static_cast<qint64>(data.rows.size());
  if (count == 0) return data;
  // Indices are read wide, so no value the document holds can wrap around.
  bool ok = false;
  qint64 current = xml::Attr(root, "current_index").toLongLong(&ok);
  if (!ok) current = 20;
  qint64 wanted = xml::Attr(root, "list_item_index").toLongLong(&ok);
  auto exists = [count](qint64 row) { return row >= 0 && row < count; };
  // The row after "current_index", asked without computing past the largest value.
  const bool nextExists = current >= -1 && current < count - 1;
  if (!ok || !exists(wanted)) wanted = nextExists ? current + 1 : count - 1;
  data.selectedRow = static_cast<int>(wanted);
  data.scrollOffset = data.selectedRow * kAgeRowHeight;
  data.maxAge = static_cast<qint16>(std::min<qint64>(wanted - 1, std::numeric_limits<qint16>::max()));
  return data;
}
