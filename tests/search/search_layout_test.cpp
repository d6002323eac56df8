#include "search/search_layout.h"

#include <gtest/gtest.h>

namespace {
void ExpectRect(const QRectF& r, double x, double y, double w, double h, const char* what) {
  EXPECT_NEAR(r.x(), x, 0.01) << what;
  EXPECT_NEAR(r.y(), y, 0.01) << what;
  EXPECT_NEAR(r.width(), w, 0.01) << what;
  EXPECT_NEAR(r.height(), h, 0.01) << what;
}
}  // namespace

TEST(SearchPageLayout, DesignSizeKeepsTheDesign) {
  const SearchPageLayout l = ComputeSearchPageLayout(382, 526);
  EXPECT_DOUBLE_EQ(l.scale, 1.0);
  ExpectRect(l.wordCaption, 12, 10, 358, 20, "Label2");
  ExpectRect(l.wordField, 12, 30, 358, 36, "searchword");
  ExpectRect(l.budgetCaption, 12, 74, 358, 20, "bgtlbl");
  const double budgetX[] = {12, 103, 194, 285};
  for (int i = 0; i < 4; ++i) ExpectRect(l.budgetCards[i], budgetX[i], 96, 85, 38, "budget card");
  ExpectRect(l.ageCaption, 12, 142, 358, 20, "Label4");
  ExpectRect(l.ageCard, 12, 164, 358, 212, "AgeCard");
  ExpectRect(l.accuracyCaption, 12, 384, 358, 20, "Label5");
  const double accuracyX[] = {12, 133.33, 254.67};
  for (int i = 0; i < 3; ++i) ExpectRect(l.accuracyCards[i], accuracyX[i], 406, 115.33, 38, "accuracy card");
  ExpectRect(l.searchButton, 12, 456, 358, 48, "SearchButtonCard");
  EXPECT_NEAR(l.historyPopup.x(), 12, 0.01);
  EXPECT_NEAR(l.historyPopup.y(), 68, 0.01);  // 2 below the word field
  EXPECT_NEAR(l.historyPopup.width(), 358, 0.01);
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
  }
  // Wide: the cards share the width, with 6 between them and 12 at the edges.
  const SearchPageLayout wide = ComputeSearchPageLayout(700, 526);
  EXPECT_NEAR(wide.budgetCards[0].width(), 164.5, 0.01);
  EXPECT_NEAR(wide.budgetCards[3].right(), 688, 0.01);
  EXPECT_NEAR(wide.accuracyCards[2].right(), 688, 0.01);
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
