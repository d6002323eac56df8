#include "trading/trading_sections.h"

#include <gtest/gtest.h>

TEST(TradingSections, OpeningOneClosesTheOtherAndTheyNeverStandOpenTogether) {
  enum Event { MyPlates, Sell, Edit, Unverified };
  const struct {
    const char* what;
    TradingSections start;
    Event event;
    bool verified;
    TradingSections end;
    bool loads;  // "My plates" was opened
  } cases[] = {
      {"at creation My plates is open", {}, MyPlates, true, {false, false}, false},
      {"opening My plates closes Sell", {false, true}, MyPlates, true, {true, false}, true},
      {"opening My plates while unverified", {false, false}, MyPlates, false, {true, false}, true},
      {"opening Sell closes My plates", {true, false}, Sell, true, {false, true}, false},
      {"closing Sell leaves My plates closed", {false, true}, Sell, true, {false, false}, false},
      {"Sell while unverified does nothing", {true, false}, Sell, false, {true, false}, false},
      {"Edit opens Sell", {true, false}, Edit, true, {false, true}, false},
      {"unverified closes Sell", {false, true}, Unverified, false, {false, false}, false},
  };
  for (const auto& c : cases) {
    TradingSections s = c.start;
    bool opened = false;
    switch (c.event) {
      case MyPlates:
        opened = ToggleMyPlates(s);
        break;
      case Sell:
        ToggleSell(s, c.verified);
        break;
      case Edit:
        OpenSellForEditing(s);
        break;
      case Unverified:
        CloseSellWhenUnverified(s);
        break;
    }
    EXPECT_EQ(s.FTradingMyPlatesExpanded, c.end.FTradingMyPlatesExpanded) << c.what;
    EXPECT_EQ(s.FTradingSubmitExpanded, c.end.FTradingSubmitExpanded) << c.what;
    EXPECT_EQ(opened, c.loads) << c.what;
  }
}

TEST(TradingSections, AnySequenceOfClicksKeepsOneSectionAtMostOpen) {
  TradingSections s;
  for (int i = 0; i < 64; ++i) {
    // Clicks on the two titles and "Edit" in a fixed, irregular order.
    switch ((i * 7 + i / 3) % 3) {
      case 0:
        ToggleMyPlates(s);
        break;
      case 1:
        ToggleSell(s, true);
        break;
      default:
        OpenSellForEditing(s);
        break;
    }
    ASSERT_FALSE(s.FTradingMyPlatesExpanded && s.FTradingSubmitExpanded) << i;
  }
}

TEST(TradingSections, TitlesShowAnOpenOrClosedArrow) {
  EXPECT_EQ(MyPlatesTitleText(true), QStringLiteral("\u25BC My plates"));
  EXPECT_EQ(MyPlatesTitleText(false), QStringLiteral("\u25B6 My plates"));
  EXPECT_EQ(SellTitleText(true), QStringLiteral("\u25BC Sell your registration"));
  EXPECT_EQ(SellTitleText(false), QStringLiteral("\u25B6 Sell your registration"));
}
