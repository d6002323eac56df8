#include "ui/drag_scroll.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>
#include <cmath>

DragScroll::DragScroll(std::function<double()> position, MoveTo moveTo, QWidget* cursorOwner)
    : position_(std::move(position)), moveTo_(std::move(moveTo)), cursorOwner_(cursorOwner) {}

DragScroll::DragScroll(QScrollBar* bar)
    : DragScroll([bar] { return static_cast<double>(bar->value()); },
                 [bar](double from, double dy) { bar->setValue(static_cast<int>(std::lround(from - dy))); }) {}

bool DragScroll::handle(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton) return false;
      armed_ = true;
      dragging_ = false;
      moved_ = false;
      start_ = me->globalPosition();
      startPosition_ = position_();
      return true;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (!armed_ || !(me->buttons() & Qt::LeftButton)) return false;
      const double dy = me->globalPosition().y() - start_.y();
      if (!dragging_ && std::abs(dy) >= QApplication::startDragDistance()) {
        dragging_ = true;
        moved_ = true;
        if (cursorOwner_) cursorOwner_->setCursor(Qt::ClosedHandCursor);
      }
      if (dragging_) moveTo_(startPosition_, dy);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (dragging_ && cursorOwner_) cursorOwner_->unsetCursor();
      armed_ = false;
      dragging_ = false;
      return false;
    default:
      return false;
  }
}
