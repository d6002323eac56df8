#pragma once

// Finding and working the window's controls as a user does: by their names,
// with the mouse and the keyboard. Tests reach no widget through a page's
// members; they find it here and drive it with QTest's input events, so a
// handler bound to the wrong signal fails its test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include "ui/page_host.h"

// Every object under `root` (itself included) whose object name, or for a
// widget whose accessible name, is `name`.
template <typename T = QWidget>
QList<T*> ControlsNamed(const QObject* root, const QString& name) {
  QList<T*> found;
  if (!root) return found;
  auto matches = [&name](const QObject* o) {
    if (o->objectName() == name) return true;
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && w->accessibleName() == name;
  };
  if (auto* self = qobject_cast<T*>(const_cast<QObject*>(root)); self && matches(root)) found.append(self);
  for (T* child : root->findChildren<T*>()) {
    if (matches(child)) found.append(child);
  }
  return found;
}

// The one control named `name` under `root`; the test fails (and null comes
// back) when there is none or more than one.
template <typename T = QWidget>
T* Control(const QObject* root, const QString& name) {
  const QList<T*> found = ControlsNamed<T>(root, name);
  if (found.size() != 1) {
    ADD_FAILURE() << found.size() << " controls named \"" << name.toStdString() << "\"";
    return nullptr;
  }
  return found.first();
}
template <typename T = QWidget>
T* Control(const QObject* root, const char* name) {
  return Control<T>(root, QLatin1String(name));
}

// A press and release of the primary button, in the middle of `w` or at `at`.
inline void ClickOn(QWidget* w, QPoint at = {}) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

// A click with `button` in the middle of row `row` of a list, which is first
// scrolled to show it.
inline void ClickOnRow(QListWidget* list, int row, Qt::MouseButton button = Qt::LeftButton) {
  ASSERT_NE(list, nullptr);
  QListWidgetItem* item = list->item(row);
  ASSERT_NE(item, nullptr) << "no row " << row;
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(item).center());
}

// Clicks into a field, selects what it holds and types `text` over it.
inline void TypeInto(QWidget* field, const QString& text) {
  ASSERT_NE(field, nullptr);
  ClickOn(field);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Delete);
  } else {
    QTest::keyClicks(field, text);
  }
}

// A click on a tab of the window's tab strip.
inline void ChooseTab(QWidget* window, MainTab tab) {
  auto* tabs = Control<QTabWidget>(window, "mainTabWindow");
  ASSERT_NE(tabs, nullptr);
  QTabBar* bar = tabs->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(tab)).center());
}

// The index of the window's current tab.
inline int CurrentTab(QWidget* window) {
  auto* tabs = Control<QTabWidget>(window, "mainTabWindow");
  return tabs ? tabs->currentIndex() : -1;
}
