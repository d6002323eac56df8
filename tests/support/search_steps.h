#pragma once

// The Search tab worked as a user works it: rows of a list clicked where they
// show, plate rows pressed and released, lists turned with the mouse wheel,
// and the tab's controls found by their names.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "tests/support/form_fixture.h"

// A click on row `row` of a list whose rows are widgets of their own (the saved
// searches): the list is scrolled to show the row, and the click goes to the
// widget that lies under the middle of the row, or at `offset` from its top
// left, as the pointer's would.
inline void ClickRowWidget(QListWidget* list, int row, QPoint offset = {}) {
  ASSERT_NE(list, nullptr);
  QListWidgetItem* item = list->item(row);
  ASSERT_NE(item, nullptr) << "no row " << row;
  list->scrollToItem(item);
  const QRect r = list->visualItemRect(item);
  const QPoint at = offset.isNull() ? r.center() : r.topLeft() + offset;
  QWidget* viewport = list->viewport();
  QWidget* hit = viewport->childAt(at);
  QWidget* target = hit ? hit : viewport;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(viewport, at));
}

// A press of the primary button on `w` at `from`, the pointer moved to `to`
// with the button held, and the release there. Positions may fall between
// pixels, as a touch screen or a scaled display reports them.
inline void PressMoveRelease(QWidget* w, QPointF from, QPointF to) {
  ASSERT_NE(w, nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  if (to != from) {
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// One turn of the mouse wheel (in eighths of a degree; positive turns away from
// the user, up the list) with the pointer over the middle of `area`. The turn
// goes to what lies on top there: a wait overlay over the list takes it.
inline void TurnWheel(QAbstractScrollArea* area, int angleDeltaY) {
  ASSERT_NE(area, nullptr);
  QWidget* viewport = area->viewport();
  QWidget* window = viewport->window();
  const QPoint local = viewport->rect().center();
  const QPoint inWindow = viewport->mapTo(window, local);
  QWidget* top = window->childAt(inWindow);
  QWidget* target = !top ? window : (top == viewport || viewport->isAncestorOf(top)) ? viewport : top;
  QWheelEvent wheel(QPointF(target->mapFrom(window, inWindow)), QPointF(viewport->mapToGlobal(local)), QPoint(),
                    QPoint(0, angleDeltaY), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &wheel);
}

// Pixels one eighth of a degree of the wheel scrolls `area` by.
inline double WheelPixelsPerUnit(QAbstractScrollArea* area) {
  return QApplication::wheelScrollLines() * area->verticalScrollBar()->singleStep() / 120.0;
}

// Turns the wheel over `area` until it has scrolled `pixels` (down the list when
// positive) or moves no further; returns how far it moved.
inline int WheelBy(QAbstractScrollArea* area, int pixels) {
  if (!area) {
    ADD_FAILURE() << "no list";
    return 0;
  }
  QScrollBar* bar = area->verticalScrollBar();
  const int start = bar->value();
  const double perUnit = WheelPixelsPerUnit(area);
  // Each turn is at most what is left, so the list never goes past the mark.
  for (int still = 0; still < 4;) {
    const int left = pixels - (bar->value() - start);
    if (left == 0) break;
    const int units = std::clamp(static_cast<int>(std::abs(left) / perUnit), 1, 120);
    const int before = bar->value();
    TurnWheel(area, left > 0 ? -units : units);
    still = bar->value() == before ? still + 1 : 0;
  }
  return bar->value() - start;
}

// Turns the wheel until the list shows its end (or its top).
inline void WheelToEnd(QAbstractScrollArea* area) {
  WheelBy(area, 1 << 20);
}
inline void WheelToTop(QAbstractScrollArea* area) {
  WheelBy(area, -(1 << 20));
}

// A single small turn that scrolls `area` by `pixels` at once (down when
// positive); returns how far it moved. A slight turn the other way first, too
// small to scroll, leaves the bar nothing over from earlier turns.
inline int WheelJump(QAbstractScrollArea* area, int pixels) {
  if (!area || pixels == 0) {
    ADD_FAILURE() << "no list or no distance";
    return 0;
  }
  const double perUnit = WheelPixelsPerUnit(area);
  const int units = static_cast<int>(std::ceil(std::abs(pixels) / perUnit));
  const int down = pixels > 0 ? -1 : 1;  // the sign of a turn down the list
  TurnWheel(area, -down);
  const int start = area->verticalScrollBar()->value();
  TurnWheel(area, down * units);
  return area->verticalScrollBar()->value() - start;
}

// The window's Search tab and what shows on it, found by the controls' names.
class SearchSteps : public FormTest {
 protected:
  QLineEdit* WordField() { return Find<QLineEdit>("searchword"); }
  QListWidget* Ages() { return Find<QListWidget>("ageList"); }
  QStackedWidget* ResultPages() { return Find<QStackedWidget>("searchResults"); }
  PlateList* ResultList() { return Find<PlateList>("ListBox1"); }
  PlateList* RangeList() { return Find<PlateList>("rangeList"); }
  QLabel* ResultDisclaimer() { return Find<QLabel>("SearchResultsDisclaimer"); }
  QTimer* StatusTimer() { return Find<QTimer>("SearchStatusTimer"); }
  QWidget* HistoryPanel() { return Find("SearchHistoryPopup"); }
  QListWidget* HistoryList() { return Find<QListWidget>("SearchHistoryList"); }
  // The row of saved search `row` in the pop-up.
  QWidget* HistoryRow(int row) {
    QListWidget* list = HistoryList();
    return list && list->item(row) ? list->itemWidget(list->item(row)) : nullptr;
  }
  QString SearchTabCaption() {
    auto* tabs = Find<QTabWidget>("mainTabWindow");
    return tabs ? tabs->tabText(static_cast<int>(MainTab::Search)) : QString();
  }
  SearchView View() { return Search(*form).searchView(); }
  const TSearchCriteria& Criteria() { return Search(*form).searchCriteria(); }

  void PressSearch() { Click(Find("SearchButtonCard")); }
  // A click on the Search tab's caption: one step back, range to results to form.
  void ClickSearchTab() { ChooseTab(form.get(), MainTab::Search); }

  // True once no exchange holds the window.
  bool WaitUntilIdle(int timeoutMs = 10000) {
    return WaitFor([&] { return !Overlay(*form).isShown(); }, timeoutMs);
  }
  // True once a search has shown its rows and the window is free again.
  bool WaitForResults() {
    return WaitFor([&] { return View() == SearchView::Results && !Overlay(*form).isShown(); });
  }

  // A window whose service refuses every connection, shown and through its
  // start-up load (which said "No internet connection" once; that message is
  // cleared).
  void StartOffline() {
    form = std::make_unique<TForm1>(platform.make(refused.url()));
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
    platform.messages.clear();
  }
};
