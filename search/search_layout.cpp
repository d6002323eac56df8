#include "search/search_layout.h"

#include <algorithm>

namespace {
constexpr double kMargin = 12;
constexpr double kGap = 6;
constexpr double kCaptionHeight = 20;
constexpr double kCardHeight = 38;
constexpr double kAgeCardTop = 164;

}  // namespace

double AgeCardHeight(double height) {
  return height < 430 ? 105 : (height < 520 ? 155 : 212);
}

SearchPageLayout ComputeSearchPageLayout(double width, double height) {
  SearchPageLayout l;
  const double s = std::clamp(width / kSearchPanelDesignWidth, 1.0, 1.45);
  l.scale = s;
  const double full = width - 2 * kMargin;
  l.wordCaption = StoreRect(kMargin, 10, full, kCaptionHeight);
  l.wordField = StoreRect(kMargin, 30, full, 36);
  l.budgetCaption = StoreRect(kMargin, 74, full, kCaptionHeight);
  const double b = StoreF((width - 2 * kMargin - 3 * kGap) / 4);
  for (int i = 0; i < 4; ++i) l.budgetCards[i] = StoreRect(kMargin + i * (b + kGap), 96, b, kCardHeight);
  l.ageCaption = StoreRect(kMargin, 142, full, kCaptionHeight);
  l.ageCard = StoreRect(kMargin, kAgeCardTop, full, AgeCardHeight(height));
  const double bottom = kAgeCardTop + AgeCardHeight(height);
  l.accuracyCaption = StoreRect(kMargin, bottom + 8, full, kCaptionHeight);
  const double a = StoreF((width - 2 * kMargin - 2 * kGap) / 3);
  for (int i = 0; i < 3; ++i) l.accuracyCards[i] = StoreRect(kMargin + i * (a + kGap), bottom + 30, a, kCardHeight);
  l.searchButton = StoreRect(kMargin, bottom + 80, full, 48);
  l.historyPopup = StoreRect(l.wordField.x(), l.wordField.bottom() + 2, l.wordField.width(), 0);
  // The caption's words take the left of its line; the shortlist's button sits
  // in the room at its right end and moves nothing. The watched searches' button
  // does the same on the budget caption's line.
  const double shortlistWidth = StoreF(128 * s);
  l.shortlistButton = StoreRect(width - kMargin - shortlistWidth, 6, shortlistWidth, 22);
  const double watchingWidth = StoreF(152 * s);
  l.watchingButton = StoreRect(width - kMargin - watchingWidth, 72, watchingWidth, 22);

  l.captionFont = StoreF(14 * s);
  l.wordFont = StoreF(22 * s);
  l.budgetFont = StoreF(15 * s);
  l.unlimitedFont = StoreF(14 * s);
  l.accuracyFont = StoreF(15 * s);
  l.searchFont = StoreF(20 * s);
  l.shortlistFont = StoreF(13 * s);
  return l;
}
