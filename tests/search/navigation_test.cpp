#include "search/navigation.h"

#include <gtest/gtest.h>

TEST(Navigation, TransitionsBetweenFormResultsAndRange) {
  using E = NavigationEvent;
  using V = SearchView;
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
    EXPECT_EQ(next.view, c.to) << static_cast<int>(c.event);
    EXPECT_EQ(next.caption, c.toCaption) << static_cast<int>(c.event);
  }
}

TEST(Navigation, CaptionsAreExact) {
  EXPECT_EQ(InitialSearchCaption(), QString::fromUtf8("\xE2\x8C\x95  Search"));
  EXPECT_EQ(SearchCaption(), QString::fromUtf8("\xF0\x9F\x94\x8D Search"));
  EXPECT_EQ(BackCaption(), QString::fromUtf8("\xE2\x80\xB9 Back"));
}
