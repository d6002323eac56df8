#include "dictionary/dictionary_layout.h"

#include <algorithm>

#include "service/layout_units.h"

DictionaryLayout ComputeDictionaryLayout(double tabWidth, double pageHeight, bool interestingMode) {
  DictionaryLayout l;
  const double tree = StoreF(tabWidth * (interestingMode ? kDictionaryInterestingTreeShare : kDictionaryTreeShare));
  const double height = std::max(0.0, pageHeight);
  l.tree = QRectF(0, 0, tree, height);
  l.list = QRectF(tree + kDictionaryListMargin, 0, std::max(0.0, tabWidth - tree - kDictionaryListMargin), height);
  return l;
}
