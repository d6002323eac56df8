/*
 * Checks ComputeValuationLayout, which turns a viewport width V and height Hv into rectangles for
 * the Valuation page's cards and controls, and PanValuationScroll, which moves the page's scroll
 * offset. Each test walks a table of viewports whose expected rectangles were worked out by hand,
 * labelling a mismatch with the viewport and the part's name. The rows sit on the boundaries: two
 * columns from a width of 760, the details card leaving its 145 minimum between heights 568 and
 * 569, and the market and score cards hidden once no height is left for them.
 */
#include "valuation/valuation_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/layout_expect.h"

TEST(ValuationLayout, CardsInOneAndTwoColumns) {
  const struct {
    double V, Hv;
    bool twoColumns;
    // In one column every card spans V - 16, each sits 8 below the one above, and market and score
    // split the width with 10 between: at 394 x 700 the details card is 700 - 423 = 277 tall,
    // ending at 566, so the lower cards start at 574, are 700 - 574 - 8 = 118 tall and each (378 -
    // 10) / 2 = 184 wide.
    QRectF input, result, details, market, score;
  } cases[] = {
      // One column: the details card takes the height over 423, at least 145;
      // market and score share the width below it, down to 8 above the bottom.
      {394,
       700,
       false,
       {8, 8, 378, 145},
       {8, 161, 378, 120},
       {8, 289, 378, 277},
       {8, 574, 184, 118},
       {202, 574, 184, 118}},
      {394,
       500,
       false,
       {8, 8, 378, 145},
       {8, 161, 378, 120},
       {8, 289, 378, 145},
       {8, 442, 184, 50},
       {202, 442, 184, 50}},
      {394,
       568,
       false,
       {8, 8, 378, 145},
       {8, 161, 378, 120},
       {8, 289, 378, 145},
       {8, 442, 184, 118},
       {202, 442, 184, 118}},
      {394,
       569,
       false,
       {8, 8, 378, 145},
       {8, 161, 378, 120},
       {8, 289, 378, 146},
       {8, 443, 184, 118},
       {202, 443, 184, 118}},
      {759,
       700,
       false,
       {8, 8, 743, 145},
       {8, 161, 743, 120},
       {8, 289, 743, 277},
       {8, 574, 366.5, 118},
       {384.5, 574, 366.5, 118}},
      // Two columns from 760: L = (V - 28) x 0.46 on the left, R = V - L - 28 on the right.
      {760,
       700,
       true,
       {8, 8, 336.72, 150},
       {8, 166, 336.72, 120},
       {354.72, 8, 395.28, 278},
       {8, 294, 367, 398},
       {385, 294, 367, 398}},
      {1000,
       700,
       true,
       {8, 8, 447.12, 150},
       {8, 166, 447.12, 120},
       {465.12, 8, 524.88, 278},
       {8, 294, 487, 398},
       {505, 294, 487, 398}},
      {1001,
       566,
       true,
       {8, 8, 447.58, 150},
       {8, 166, 447.58, 120},
       {465.58, 8, 525.42, 278},
       {8, 294, 487.5, 264},
       {505.5, 294, 487.5, 264}},
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.V) + " x " + std::to_string(c.Hv) + " ";
    // At 760 x 700 the left column is (760 - 28) x 0.46 = 336.72 wide, the details card starts at
    // 8 + 336.72 + 10 = 354.72 and ends level with the result card's bottom at 286, and the lower
    // cards span the whole width from 294, each (760 - 26) / 2 = 367 wide.
    const ValuationLayout l = ComputeValuationLayout(c.V, c.Hv);
    EXPECT_EQ(l.twoColumns, c.twoColumns) << at;
    ExpectRect(l.content, QRectF(0, 0, c.V, c.Hv), at + "ValuationContent");
    ExpectRect(l.inputCard, c.input, at + "Rectangle1");
    ExpectRect(l.resultCard, c.result, at + "Rectangle2");
    ExpectRect(l.detailsCard, c.details, at + "DetailsCard");
    ExpectRect(l.marketCard, c.market, at + "MarketCard");
    ExpectRect(l.scoreCard, c.score, at + "ScoreCard");
    EXPECT_TRUE(l.lowerCardsShown) << at;
  }
}

TEST(ValuationLayout, ControlsFollowTheirCardsWidth) {
  const struct {
    double V, Hv;
    QRectF title, plateLabel, plateEdit, wordLabel, wordEdit, button, suggest;
    // The result label takes its card less 32, and the estimate labels split that less 16 into
    // thirds: (346 - 16) / 3 = 110. Memos take their card's height less 40 in the details card and
    // less 38 in market and score, so 277 gives 237 and 118 gives 80.
    QRectF resultLabel, hint, low, mid, high;
    QRectF detailsTitle, detailsMemo, marketTitle, marketMemo, scoreTitle, scoreMemo;
  } cases[] = {
      // Input card 378 wide: h = 168, i = 350; result card 378: t = 110.
      {394,
       700,
       {14, 9, 350, 24},
       {14, 37, 168, 18},
       {14, 57, 168, 34},
       {196, 37, 168, 18},
       {196, 57, 168, 34},
       {14, 105, 224, 39},
       {248, 105, 116, 39},
       {16, 15, 346, 34},
       {16, 48, 346, 18},
       {16, 82, 110, 32},
       {126, 82, 110, 32},
       {236, 82, 110, 32},
       {12, 7, 354, 20},
       {12, 30, 354, 237},
       {10, 7, 164, 20},
       {10, 28, 164, 80},
       {10, 7, 164, 20},
       {10, 28, 164, 80}},
      // Input and result cards 447.12 wide: h = 202.56, i = 419.12, t = 133.04; details 524.88; lower cards 487.
      {1000,
       700,
       {14, 9, 419.12, 24},
       {14, 37, 202.56, 18},
       {14, 57, 202.56, 34},
       {230.56, 37, 202.56, 18},
       {230.56, 57, 202.56, 34},
       {14, 105, 268.2368, 39},
       {292.2368, 105, 140.8832, 39},
       {16, 15, 415.12, 34},
       {16, 48, 415.12, 18},
       {16, 82, 133.04, 32},
       {149.04, 82, 133.04, 32},
       {282.08, 82, 133.04, 32},
       {12, 7, 500.88, 20},
       {12, 30, 500.88, 238},
       {10, 7, 467, 20},
       {10, 28, 467, 360},
       {10, 7, 467, 20},
       {10, 28, 467, 360}},
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.V) + " ";
    const ValuationLayout l = ComputeValuationLayout(c.V, c.Hv);
    ExpectRect(l.title, c.title, at + "ValuationTitle");
    ExpectRect(l.plateLabel, c.plateLabel, at + "Platelabel");
    ExpectRect(l.plateEdit, c.plateEdit, at + "valuationPlateEdit");
    ExpectRect(l.wordLabel, c.wordLabel, at + "Wordlabel");
    ExpectRect(l.wordEdit, c.wordEdit, at + "valuationWordEdit");
    ExpectRect(l.valuationButton, c.button, at + "valuationButtonCard");
    ExpectRect(l.suggestButton, c.suggest, at + "SuggestCard");
    ExpectRect(l.resultLabel, c.resultLabel, at + "valuationResultLabel");
    ExpectRect(l.estimateHint, c.hint, at + "EstimateHint");
    ExpectRect(l.lowLabel, c.low, at + "valuationLowLbl");
    ExpectRect(l.midLabel, c.mid, at + "valuationMidLbl");
    ExpectRect(l.highLabel, c.high, at + "valuationHighLbl");
    ExpectRect(l.detailsTitle, c.detailsTitle, at + "DetailsTitle");
    ExpectRect(l.detailsMemo, c.detailsMemo, at + "valuationDetailsMemo");
    ExpectRect(l.marketTitle, c.marketTitle, at + "MarketTitle");
    ExpectRect(l.marketMemo, c.marketMemo, at + "valuationMarketMemo");
    ExpectRect(l.scoreTitle, c.scoreTitle, at + "ScoreTitle");
    ExpectRect(l.scoreMemo, c.scoreMemo, at + "valuationScoreMemo");
  }
}

// The lower cards start at 442 in one column (below a 145-tall details card) and at 294 in two;
// their height is Hv minus that top minus 8 and may go negative, and in these rows they are shown
// only while it is above zero. Each memo is 38 shorter than its card. The content is as tall as
// the larger of Hv and that top, so at 394 x 300 it stays 442 and the page scrolls.
TEST(ValuationLayout, LowViewportsHideTheMarketAndScoreCards) {
  const struct {
    double V, Hv;
    double lowerHeight;
    bool shown;
    double memoHeight;
    double contentHeight;  // grows to hold the cards above the hidden ones
  } cases[] = {
      {394, 451, 1, true, -37, 451},   // a sliver of card, no room for its memo
      {394, 450, 0, false, -38, 450},  // one column: nothing left below the details card
      {394, 442, -8, false, -46, 442},
      {394, 441, -9, false, -47, 442},
      {394, 300, -150, false, -188, 442},
      {394, 489, 39, true, 1, 489},
      {1000, 303, 1, true, -37, 303},
      {1000, 302, 0, false, -38, 302},  // two columns: nothing left below the result card
      {1000, 120, -182, false, -220, 294},
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.V) + " x " + std::to_string(c.Hv);
    const ValuationLayout l = ComputeValuationLayout(c.V, c.Hv);
    EXPECT_NEAR(l.marketCard.height(), c.lowerHeight, 1e-4) << at;
    EXPECT_NEAR(l.scoreCard.height(), c.lowerHeight, 1e-4) << at;
    EXPECT_EQ(l.lowerCardsShown, c.shown) << at;
    EXPECT_NEAR(l.marketMemo.height(), c.memoHeight, 1e-4) << at;
    EXPECT_NEAR(l.scoreMemo.height(), c.memoHeight, 1e-4) << at;
    EXPECT_EQ(l.content, QRectF(0, 0, c.V, c.contentHeight)) << at;
    // The details card never goes below 145 in one column.
    if (c.V < 760) {
      // Only one column is checked: in two columns the details card ends at the result card's
      // bottom instead.
      EXPECT_EQ(l.detailsCard.height(), 145) << at;
    }
  }
}

// The result is offset + dy held between -250 and 0 in every row: -200 - 100 gives -250 and -10 +
// 1e9 gives 0. The fractional row shows no rounding, and EXPECT_EQ can compare these floats
// exactly because -100.5 + 0.25 = -100.25 is exact in binary.
TEST(ValuationLayout, PansStayBetweenTopAndBottom) {
  const struct {
    float offset;
    double dy;
    float expected;
  } cases[] = {
      {0, -100, -100}, {-100, -100, -200}, {-200, -100, -250}, {-250, -1e9, -250},        {0, 30, 0},
      {-10, 1e9, 0},   {-250, 250, 0},     {-120, 0, -120},    {-100.5f, 0.25, -100.25f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PanValuationScroll(c.offset, c.dy), c.expected) << c.offset << " + " << c.dy;
  }
}
