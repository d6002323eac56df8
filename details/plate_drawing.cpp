#include "details/plate_drawing.h"

#include <QPainter>

#include "ui/colours.h"

namespace {

constexpr quint32 kFrontFill = 0xFFFFFFFF;
constexpr quint32 kRearFill = 0xFFFFD21F;
constexpr int kMaxPlateHeightPx = 58;

}  // namespace

PlateDrawing::PlateDrawing(Side side, QWidget* parent) : QWidget(parent), side_(side) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMinimumHeight(40);
  // On a phone both plates and what follows them fit above the actions; on a
  // wide window the plates do not grow past a size that reads as a plate.
  setMaximumHeight(kMaxPlateHeightPx);
}

void PlateDrawing::setRegistration(const QString& registration) {
  const QString text = registration.simplified().toUpper();
  if (text == registration_ && !lettering_.isEmpty()) return;
  registration_ = text;
  lettering_ = PlateLettering(registration_);
  scaled_ = QPainterPath();
  scaledFor_ = QSize();
  setAccessibleName(QStringLiteral("%1 plate %2")
                        .arg(side_ == Side::Front ? QStringLiteral("Front") : QStringLiteral("Rear"), registration_));
  update();
}

QRectF PlateDrawing::plateRect() const {
  // The plate keeps its proportions inside the widget, centred.
  const double scale = std::min(width() / kPlateWidthMm, height() / kPlateHeightMm);
  const QSizeF size(kPlateWidthMm * scale, kPlateHeightMm * scale);
  return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

QSize PlateDrawing::sizeHint() const {
  return {340, heightForWidth(340)};
}

int PlateDrawing::heightForWidth(int width) const {
  return qRound(width * kPlateHeightMm / kPlateWidthMm);
}

void PlateDrawing::paintEvent(QPaintEvent*) {
  const QRectF plate = plateRect();
  const double scale = plate.width() / kPlateWidthMm;
  if (scaledFor_ != size()) {
    QTransform t;
    t.translate(plate.left(), plate.top());
    t.scale(scale, scale);
    scaled_ = t.map(lettering_);
    scaledFor_ = size();
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(colours::kBlack), std::max(1.0, 2 * scale)));
  p.setBrush(QColor::fromRgba(side_ == Side::Front ? kFrontFill : kRearFill));
  p.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 6 * scale, 6 * scale);
  p.fillPath(scaled_, QColor::fromRgba(colours::kBlack));
}
