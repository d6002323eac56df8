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
  }
  return state;
}
