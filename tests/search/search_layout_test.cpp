#include "search/search_layout.h"

#include <gtest/gtest.h>

#include "tests/support/layout_expect.h"

TEST(SearchPageLayout, DesignSizeKeepsTheDesign) {
  const SearchPageLayout l = ComputeSearchPageLayout(382, 526);
  EXPECT_DOUBLE_EQ(l.scale, 1.0);
  ExpectRect(l.wordCaption, QRectF(12, 10, 358, 20), "Label2");
  ExpectRect(l.wordField, QRectF(12, 30, 358, 36), "searchword");
  ExpectRect(l.budgetCaption, QRectF(12, 74, 358, 20), "bgtlbl");
  const double budgetX[] = {12, 103, 194, 285};
  for (int i = 0; i < 4; ++i) {
    ExpectRect(l.budgetCards[i], QRectF(budgetX[i], 96, 85, 38), "budget card " + std::to_string(i));
  }
  ExpectRect(l.ageCaption, QRectF(12, 142, 358, 20), "Label4");
  ExpectRect(l.ageCard, QRectF(12, 164, 358, 212), "AgeCard");
  ExpectRect(l.accuracyCaption, QRectF(12, 384, 358, 20), "Label5");
  // Three cards share 358 less two gaps of 6.
  const double accuracyWidth = (358 - 2 * 6) / 3.0;
  for (int i = 0; i < 3; ++i) {
    ExpectRect(l.accuracyCards[i], QRectF(12 + i * (accuracyWidth + 6), 406, accuracyWidth, 38),
               "accuracy card " + std::to_string(i));
  }
  ExpectRect(l.searchButton, QRectF(12, 456, 358, 48), "SearchButtonCard");
  // The history pop-up hangs 2 below the word field, as wide as it; its height
  // follows its entries.
  ExpectRect(l.historyPopup, QRectF(12, 68, 358, 0), "SearchHistoryPopup");
  // The shortlist's button sits at the right end of the word caption's line.
  ExpectRect(l.shortlistButton, QRectF(242, 6, 128, 22), "ShortlistCard");
  // The watched searches' button: the same at the right end of the budget caption's line.
  ExpectRect(l.watchingButton, QRectF(218, 72, 152, 22), "WatchingCard");
  EXPECT_DOUBLE_EQ(l.shortlistFont, 13);
  const double fonts[] = {l.captionFont, l.wordFont, l.budgetFont, l.unlimitedFont, l.accuracyFont, l.searchFont};
  const double base[] = {14, 22, 15, 14, 15, 20};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(fonts[i], base[i]) << i;
}

TEST(SearchPageLayout, FontsScaleWithTheWidthBetweenOneAndOnePointFourFive) {
  const struct {
    double width;
    double scale;
    double wordFont;
  } cases[] = {{340, 1.0, 22}, {382, 1.0, 22}, {458.4, 1.2, 26.4}, {700, 1.45, 31.9}, {1400, 1.45, 31.9}};
  for (const auto& c : cases) {
    const SearchPageLayout l = ComputeSearchPageLayout(c.width, 526);
    EXPECT_NEAR(l.scale, c.scale, 1e-9) << c.width;
    EXPECT_NEAR(l.wordFont, c.wordFont, 1e-5) << c.width;
    EXPECT_NEAR(l.searchFont, StoreF(20 * c.scale), 1e-9) << c.width;
    // The shortlist's button grows with the fonts and keeps to the right edge,
    // clear of the caption's words at the left.
    EXPECT_NEAR(l.shortlistButton.width(), StoreF(128 * c.scale), 1e-9) << c.width;
    EXPECT_NEAR(l.shortlistButton.right(), c.width - 12, 1e-4) << c.width;
    EXPECT_GT(l.shortlistButton.left(), l.wordCaption.left() + 100 * c.scale) << c.width;
    EXPECT_LE(l.shortlistButton.bottom(), l.wordField.top()) << c.width;
    // The watched searches' button sits between the word field and the budget cards.
    EXPECT_GE(l.watchingButton.top(), l.wordField.bottom()) << c.width;
    EXPECT_LE(l.watchingButton.bottom(), l.budgetCards[0].top()) << c.width;
    EXPECT_NEAR(l.watchingButton.right(), c.width - 12, 1e-4) << c.width;
  }
  // Wide: the cards share the width, with 6 between them and 12 at the edges.
  const SearchPageLayout wide = ComputeSearchPageLayout(700, 526);
  ExpectRect(wide.budgetCards[0], QRectF(12, 96, 164.5, 38), "wide budget card 0");
  ExpectRect(wide.budgetCards[3], QRectF(688 - 164.5, 96, 164.5, 38), "wide budget card 3");
  const double accuracyWidth = (700 - 24 - 12) / 3.0;
  ExpectRect(wide.accuracyCards[2], QRectF(688 - accuracyWidth, 406, accuracyWidth, 38), "wide accuracy card 2");
}

TEST(SearchPageLayout, AgeCardHeightAndWhatFollowsIt) {
  const struct {
    double height;
    double card;
  } cases[] = {{300, 105}, {429, 105}, {430, 155}, {519, 155}, {520, 212}, {900, 212}};
  for (const auto& c : cases) {
    const SearchPageLayout l = ComputeSearchPageLayout(382, c.height);
    EXPECT_EQ(l.ageCard.height(), c.card) << c.height;
    const double bottom = 164 + c.card;
    EXPECT_EQ(l.accuracyCaption.y(), bottom + 8) << c.height;
    for (const QRectF& r : l.accuracyCards) EXPECT_EQ(r.y(), bottom + 30) << c.height;
    EXPECT_EQ(l.searchButton.y(), bottom + 80) << c.height;
  }
}
