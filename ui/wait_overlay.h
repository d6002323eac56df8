#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

#include "service/exchange.h"

class QLabel;
class RoundedCard;
class Spinner;
class WaitOverlay;

// The semi-opaque panel of the wait overlay: swallows every pointer, wheel and
// key event, except Esc, which stops the wait when it can be stopped.
class OverlayPanel : public QWidget {
  Q_OBJECT
 public:
  OverlayPanel(QWidget* parent, WaitOverlay& overlay);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  WaitOverlay& overlay_;
};

// The blocking panel with a spinner and a caption that the window shows while it
// waits for the service. While shown it covers the whole window and takes every
// click, touch and key, so the user starts nothing else meanwhile; the one way
// out is Cancel (or Esc), offered while everything waited for can be stopped.
//
// Whatever waits takes a share of the overlay and gives it back when done: the
// panel shows with the first share and hides with the last, so overlapping waits
// keep it up until both have ended.
class WaitOverlay {
 public:
  explicit WaitOverlay(QWidget* window);

  // Takes a share: shows the panel (or keeps it up) with `caption` placed as
  // asked. `cancel` stops what waits (it must give its share back); without one
  // the wait cannot be stopped and no Cancel is offered while it lasts.
  int acquire(const QString& caption, OverlayPlacement placement = OverlayPlacement::Centred,
              std::function<void()> cancel = {});
  // How a share is given back: Done after a reply, with the caption back to
  // "Loading..." or left as it is; AsBefore when the wait came to nothing (a
  // failed probe, a cancel): the caption and the keyboard focus return to what
  // they were before the panel was shown.
  enum class Release { ResetCaption, KeepCaption, AsBefore };
  void release(int share, Release how);

  bool isShown() const;
  int shares() const { return static_cast<int>(shares_.size()); }
  // Shown, and every share can be stopped: Cancel is offered.
  bool isCancellable() const;
  // Cancel or Esc: stops every share, when all can be stopped.
  void cancel();

  void setCaption(const QString& caption);
  QString caption() const;
  bool isSpinning() const;
  // Brings the panel above every page.
  void raise();

  // The search places a wrapping caption 52 high under a spinner raised by 28.
  void placeForSearch();
  // Lists and pages place a 120-wide caption under a spinner raised by 18.
  void placeCentred();
  // As placeCentred, the caption as wide as the window less 16 on each side.
  void placeWide();

  // Keeps the panel covering the window.
  void cover(const QRect& rect);

 private:
  void place(OverlayPlacement placement);
  void placeCancel();
  void showCancelIfAny();

  OverlayPanel* waitBox;
  Spinner* waitWheel;
  QLabel* Label3;
  RoundedCard* WaitCancelCard;
  std::map<int, std::function<void()>> shares_;
  int nextShare_ = 1;
  // What the window looked like before the first share.
  QString captionBefore_;
  QPointer<QWidget> focusBefore_;
};

inline QString LoadingCaption() {
  return QStringLiteral("Loading...");
}
