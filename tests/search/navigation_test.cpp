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

TEST(DetailsNavigation, BackLeadsToWhereTheDetailsWereOpened) {
  const struct {
    SearchView from;
    SearchView back;
    bool backCaption;
  } cases[] = {
      {SearchView::Results, SearchView::Results, false},
      {SearchView::Range, SearchView::Range, true},
      {SearchView::Shortlist, SearchView::Shortlist, true},
      {SearchView::Form, SearchView::Form, false},
  };
  for (const auto& c : cases) {
    NavigationState state{c.from, SearchCaption()};
    state = Navigate(state, NavigationEvent::DetailsOpened);
    EXPECT_EQ(state.view, SearchView::Details);
    EXPECT_EQ(state.caption, BackCaption());
    // Details of another plate from the details themselves keep the way back.
    state = Navigate(state, NavigationEvent::DetailsOpened);
    state = Navigate(state, NavigationEvent::SearchTabClicked);
    EXPECT_EQ(state.view, c.back) << static_cast<int>(c.from);
    EXPECT_EQ(state.caption == BackCaption(), c.backCaption) << static_cast<int>(c.from);
  }
  NavigationState shortlist = Navigate({}, NavigationEvent::ShortlistOpened);
  EXPECT_EQ(shortlist.caption, BackCaption());
  EXPECT_EQ(Navigate(shortlist, NavigationEvent::SearchTabClicked).view, SearchView::Form);
}
