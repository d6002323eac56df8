#pragma once

#include <QTimer>
#include <QWidget>

// The spinning activity indicator; it only animates (and only ticks) while spinning.
class Spinner : public QWidget {
  Q_OBJECT
 public:
  explicit Spinner(QWidget* parent);
  void setSpinning(bool spinning);
  bool isSpinning() const { return timer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer timer_;
  int angle_ = 0;
};
