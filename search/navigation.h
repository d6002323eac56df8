#pragma once

#include <QString>

// The views of the Search tab and the caption its tab shows.
enum class SearchView { Form, Results, Range, Details, Shortlist, Watching, WatchPlates };

QString InitialSearchCaption();  // "⌕  Search", shown until the first navigation
QString SearchCaption();         // "🔍 Search"
QString BackCaption();           // "‹ Back"

struct NavigationState {
  SearchView view = SearchView::Form;
  QString caption = InitialSearchCaption();
  // The view a plate's details go back to.
  SearchView detailsReturn = SearchView::Form;
};

enum class NavigationEvent {
  SearchTabClicked,   // click on the Search tab (or a change of tab onto it)
  OtherTabActivated,  // any tab change whose new tab is not Search
  SearchSucceeded,    // a reply was shown, including the no-match row
  RangeOpened,        // a group row was tapped
  TryAnotherWord,     // "Try another word" on the no-match row
  DetailsOpened,      // a plate's details, from whatever view was showing
  ShortlistOpened,    // the shortlist, from the form
  WatchingOpened,     // the watched searches, from wherever the user was
  WatchOpened,        // one watched search's plates, from the watched searches
};

// The navigation rules as one pure transition. Back (a click on the Search tab
// while it says "‹ Back") leads from a range to the results, from the shortlist
// and the watched searches to the form, from a watched search's plates to the
// watched searches, and from a plate's details to the view they were opened from.
NavigationState Navigate(const NavigationState& state, NavigationEvent event);
