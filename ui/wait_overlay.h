#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class Spinner;

// The semi-opaque panel of the wait overlay: swallows every pointer, wheel and key event.
class OverlayPanel : public QWidget {
  Q_OBJECT
 public:
  explicit OverlayPanel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};

// The blocking panel with a spinner and a caption that a feature shows while it
// waits for the service. While shown it covers the whole window and takes every
// click, touch and key, so at most one user-started request is in flight.
class WaitOverlay {
 public:
  explicit WaitOverlay(QWidget* window);

  // Shows the panel in front of everything with the spinner running.
  void show(const QString& caption);
  // Stops and hides the spinner and hides the panel; optionally the caption
  // returns to "Loading...".
  void hide(bool resetCaption);
  bool isShown() const;

  void setCaption(const QString& caption);
  QString caption() const;
  // Puts back a caption the panel had before, without announcing it.
  void restoreCaption(const QString& caption);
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
  OverlayPanel* waitBox;
  Spinner* waitWheel;
  QLabel* Label3;
};

inline QString LoadingCaption() {
  return QStringLiteral("Loading...");
}
