#pragma once

#include <QRectF>
#include <array>

#include "service/layout_units.h"

// Geometry of the Search page for a search card of width W and height H. Most
// controls keep their design tops and only follow the width; the age card takes
// one of three heights and the controls below it follow its bottom. Font sizes
// scale with the width between 1 and 1.45 times their base size.
struct SearchPageLayout {
  double scale = 1;
  QRectF wordCaption;                     // Label2
  QRectF wordField;                       // searchword
  QRectF budgetCaption;                   // bgtlbl
  std::array<QRectF, 4> budgetCards{};    // 1000, 3000, 5000, unlimited
  QRectF ageCaption;                      // Label4
  QRectF ageCard;                         // AgeCard
  QRectF accuracyCaption;                 // Label5
  std::array<QRectF, 3> accuracyCards{};  // exact, medium, wild
  QRectF searchButton;                    // SearchButtonCard
  QRectF historyPopup;                    // x, top and width; its height is the list's own
  QRectF shortlistButton;                 // ShortlistCard, at the right end of the word caption's line
  QRectF watchingButton;                  // WatchingCard, at the right end of the budget caption's line

  double captionFont = 14;
  double wordFont = 22;
  double budgetFont = 15;
  double unlimitedFont = 14;
  double accuracyFont = 15;
  double searchFont = 20;
  double shortlistFont = 13;
};

// The design size of the search card (its page at 394 x 566 less the margins).
inline constexpr double kSearchPanelDesignWidth = 382;
inline constexpr double kSearchPanelDesignHeight = 526;

SearchPageLayout ComputeSearchPageLayout(double width, double height);

// The age card's height for a search card of height H: 105, 155 from 430, 212 from 520.
double AgeCardHeight(double height);
