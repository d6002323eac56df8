/*
 * Checks the Trading tab's layout function. Given the view's width and height, whether the trader
 * is verified and which sections are open, it returns the card rectangles, the spans of the
 * controls inside the cards and the content height. It returns nothing when the width is not
 * positive. Below 820 wide the cards stack in one column; from 820 up they form two.
 */
#include "trading/trading_layout.h"

#include <gtest/gtest.h>

#include "tests/support/layout_expect.h"

namespace {

// Checks a horizontal span's left edge and width, naming the control in any failure.
void ExpectSpan(const HSpan& s, double x, double width, const std::string& what) {
  EXPECT_EQ(s.x, StoreF(x)) << what << " x";
  EXPECT_EQ(s.width, StoreF(width)) << what << " width";
}

}  // namespace

TEST(TradingLayout, CardsInOneOrTwoColumns) {
  const struct {
    const char* what;
    double width, height;
    bool verified, myPlatesOpen, sellOpen;
    bool twoColumns;
    // The intro card's rectangle is given within the submit section: it starts at the section's
    // top, inset 8 at each side in one column and flush in two.
    QRectF account, myPlates, submit, intro;
  } cases[] = {
      {"design size, unverified",
       394,
       566,
       false,
       true,
       false,
       false,
       {8, 8, 378, 264},
       {8, 282, 378, 230},
       {0, 522, 394, 46},
       {8, 0, 378, 46}},
      {"819 wide is one column",
       819,
       700,
       true,
       true,
       false,
       false,
       {8, 8, 803, 264},
       {8, 282, 803, 230},
       {0, 522, 819, 46},
       {8, 0, 803, 46}},
      {"820 wide is two columns",
       820,
       700,
       true,
       true,
       false,
       true,
       {8, 8, 317.6, 264},
       {8, 282, 317.6, 410},
       {335.6, 8, 476.4, 46},
       {0, 0, 476.4, 46}},
      {"verified, 600 high: 254 lowered to 230",
       400,
       600,
       true,
       true,
       false,
       false,
       {8, 8, 384, 264},
       {8, 282, 384, 230},
       {0, 522, 400, 46},
       {8, 0, 384, 46}},
      {"verified, 450 high: 104 raised to 140",
       400,
       450,
       true,
       true,
       false,
       false,
       {8, 8, 384, 264},
       {8, 282, 384, 140},
       {0, 432, 400, 46},
       {8, 0, 384, 46}},
      {"not verified: 230 whatever the height",
       400,
       450,
       false,
       true,
       false,
       false,
       {8, 8, 384, 264},
       {8, 282, 384, 230},
       {0, 522, 400, 46},
       {8, 0, 384, 46}},
      {"400 x 700 verified: 354 lowered to 230, sell at 522",
       400,
       700,
       true,
       true,
       false,
       false,
       {8, 8, 384, 264},
       {8, 282, 384, 230},
       {0, 522, 400, 46},
       {8, 0, 384, 46}},
      {"one column, sell open",
       400,
       700,
       true,
       false,
       true,
       false,
       {8, 8, 384, 264},
       {8, 282, 384, 46},
       {0, 338, 400, 340},
       {8, 0, 384, 330}},
      {"two columns, 700 high: 410",
       1000,
       700,
       true,
       true,
       false,
       true,
       {8, 8, 389.6, 264},
       {8, 282, 389.6, 410},
       {407.6, 8, 584.4, 46},
       {0, 0, 584.4, 46}},
      {"two columns, 600 high: 320",
       1000,
       600,
       true,
       true,
       false,
       true,
       {8, 8, 389.6, 264},
       {8, 282, 389.6, 320},
       {407.6, 8, 584.4, 46},
       {0, 0, 584.4, 46}},
      {"two columns, 611 high: 321",
       1000,
       611,
       true,
       true,
       false,
       true,
       {8, 8, 389.6, 264},
       {8, 282, 389.6, 321},
       {407.6, 8, 584.4, 46},
       {0, 0, 584.4, 46}},
      {"two columns, 610 high: 320",
       1000,
       610,
       false,
       true,
       false,
       true,
       {8, 8, 389.6, 264},
       {8, 282, 389.6, 320},
       {407.6, 8, 584.4, 46},
       {0, 0, 584.4, 46}},
      {"two columns, sell open",
       1000,
       700,
       true,
       false,
       true,
       true,
       {8, 8, 389.6, 264},
       {8, 282, 389.6, 46},
       {407.6, 8, 584.4, 340},
       {0, 0, 584.4, 330}},
  };
  // In one column the account card is 8 in from each side and 264 high, with 10 between cards, so
  // the plates card starts at 282. Open and verified, the plates card is the height less 346, kept
  // between 140 and 230, so 450 gives 104, raised to 140; unverified it is 230. In two columns the
  // left column is 0.4 × (width − 26), so 820 gives 317.6, and the right column starts 10 after
  // it. There the plates card is the height less 290, at least 320, so 600 gives 310, raised to
  // 320.
  for (const auto& c : cases) {
    const auto l = ComputeTradingLayout(c.width, c.height, c.verified, {c.myPlatesOpen, c.sellOpen});
    ASSERT_TRUE(l.has_value()) << c.what;
    EXPECT_EQ(l->twoColumns, c.twoColumns) << c.what;
    ExpectRect(l->accountCard, c.account, std::string(c.what) + ": account card");
    ExpectRect(l->myPlatesCard, c.myPlates, std::string(c.what) + ": my plates card");
    ExpectRect(l->submitSection, c.submit, std::string(c.what) + ": submit section");
    ExpectRect(l->introCard, c.intro, std::string(c.what) + ": intro card");
  }
}

TEST(TradingLayout, ControlsInsideTheCardsFollowTheirCardsWidth) {
  const struct {
    bool verified;
    double width;
  } cases[] = {{false, 394}, {true, 394}, {true, 1000}};
  for (const auto& c : cases) {
    // The spans depend only on each card's width, so one height serves every case.
    const auto l = ComputeTradingLayout(c.width, 566, c.verified, {});
    ASSERT_TRUE(l.has_value());
    const double a = l->accountCard.width();
    const std::string what = std::to_string(c.width) + (c.verified ? " verified" : " unverified");
    ExpectSpan(l->accountWide, 14, a - 28, what + ": account wide");
    // Room for the tick when verified.
    ExpectSpan(l->accountStatus, c.verified ? 52 : 14, c.verified ? a - 66 : a - 28, what + ": status label");
    // Two controls side by side share the width less three gaps of 14: at the design width (378 −
    // 42) / 2 = 168, with the right one at 168 + 28 = 196.
    const double h = (a - 42) / 2;
    ExpectSpan(l->accountLeft, 14, h, what + ": email");
    ExpectSpan(l->accountRight, h + 28, h, what + ": phone");
    // Each code-row control is a third of (width − 48), with 3 between them: 110 wide at the
    // design width, at 14, 127 and 240.
    const double code = (a - 48) / 3;
    ExpectSpan(l->codeEdit, 14, code, what + ": code");
    ExpectSpan(l->sendCode, code + 17, code, what + ": send code");
    ExpectSpan(l->verify, 2 * code + 20, code, what + ": verify");
    const double s = l->introCard.width();
    ExpectSpan(l->sellWide, 14, s - 28, what + ": sell wide");
    const double k = (s - 42) / 2;
    ExpectSpan(l->plate, 14, k, what + ": plate");
    ExpectSpan(l->price, k + 28, k, what + ": price");
    const double p = l->myPlatesCard.width();
    // The title takes 60% of the room left after three gaps of 14, and the status takes the rest.
    const double m = (p - 42) * 0.6;
    ExpectSpan(l->myPlatesTitle, 14, m, what + ": my plates title");
    ExpectSpan(l->myPlatesStatus, m + 28, p - m - 42, what + ": my plates status");
  }
  // At the design width, in round numbers.
  const auto design = ComputeTradingLayout(394, 566, false, {});
  ExpectSpan(design->accountLeft, 14, 168, "email");
  ExpectSpan(design->accountRight, 196, 168, "phone");
  ExpectSpan(design->sendCode, 127, 110, "send code");
  ExpectSpan(design->verify, 240, 110, "verify");
}

TEST(TradingLayout, ContentReachesTheLowestCardAndNothingIsLaidOutWithoutAWidth) {
  // Unverified, the sell section is hidden and does not count.
  EXPECT_EQ(ComputeTradingLayout(394, 566, false, {})->contentHeight, 520);
  // Content ends 8 below the lowest card. Unverified, that card is the plates card: 282 + 230 + 8
  // = 520. Verified at 566 high, the plates card is 220, so the sell section runs from 512 to 558,
  // and 558 + 8 = 566.
  EXPECT_EQ(ComputeTradingLayout(394, 566, true, {})->contentHeight, 566);
  EXPECT_EQ(ComputeTradingLayout(400, 700, true, {false, true})->contentHeight, 686);
  // In two columns with the sell section open, the right column is the lowest: 8 + 340 + 8 = 356.
  EXPECT_EQ(ComputeTradingLayout(1000, 700, true, {false, true})->contentHeight, 356);
  EXPECT_EQ(ComputeTradingLayout(1000, 700, true, {true, false})->contentHeight, 700);
  // A zero or negative width gives no layout at all.
  EXPECT_FALSE(ComputeTradingLayout(0, 566, true, {}).has_value());
  EXPECT_FALSE(ComputeTradingLayout(-5, 566, true, {}).has_value());
}
