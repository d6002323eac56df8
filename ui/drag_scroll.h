#pragma once

#include <QPointF>

class QEvent;
class QScrollBar;

// Scrolling by dragging with the primary button, for scroll areas that show no
// scroll bars: fed the mouse events of the widgets a drag may start on, it moves
// the vertical scroll bar with the pointer once the pointer has travelled the
// platform's drag distance.
class DragScroll {
 public:
  explicit DragScroll(QScrollBar* bar) : bar_(bar) {}

  // Follows one event; true for the press that arms a drag and for every move
  // of it (the caller may keep those from going further).
  bool handle(QEvent* event);
  // Whether the pointer dragged since the last press: the release that ends a
  // drag is not a click.
  bool moved() const { return moved_; }

 private:
  QScrollBar* bar_;
  bool armed_ = false;
  bool dragging_ = false;
  bool moved_ = false;
  QPointF start_;
  QPointF last_;
};
