#include "ui/drag_scroll.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

bool DragScroll::handle(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton) return false;
      armed_ = true;
      dragging_ = false;
      moved_ = false;
      start_ = last_ = me->globalPosition();
      return true;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (!armed_ || !(me->buttons() & Qt::LeftButton)) return false;
      const QPointF pos = me->globalPosition();
      if (!dragging_ && std::abs(pos.y() - start_.y()) >= QApplication::startDragDistance()) {
        dragging_ = true;
        moved_ = true;
      }
      if (dragging_) {
        bar_->setValue(bar_->value() - static_cast<int>(std::lround(pos.y() - last_.y())));
        last_ = pos;
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      armed_ = false;
      dragging_ = false;
      return false;
    default:
      return false;
  }
}
