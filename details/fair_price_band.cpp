#include "details/fair_price_band.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/colours.h"
#include "ui/style.h"

namespace {
constexpr int kHeight = 34;
constexpr double kTrackY = 18;  // the line's middle
constexpr double kInset = 8;    // the scale's ends stay clear of the edges
}  // namespace

FairPriceBand::FairPriceBand(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PlateDetailsFairPriceBand"));
  setAccessibleName(QStringLiteral("Price against the valuation"));
  setMinimumHeight(kHeight);
  setMaximumHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FairPriceBand::setFairPrice(const FairPrice& fair) {
  fair_ = fair;
  setAccessibleDescription(fair.sentence);
  setToolTip(fair.sentence);
  update();
}

QSize FairPriceBand::sizeHint() const {
  return {300, kHeight};
}

void FairPriceBand::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double width = std::max(1.0, this->width() - 2 * kInset);
  const auto x = [&](double at) { return kInset + at * width; };
  // The whole scale, faint; the valuation's band over it; its typical price a tick.
  p.setPen(Qt::NoPen);
  p.setBrush(Argb(colours::kRaisedBorder));
  p.drawRoundedRect(QRectF(kInset, kTrackY - 2, width, 4), 2, 2);
  p.setBrush(Argb(colours::kTextGreen));
  p.drawRoundedRect(QRectF(x(fair_.scale.low), kTrackY - 5, x(fair_.scale.high) - x(fair_.scale.low), 10), 4, 4);
  p.setPen(QPen(Argb(colours::kTextBright), 2));
  p.drawLine(QPointF(x(fair_.scale.typical), kTrackY - 8), QPointF(x(fair_.scale.typical), kTrackY + 8));
  // The price: a gold marker pointing down at its place.
  const double px = x(fair_.scale.price);
  QPainterPath marker;
  marker.moveTo(px - 7, 2);
  marker.lineTo(px + 7, 2);
  marker.lineTo(px, 13);
  marker.closeSubpath();
  p.setPen(QPen(Argb(colours::kPlateEdge), 1));
  p.setBrush(Argb(colours::kPlateGold));
  p.drawPath(marker);
  p.setPen(QPen(Argb(colours::kPlateGold), 2));
  p.drawLine(QPointF(px, 12), QPointF(px, kTrackY + 10));
}
