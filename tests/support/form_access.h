#pragma once

#include <QTabWidget>

#include "app/tform1.h"
#include "ranges/range_view.h"
#include "search/history_popup.h"
#include "search/search_form.h"
#include "search/search_page.h"

// Short ways into the window's pages for tests.
inline SearchPage& Search(TForm1& form) {
  return *form.searchPage();
}
inline SearchForm& Criteria(TForm1& form) {
  return form.searchPage()->form();
}
inline HistoryPopup& History(TForm1& form) {
  return form.searchPage()->history();
}
inline RangeView& Range(TForm1& form) {
  return form.searchPage()->range();
}
inline WaitOverlay& Overlay(TForm1& form) {
  return form.waitOverlay();
}
