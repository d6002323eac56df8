#include "ui/spinner.h"

#include <QPainter>
#include <cmath>

#include "ui/colours.h"

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_.setInterval(40);
  connect(&timer_, &QTimer::timeout, this, [this] {
    angle_ = (angle_ + 30) % 360;
    update();
  });
}

void Spinner::setSpinning(bool spinning) {
  if (spinning) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = QRectF(rect()).center();
  const double r = std::min(width(), height()) / 2.0;
  for (int i = 0; i < 12; ++i) {
    const double a = (angle_ + i * 30) * M_PI / 180.0;
    QColor col = Argb(colours::kAccentGold);
    col.setAlphaF(0.15 + 0.85 * (i / 11.0));
    p.setPen(QPen(col, std::max(2.0, r / 5), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.45, c + QPointF(std::cos(a), std::sin(a)) * r * 0.85);
  }
}
