#include "search/navigation.h"

#include <gtest/gtest.h>

namespace {
// The Search tab's captions as the user reads them.
const QString kInitial = QString::fromUtf8("\xE2\x8C\x95  Search");
const QString kSearch = QString::fromUtf8("\xF0\x9F\x94\x8D Search");
const QString kBack = QString::fromUtf8("\xE2\x80\xB9 Back");
}  // namespace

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
      {V::Form, InitialSearchCaption(), E::SearchSucceeded, V::Results, kSearch},
      {V::Results, kSearch, E::RangeOpened, V::Range, kBack},
      {V::Range, kBack, E::SearchTabClicked, V::Results, kSearch},
      {V::Results, kSearch, E::SearchTabClicked, V::Form, kSearch},
      {V::Results, kSearch, E::TryAnotherWord, V::Form, kSearch},
      {V::Range, kBack, E::OtherTabActivated, V::Form, kSearch},
      {V::Form, InitialSearchCaption(), E::SearchTabClicked, V::Form, kSearch},
      // The caption is compared without regard to letter case.
      {V::Range, QStringLiteral("\u2039 BACK"), E::SearchTabClicked, V::Results, kSearch},
  };
  EXPECT_EQ(InitialSearchCaption(), kInitial);
  for (const auto& c : cases) {
    const NavigationState next = Navigate({c.from, c.caption}, c.event);
    EXPECT_EQ(next.view, c.to) << static_cast<int>(c.event);
    EXPECT_EQ(next.caption, c.toCaption) << static_cast<int>(c.event);
  }
}
