#pragma once

// Working the Dictionary tab's two lists with the mouse: the category tree and
// the list of words or plates beside it.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "tests/support/controls.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"

// A click with `button` on an item of a tree, at the middle of its row as the
// tree shows it. The item must be on screen: the tree has no scroll bars.
inline void ClickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton) {
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(item, nullptr);
  const QRect rect = tree->visualItemRect(item);
  ASSERT_FALSE(rect.isEmpty()) << "\"" << item->text(0).toStdString() << "\" is not shown";
  ASSERT_TRUE(tree->viewport()->rect().contains(rect.center()))
      << "\"" << item->text(0).toStdString() << "\" is outside the tree's view";
  QTest::mouseClick(tree->viewport(), button, {}, rect.center());
}

// A click on a row of a plate list, where the list shows it.
inline void ClickListRow(PlateList* list, ResultRow* row) {
  ASSERT_NE(list, nullptr);
  ASSERT_NE(row, nullptr);
  const QRect shown(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
  ASSERT_TRUE(list->viewport()->rect().contains(shown.center())) << "the row is outside the list's view";
  ClickOn(row);
}
