#pragma once

#include "app/tform1.h"
#include "search/search_page.h"
#include "ui/wait_overlay.h"

// Short ways to the window's state for tests: the pages' own read-only views.
inline const SearchPage& Search(TForm1& form) {
  return form.searchPage();
}
inline WaitOverlay& Overlay(TForm1& form) {
  return form.waitOverlay();
}
