#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "service/endpoints.h"
#include "service/exchange.h"
#include "service/http_client.h"

// One item of the category tree: what it shows, the category name the service
// knows it by, its icon and its sub-categories.
struct CategoryItem {
  QString text;
  QString key;
  int icon = -1;                // index into the category icons, -1 for none
  bool releaseHandler = false;  // a sub-category whose release loads its list
  std::vector<CategoryItem> children;
};

inline constexpr int kCategoryIconCount = 14;
inline constexpr int kPremiumIcon = 8;
// Elements nested deeper than this in a category document are left out.
inline constexpr int kMaxCategoryDepth = 32;

// Index of a category icon by its exact, case-sensitive key ("iAnimals" …); -1 otherwise.
int IconIndexOf(const QString& key);

// The eleven pattern kinds of the fixed "Interesting Plates" branch, in order;
// a kind's 1-based position is the sub-number its list is asked for with.
const QStringList& InterestingPatterns();
QString InterestingPlatesLabel();  // "Interesting Plates"
QString PremiumPlatesLabel();      // "Premium Plates"

// The "Interesting Plates" branch: one item per pattern kind, all with the
// premium icon and the release handler.
CategoryItem InterestingPlatesBranch();

// The category request: "test=0", asked for uncompressed, a status of 200
// required. Part of the start-up load, which has probed the service already.
FormFields CategoryRequestFields();
Exchange CategoryTreeExchange();

// The top level of the tree for a category document: "Interesting Plates", the
// crowned "Premium Plates" when the document has one at its top level, then the
// document's other categories in order. Elements more than 32 levels deep are
// left out. nullopt when the body has no document
// element; throws ServiceError when it is not well-formed XML.
std::optional<std::vector<CategoryItem>> BuildCategoryTree(const QByteArray& body);
