#pragma once

#include <QString>

// The three views of the Search tab and the caption its tab shows.
enum class SearchView { Form, Results, Range };

QString InitialSearchCaption();  // "⌕  Search", shown until the first navigation
QString SearchCaption();         // "🔍 Search"
QString BackCaption();           // "‹ Back"

struct NavigationState {
  SearchView view = SearchView::Form;
  QString caption = InitialSearchCaption();
};

enum class NavigationEvent {
  SearchTabClicked,   // click on the Search tab (or a change of tab onto it)
  OtherTabActivated,  // any tab change whose new tab is not Search
  SearchSucceeded,    // a reply was shown, including the no-match row
  RangeOpened,        // a group row was tapped
  TryAnotherWord,     // "Try another word" on the no-match row
};

// The navigation rules as one pure transition.
NavigationState Navigate(const NavigationState& state, NavigationEvent event);
