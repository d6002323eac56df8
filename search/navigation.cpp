#include "search/navigation.h"

QString InitialSearchCaption() {
  return QStringLiteral("\u2315  Search");
}
QString SearchCaption() {
  return QStringLiteral("\U0001F50D Search");
}
QString BackCaption() {
  return QStringLiteral("\u2039 Back");
}

NavigationState Navigate(const NavigationState& state, NavigationEvent event) {
  switch (event) {
    case NavigationEvent::SearchTabClicked:
      if (state.view == SearchView::Details) {
        const SearchView back = state.detailsReturn;
        const bool backAgain = back == SearchView::Range || back == SearchView::Shortlist ||
                               back == SearchView::Watching || back == SearchView::WatchPlates;
        return {back, backAgain ? BackCaption() : SearchCaption()};
      }
      if (state.view == SearchView::Shortlist || state.view == SearchView::Watching) {
        return {SearchView::Form, SearchCaption()};
      }
      if (state.view == SearchView::WatchPlates) return {SearchView::Watching, BackCaption()};
      if (state.caption.compare(BackCaption(), Qt::CaseInsensitive) == 0) {
        return {SearchView::Results, SearchCaption()};
      }
      return {SearchView::Form, SearchCaption()};
    case NavigationEvent::OtherTabActivated:
    case NavigationEvent::TryAnotherWord:
      return {SearchView::Form, SearchCaption()};
    case NavigationEvent::SearchSucceeded:
      return {SearchView::Results, SearchCaption()};
    case NavigationEvent::RangeOpened:
      return {SearchView::Range, BackCaption()};
    case NavigationEvent::DetailsOpened:
      return {SearchView::Details, BackCaption(), state.view == SearchView::Details ? state.detailsReturn : state.view};
    case NavigationEvent::ShortlistOpened:
      return {SearchView::Shortlist, BackCaption()};
    case NavigationEvent::WatchingOpened:
      return {SearchView::Watching, BackCaption()};
    case NavigationEvent::WatchOpened:
      return {SearchView::WatchPlates, BackCaption()};
  }
  return state;
}
