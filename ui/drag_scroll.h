#pragma once

#include <QPointF>
#include <QPointer>
#include <functional>

class QEvent;
class QScrollBar;
class QWidget;

// Scrolling by dragging with the primary button, for views that show no scroll
// bars (the plate lists, the trading panel, the valuation's content): fed the
// mouse events of the widgets a drag may start on, it moves the content with
// the pointer once the pointer has travelled the platform's drag distance
// vertically, so a press that stays put is still a click.
class DragScroll {
 public:
  // `position` tells where the content stands; `moveTo(from, dy)` puts it where
  // a drag of `dy` pixels down takes it from where it stood at the press. While
  // a drag goes on, `cursorOwner` (if any) shows a closed hand.
  using MoveTo = std::function<void(double from, double dy)>;
  DragScroll(std::function<double()> position, MoveTo moveTo, QWidget* cursorOwner = nullptr);
  // Drags the value of a vertical scroll bar.
  explicit DragScroll(QScrollBar* bar);

  // Follows one event; true for the press that arms a drag and for every move
  // of it (the caller may keep those from going further).
  bool handle(QEvent* event);
  // Whether the pointer dragged since the last press: the release that ends a
  // drag is not a click.
  bool moved() const { return moved_; }

 private:
  std::function<double()> position_;
  MoveTo moveTo_;
  QPointer<QWidget> cursorOwner_;
  bool armed_ = false;
  bool dragging_ = false;
  bool moved_ = false;
  QPointF start_;
  double startPosition_ = 0;
};
