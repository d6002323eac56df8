#pragma once

#include <QLabel>

// A one-line plain-text label that, when its text is wider than the label, shows
// the beginning of it with "…" at the end, whatever its alignment; the whole text
// stays the label's text (and so what a screen reader says) and shows as a tool
// tip on hover. A primary click on it is reported as `clicked`, for a label that
// lies over something clickable.
class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // The text as it is drawn at the label's current width.
  QString shownText() const;

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};
