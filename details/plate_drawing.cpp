#include "details/plate_drawing.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/colours.h"
#include "ui/plate_row.h"

namespace {

constexpr quint32 kFrontFill = 0xFFFFFFFF;
constexpr quint32 kRearFill = 0xFFFFD21F;
constexpr int kMaxPlateHeightPx = 58;

bool IsNarrow(QChar c) {
  return c == QLatin1Char('1') || c == QLatin1Char('I');
}

}  // namespace

std::vector<QRectF> PlateCharacterBoxes(const QString& registration) {
  const QString text = registration.simplified().toUpper();
  // Laid out from the left edge first, then the whole line is centred.
  std::vector<QRectF> boxes;
  double x = 0;
  const double top = (kPlateHeightMm - kCharHeightMm) / 2;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char(' ')) {
      x += kGroupGapMm;
      continue;
    }
    if (i > 0 && text.at(i - 1) != QLatin1Char(' ')) x += kCharGapMm;
    const double w = IsNarrow(c) ? kNarrowCharWidthMm : kCharWidthMm;
    boxes.emplace_back(x, top, w, kCharHeightMm);
    x += w;
  }
  const double shift = (kPlateWidthMm - x) / 2;
  for (QRectF& box : boxes) box.translate(shift, 0);
  return boxes;
}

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
  registration_ = registration.simplified().toUpper();
  setAccessibleName(QStringLiteral("%1 plate %2")
                        .arg(side_ == Side::Front ? QStringLiteral("Front") : QStringLiteral("Rear"), registration_));
  update();
}

QSize PlateDrawing::sizeHint() const {
  return {340, heightForWidth(340)};
}

int PlateDrawing::heightForWidth(int width) const {
  return qRound(width * kPlateHeightMm / kPlateWidthMm);
}

void PlateDrawing::paintEvent(QPaintEvent*) {
  EnsurePlateFace();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The plate keeps its proportions inside the widget, centred.
  const double scale = std::min(width() / kPlateWidthMm, height() / kPlateHeightMm);
  const QSizeF size(kPlateWidthMm * scale, kPlateHeightMm * scale);
  const QPointF origin((width() - size.width()) / 2, (height() - size.height()) / 2);
  const QRectF plate(origin, size);
  p.setPen(QPen(QColor::fromRgba(colours::kBlack), std::max(1.0, 2 * scale)));
  p.setBrush(QColor::fromRgba(side_ == Side::Front ? kFrontFill : kRearFill));
  p.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 6 * scale, 6 * scale);

  QFont face(PlateFamily());
  face.setPixelSize(100);
  const std::vector<QRectF> boxes = PlateCharacterBoxes(registration_);
  const QString chars = QString(registration_).remove(QLatin1Char(' '));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(colours::kBlack));
  for (size_t i = 0; i < boxes.size() && i < static_cast<size_t>(chars.size()); ++i) {
    QPainterPath glyph;
    glyph.addText(0, 0, face, QString(chars.at(static_cast<int>(i))));
    const QRectF bounds = glyph.boundingRect();
    if (bounds.isEmpty()) continue;
    const QRectF box(origin + boxes[i].topLeft() * scale, boxes[i].size() * scale);
    // Every character is exactly the legal height; its width fills the box,
    // except for the narrow ones, which keep their own proportions.
    const double sy = box.height() / bounds.height();
    const double sx = IsNarrow(chars.at(static_cast<int>(i))) ? sy : box.width() / bounds.width();
    QTransform t;
    t.translate(box.center().x(), box.top());
    t.scale(sx, sy);
    t.translate(-bounds.center().x(), -bounds.top());
    p.drawPath(t.map(glyph));
  }
}
