#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QScrollArea>

#include "ui/drag_scroll.h"

class ResultRow;

// A vertical list of rows, scrolled by the wheel or by dragging with the mouse,
// without scroll bars. Rows are stacked by their own heights; between beginUpdate
// and endUpdate, adding rows lays nothing out until the end.
class PlateList : public QScrollArea {
  Q_OBJECT
 public:
  explicit PlateList(QWidget* parent, const QString& name);

  void addRow(ResultRow* row);
  void clear();
  const QList<ResultRow*>& rows() const { return rows_; }
  int count() const { return static_cast<int>(rows_.size()); }

  void beginUpdate();
  void endUpdate();

  void setAlternatingRowColors(bool on) { alternating_ = on; }

  // The row the keyboard is on (-1: none); Up and Down move it, Enter activates it.
  int highlightedRow() const { return highlighted_; }
  void setHighlightedRow(int index);

  double viewportY() const;
  void setViewportY(double y);
  double contentHeight() const { return contentHeight_; }
  double visibleHeight() const;
  // Whether the pointer dragged the list since the last press: the release that
  // ends a drag is not a click on the row under it.
  bool dragMoved() const { return drag_.moved(); }

 Q_SIGNALS:
  // Old and new scroll positions; contentSizeChanged when the change came from
  // rows being added or removed.
  void viewportPositionChanged(QPointF oldPosition, QPointF newPosition, bool contentSizeChanged);
  // Enter or Space on the highlighted row: the keyboard's tap.
  void rowActivated(ResultRow* row);
  // Alt+Enter on the highlighted row.
  void rowDetailsRequested(ResultRow* row);
  // Down, Page Down or End reached the last row: a list that pages loads more.
  void endReached();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void relayout();

  QWidget* container_;
  QList<ResultRow*> rows_;
  int updateDepth_ = 0;
  bool contentChanging_ = false;
  bool alternating_ = false;
  int highlighted_ = -1;
  double contentHeight_ = 0;
  int lastValue_ = 0;
  DragScroll drag_;
};

class QLabel;

inline QString PlainDisclaimer() {
  return QStringLiteral("Plate graphics are illustrative only. Legal number plate display rules apply.");
}

// A page of the results pager: a plate list with a disclaimer under it. Laid out
// by hand so that the list knows its width even before the page is first shown.
class ListPage : public QWidget {
  Q_OBJECT
 public:
  ListPage(const QString& name, const QString& listName, const QString& disclaimerName);
  PlateList* list() const { return list_; }
  QLabel* disclaimer() const { return disclaimer_; }
  void setDisclaimerHeight(int height);
  // A control at the right of the disclaimer's line, `width` wide.
  void setAction(QWidget* action, int width);
  void relayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  PlateList* list_;
  QLabel* disclaimer_;
  int disclaimerHeight_ = 30;
  QWidget* action_ = nullptr;
  int actionWidth_ = 0;
};
