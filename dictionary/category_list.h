#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "service/endpoints.h"
#include "service/exchange.h"
#include "service/http_client.h"
#include "service/plate_data.h"

// One usable entry of a category list: a word with its number of plates, or a
// plate with its price, source and link.
struct CategoryEntry {
  QString label;
  QString plate;  // not empty: the entry is a plate
  QString plates;
  QString priceText;
  QString source;
  QString destination;
  bool isPlate() const { return !plate.isEmpty(); }
};

// What a picked sub-category's list is asked for with.
struct CategoryListRequest {
  QString category;
  int subIndex = 0;
  QString subLabel;
};

// Whether a category is the fixed "Interesting Plates" branch (letter case ignored).
bool IsInterestingCategory(const QString& category);
// "getinteresting.php" for "Interesting Plates", else "getcatlist.php".
const char* CategoryListScript(const QString& category);
// "cat", "subnum", "sublabel", in that order.
FormFields CategoryListFields(const CategoryListRequest& request);
// The list of a sub-category, under "Loading...".
Exchange CategoryListExchange(const CategoryListRequest& request);

// The entries of a list reply in document order: every child element of the root,
// less those whose "plates" is a whole number equal to 0. Empty without a root;
// throws ServiceError when the body is not well-formed XML.
std::vector<CategoryEntry> ParseCategoryList(const QByteArray& body);
bool IsZeroPlates(const QString& plates);

// The text of a word row: the label, with "  (" plates ")" when plates is given.
QString WordRowText(const CategoryEntry& entry);
// The word a clicked row stands for: its key when it has one, otherwise its text
// up to the last "  (", trimmed.
QString WordOfRow(const QString& key, const QString& text);

// Source icon of a dictionary plate: "dvla", "ebay", "trader" in any letter case.
SourceIcon DictionarySourceIcon(const QString& source);

// The plate value of a plate entry: the plate drawn, its price and its link.
PlateData DictionaryPlate(const CategoryEntry& entry);
