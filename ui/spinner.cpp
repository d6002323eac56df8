#include "ui/spinner.h"

#include <QPainter>
#include <array>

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

namespace {

// The twelve spokes' directions, every 30 degrees from 3 o'clock, clockwise on
// screen: the wheel only ever turns by whole spokes, so no angle is worked out
// while it spins.
constexpr double kHalfRootThree = 0.86602540378443864676;
constexpr std::array<QPointF, 12> kSpokes{{{1, 0},
                                           {kHalfRootThree, 0.5},
                                           {0.5, kHalfRootThree},
                                           {0, 1},
                                           {-0.5, kHalfRootThree},
                                           {-kHalfRootThree, 0.5},
                                           {-1, 0},
                                           {-kHalfRootThree, -0.5},
                                           {-0.5, -kHalfRootThree},
                                           {0, -1},
                                           {0.5, -kHalfRootThree},
                                           {kHalfRootThree, -0.5}}};

}  // namespace

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = QRectF(rect()).center();
  const double r = std::min(width(), height()) / 2.0;
  for (int i = 0; i < 12; ++i) {
    const QPointF spoke = kSpokes[static_cast<std::size_t>((angle_ / 30 + i) % 12)];
    QColor col = Argb(colours::kAccentGold);
    col.setAlphaF(0.15 + 0.85 * (i / 11.0));
    p.setPen(QPen(col, std::max(2.0, r / 5), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + spoke * r * 0.45, c + spoke * r * 0.85);
  }
}
