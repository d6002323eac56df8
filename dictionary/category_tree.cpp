#include "dictionary/category_tree.h"

#include <pugixml.hpp>

#include "service/failure.h"
#include "service/service_text.h"
#include "service/xml.h"

int IconIndexOf(const QString& key) {
  static const QStringList keys = {
      QStringLiteral("iAnimals"),     QStringLiteral("iArts"),    QStringLiteral("iFood"),
      QStringLiteral("iFunny"),       QStringLiteral("iHistory"), QStringLiteral("iMoney"),
      QStringLiteral("iNames"),       QStringLiteral("iPlaces"),  QStringLiteral("iPremium Plates"),
      QStringLiteral("iProfessions"), QStringLiteral("iScience"), QStringLiteral("iSport"),
      QStringLiteral("iTrades"),      QStringLiteral("iVehicles")};
  return static_cast<int>(keys.indexOf(key));
}

const QStringList& InterestingPatterns() {
  static const QStringList kinds = {
      QStringLiteral("Best Patterns"),    QStringLiteral("Dateless"),         QStringLiteral("Prefix"),
      QStringLiteral("Suffix"),           QStringLiteral("Current Style"),    QStringLiteral("Premium Short"),
      QStringLiteral("Repeated Letters"), QStringLiteral("Repeated Numbers"), QStringLiteral("Symmetry"),
      QStringLiteral("Sequences"),        QStringLiteral("Matching Blocks")};
  return kinds;
}

QString InterestingPlatesLabel() {
  return QStringLiteral("Interesting Plates");
}
QString PremiumPlatesLabel() {
  return QStringLiteral("Premium Plates");
}

CategoryItem InterestingPlatesBranch() {
  CategoryItem branch{InterestingPlatesLabel(), InterestingPlatesLabel(), kPremiumIcon, false, {}};
  for (const QString& kind : InterestingPatterns()) branch.children.push_back({kind, kind, kPremiumIcon, true, {}});
  return branch;
}

FormFields CategoryRequestFields() {
  return {{QStringLiteral("test"), QStringLiteral("0")}};
}

Exchange CategoryTreeExchange() {
  Exchange e = PostExchange(endpoints::kCategories, CategoryRequestFields(), endpoints::kCategoriesTimeouts);
  e.headerName = QStringLiteral("Accept-Encoding");
  e.headerValue = QStringLiteral("identity");
  e.probeFirst = false;
  return e;
}

namespace {

bool isCategoryNode(const pugi::xml_node& node) {
  return node.type() == pugi::node_element &&
         QString::fromUtf8(node.name()).compare(QLatin1String("node"), Qt::CaseInsensitive) == 0;
}

// Walks the document depth first. An element that makes no item (not a "node",
// or a "node" with a blank label) passes its children on to the item above it.
// `parent` is null at the top level; `topLevel` then receives the items.
void addCategoryNode(const pugi::xml_node& element, CategoryItem* parent, int parentLevel,
                     std::vector<CategoryItem>& topLevel, int depth) {
  CategoryItem* made = nullptr;
  int madeLevel = parentLevel;
  if (isCategoryNode(element)) {
    // The key goes back to the service as it came; the text shown has no
    // direction controls.
    const QString label = QString::fromUtf8(element.attribute("label").value());
    const QString shown = WithoutDirectionControls(label);
    const QString iconKey = QString::fromUtf8(element.attribute("icon").value());
    if (!TrimControl(shown).isEmpty()) {
      CategoryItem item;
      item.key = label;
      if (label.compare(PremiumPlatesLabel(), Qt::CaseInsensitive) == 0) {
        item.text = QStringLiteral("\U0001F451 ") + shown;
        item.icon = -1;
      } else {
        item.text = shown;
        item.icon = IconIndexOf(iconKey);
      }
      if (parent) {
        item.releaseHandler = parentLevel == 1;
        parent->children.push_back(std::move(item));
        made = &parent->children.back();
      } else if (item.key.compare(PremiumPlatesLabel(), Qt::CaseInsensitive) == 0) {
        // Directly after "Interesting Plates".
        const auto at = topLevel.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(topLevel.size()));
        made = &*topLevel.insert(at, std::move(item));
      } else {
        topLevel.push_back(std::move(item));
        made = &topLevel.back();
      }
      madeLevel = parentLevel + 1;
    }
  }
  // The walk goes no deeper than any real tree of categories needs: a reply
  // nested thousands of levels deep must not exhaust the stack.
  if (depth >= kMaxCategoryDepth) return;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // Items are only ever added below `made` while its own subtree is walked,
    // so the pointer to it stays valid throughout.
    if (made) {
      addCategoryNode(child, made, madeLevel, topLevel, depth + 1);
    } else {
      addCategoryNode(child, parent, parentLevel, topLevel, depth + 1);
    }
  }
}

}  // namespace

std::optional<std::vector<CategoryItem>> BuildCategoryTree(const QByteArray& body) {
  pugi::xml_document doc;
  const pugi::xml_node root = xml::LoadDocumentElement(doc, body, pugi::parse_default);
  if (!root) return std::nullopt;
  std::vector<CategoryItem> topLevel;
  topLevel.push_back(InterestingPlatesBranch());
  addCategoryNode(root, nullptr, 0, topLevel, 0);
  return topLevel;
}
