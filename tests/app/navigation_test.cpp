/*
 * Checks the navigation and layout helpers as plain functions, with no window. Navigate turns a
 * view and caption plus one event into the next view and caption. The caption helpers must return
 * fixed strings. ComputeSearchPageLayout turns a page width and height into a scale, positions and
 * heights.
 */
#include "app/navigation.h"

#include <gtest/gtest.h>

#include "app/layout_rules.h"

TEST(Navigation, TransitionsBetweenFormResultsAndRange) {
  using E = NavigationEvent;
  using V = SearchView;
  // Each row holds a starting view and caption, one event, and the view and caption expected after
  // it.
  const struct {
    V from;
    QString caption;
    E event;
    V to;
    QString toCaption;
  } cases[] = {
      {V::Form, InitialSearchCaption(), E::SearchSucceeded, V::Results, SearchCaption()},
      {V::Results, SearchCaption(), E::RangeOpened, V::Range, BackCaption()},
      {V::Range, BackCaption(), E::SearchTabClicked, V::Results, SearchCaption()},
      {V::Results, SearchCaption(), E::SearchTabClicked, V::Form, SearchCaption()},
      {V::Results, SearchCaption(), E::TryAnotherWord, V::Form, SearchCaption()},
      {V::Range, BackCaption(), E::OtherTabActivated, V::Form, SearchCaption()},
      {V::Form, InitialSearchCaption(), E::SearchTabClicked, V::Form, SearchCaption()},
      // The caption is compared without regard to letter case.
      {V::Range, QStringLiteral("\u2039 BACK"), E::SearchTabClicked, V::Results, SearchCaption()},
  };
  for (const auto& c : cases) {
    const NavigationState next = Navigate({c.from, c.caption}, c.event);
    // The event number is streamed so a failure shows which row failed, since rows carry no name.
    EXPECT_EQ(next.view, c.to) << static_cast<int>(c.event);
    EXPECT_EQ(next.caption, c.toCaption) << static_cast<int>(c.event);
  }
}

TEST(Navigation, CaptionsAreExact) {
  EXPECT_EQ(InitialSearchCaption(), QString::fromUtf8("\xE2\x8C\x95  Search"));
  EXPECT_EQ(SearchCaption(), QString::fromUtf8("\xF0\x9F\x94\x8D Search"));
  EXPECT_EQ(BackCaption(), QString::fromUtf8("\xE2\x80\xB9 Back"));
}

TEST(Navigation, TraderPlatesReloadOnlyForAVerifiedTradingTab) {
  // By these cases, a reload needs either of the first two flags, plus the third flag and a
  // non-empty string.
  EXPECT_TRUE(ShouldReloadTraderPlates(true, false, true, QStringLiteral("t")));
  EXPECT_TRUE(ShouldReloadTraderPlates(false, true, true, QStringLiteral("t")));
  EXPECT_FALSE(ShouldReloadTraderPlates(false, false, true, QStringLiteral("t")));
  EXPECT_FALSE(ShouldReloadTraderPlates(true, true, true, QString()));
  EXPECT_FALSE(ShouldReloadTraderPlates(true, true, false, QStringLiteral("t")));
}

TEST(SearchPageLayout, ScalesFontsAndPicksTheAgeCardHeight) {
  const SearchPageLayout design = ComputeSearchPageLayout(382, 526);
  EXPECT_DOUBLE_EQ(design.scale, 1.0);
  EXPECT_DOUBLE_EQ(design.budgetWidth, 85);
  // The four x positions step by 91, which is the budget width of 85 plus 6.
  EXPECT_EQ(design.budgetX, (std::array<double, 4>{12, 103, 194, 285}));
  EXPECT_NEAR(design.accuracyWidth, 115.33, 0.01);
  EXPECT_DOUBLE_EQ(ComputeSearchPageLayout(700, 500).scale, 1.45);
  // A tolerance is used because 22 × 1.45 = 31.9 passes through StoreF and floating-point
  // rounding.
  EXPECT_NEAR(StoreF(22 * ComputeSearchPageLayout(700, 500).scale), 31.9, 1e-5);
  // A width below the design width keeps the scale at 1.0 instead of shrinking it.
  EXPECT_DOUBLE_EQ(ComputeSearchPageLayout(340, 500).scale, 1.0);
  const struct {
    double h;
    double card;
  } heights[] = {{429, 105}, {430, 155}, {519, 155}, {520, 212}};
  for (const auto& c : heights) EXPECT_EQ(ComputeSearchPageLayout(382, c.h).ageCardHeight, c.card) << c.h;
}
