#pragma once

// Input the Valuation tab takes besides clicks and typing: text pasted into an
// entry, the wheel turned over a part of the page, and the pointer pressed,
// moved and released at points of the screen.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "tests/support/controls.h"

// Clicks into an entry, selects what it holds and pastes `text` over it: the
// way a tab or a line break gets into an entry, which typing cannot do.
inline void PasteInto(QLineEdit* field, const QString& text) {
  ASSERT_NE(field, nullptr);
  QGuiApplication::clipboard()->setText(text);
  ClickOn(field);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// A wheel turned over the middle of `w`, delivered as the window system does:
// to `w`, then to its parents while none takes it.
inline void TurnWheel(QWidget* w, int angleY) {
  ASSERT_NE(w, nullptr);
  const QPointF centre = QRectF(w->rect()).center();
  QWheelEvent e(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  // A posted or sent event counts as the program's own, which Qt hands to `w` alone.
  QSpontaneKeyEvent::setSpontaneous(&e);
  qApp->notify(w, &e);
}

// The primary button pressed, moved and released with the pointer at a point of
// the screen, over `w`: the widget that took the press gets the moves and the
// release, even where the content under the pointer has moved since.
// (QTest takes the point (0, 0) of a widget for its middle, so none is used.)
inline void PressAt(QWidget* w, QPoint global) {
  ASSERT_NE(w, nullptr);
  const QPoint at = w->mapFromGlobal(global);
  ASSERT_FALSE(at.isNull());
  QTest::mousePress(w, Qt::LeftButton, {}, at);
}
inline void MoveTo(QWidget* w, QPoint global) {
  ASSERT_NE(w, nullptr);
  const QPoint at = w->mapFromGlobal(global);
  ASSERT_FALSE(at.isNull());
  QTest::mouseMove(w, at);
}
inline void ReleaseAt(QWidget* w, QPoint global) {
  ASSERT_NE(w, nullptr);
  const QPoint at = w->mapFromGlobal(global);
  ASSERT_FALSE(at.isNull());
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Two fingers on a touch screen side by side over `over`, moving up or down
// together: the pan a widget grabs. Touches are delivered through `window`'s
// area (a widget that stays put while the content under the fingers moves).
// While the fingers exist, touches nobody accepts are not also turned into
// mouse events, so only the gesture acts.
class TouchPan {
 public:
  TouchPan(QWidget* window, QWidget* over)
      : window_(window),
        over_(over),
        synthesised_(QCoreApplication::testAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents)) {
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false);
  }
  ~TouchPan() {
    if (down_) release();
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, synthesised_);
  }
  TouchPan(const TouchPan&) = delete;
  TouchPan& operator=(const TouchPan&) = delete;

  // Both fingers down, 20 pixels into `over`, 60 apart.
  void press() {
    ASSERT_NE(window_, nullptr);
    ASSERT_NE(over_, nullptr);
    first_ = window_->mapFromGlobal(over_->mapToGlobal(QPoint(20, 5)));
    second_ = first_ + QPoint(60, 0);
    QTest::touchEvent(window_, Device()).press(0, first_, window_).press(1, second_, window_);
    down_ = true;
    last_ = 0;
    QCoreApplication::processEvents();
  }
  // Both fingers `dy` pixels below where they were put down.
  void moveBy(int dy) {
    QTest::touchEvent(window_, Device())
        .move(0, first_ + QPoint(0, dy), window_)
        .move(1, second_ + QPoint(0, dy), window_);
    last_ = dy;
    QCoreApplication::processEvents();
  }
  void release() {
    QTest::touchEvent(window_, Device())
        .release(0, first_ + QPoint(0, last_), window_)
        .release(1, second_ + QPoint(0, last_), window_);
    down_ = false;
    QCoreApplication::processEvents();
  }

 private:
  static QPointingDevice* Device() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
  }

  QWidget* window_;
  QWidget* over_;
  bool synthesised_;
  bool down_ = false;
  QPoint first_, second_;
  int last_ = 0;
};
