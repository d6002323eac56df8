#pragma once

#include <QRectF>

// The Dictionary page: the category tree on the left, the list filling the rest
// with a margin of 4. The tree takes 62 % of the main tab control's width, 46 %
// while the list shows interesting plates.
struct DictionaryLayout {
  QRectF tree;
  QRectF list;
};

inline constexpr double kDictionaryTreeShare = 0.62;
inline constexpr double kDictionaryInterestingTreeShare = 0.46;
inline constexpr double kDictionaryListMargin = 4;

// For a main tab control `tabWidth` wide and a page `pageHeight` high; the
// page is as wide as the tab control.
DictionaryLayout ComputeDictionaryLayout(double tabWidth, double pageHeight, bool interestingMode);
