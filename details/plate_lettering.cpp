#include "details/plate_lettering.h"

#include <QHash>
#include <QPainterPathStroker>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>

#include "service/plate_data.h"

namespace {

// The skeleton's own grid inside a 50 x 79 box: a stroke centred on these lines
// touches the box's edges.
constexpr double kHalf = kStrokeMm / 2;
constexpr double kL = kHalf;                  // left stem
constexpr double kR = kCharWidthMm - kHalf;   // right stem
constexpr double kT = kHalf;                  // top bar
constexpr double kB = kCharHeightMm - kHalf;  // bottom bar
constexpr double kMid = kCharHeightMm / 2;    // middle bar
constexpr double kCx = kCharWidthMm / 2;      // centre line
// Far enough outside the box that a stroke ending there is cut by the box's edge.
constexpr double kOut = 20;

// Draws centre lines: straight lines and circular arcs, each continuing from
// where the last one ended.
class Skeleton {
 public:
  Skeleton& move(double x, double y) {
    path_.moveTo(x, y);
    return *this;
  }
  Skeleton& line(double x, double y) {
    path_.lineTo(x, y);
    return *this;
  }
  // An arc of a circle around (cx, cy) from `start` degrees (0 at three o'clock,
  // 90 at twelve) through `sweep` degrees, counter-clockwise when positive.
  Skeleton& arc(double cx, double cy, double r, double start, double sweep) {
    path_.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), start, sweep);
    return *this;
  }
  Skeleton& ellipse(const QRectF& rect) {
    path_.addEllipse(rect);
    return *this;
  }
  Skeleton& close() {
    path_.closeSubpath();
    return *this;
  }
  QPainterPath path() const { return path_; }

 private:
  QPainterPath path_;
};

QPointF Unit(QPointF v) {
  const double length = std::hypot(v.x(), v.y());
  return length > 0 ? v / length : QPointF();
}

// A straight stroke one of whose edges runs through `a` and `b`, the stroke
// lying to the right of a->b (as seen on the page). An end marked to run out is
// carried past the box, whose edge then cuts it.
void EdgeStroke(Skeleton& s, QPointF a, QPointF b, bool runOutAtA, bool runOutAtB) {
  const QPointF u = Unit(b - a);
  const QPointF right(-u.y(), u.x());
  const QPointF from = a + right * kHalf - (runOutAtA ? u * kOut : QPointF());
  const QPointF to = b + right * kHalf + (runOutAtB ? u * kOut : QPointF());
  s.move(from.x(), from.y()).line(to.x(), to.y());
}

// The centre line of a straight stroke whose two edges run through `p` and `q`
// (one each), leaning as steeply as it can: a diagonal that meets opposite
// corners of the box with its edges. Returns its point and direction.
std::pair<QPointF, QPointF> StrokeTouching(QPointF p, QPointF q) {
  const QPointF v = q - p;
  const double length = std::hypot(v.x(), v.y());
  const double lean = std::asin(std::min(1.0, kStrokeMm / length));
  const double angle = std::atan2(v.y(), v.x());
  // Of the two directions whose edges are a stroke apart, the more upright one.
  const QPointF first(std::cos(angle + lean), std::sin(angle + lean));
  const QPointF second(std::cos(angle - lean), std::sin(angle - lean));
  return {(p + q) / 2, std::abs(first.y()) > std::abs(second.y()) ? first : second};
}

void Diagonal(Skeleton& s, QPointF p, QPointF q) {
  const auto [middle, direction] = StrokeTouching(p, q);
  const QPointF from = middle - direction * 80;
  const QPointF to = middle + direction * 80;
  s.move(from.x(), from.y()).line(to.x(), to.y());
}

// A bowl closed on the left by a stem: from (x, top) right to the half circle,
// round it and back to (x, bottom).
void Bowl(Skeleton& s, double x, double top, double bottom, double right) {
  const double r = (bottom - top) / 2;
  const double cx = right - r;
  s.move(x, top).line(cx, top).arc(cx, top + r, r, 90, -180).line(x, bottom);
}

QPainterPath SkeletonOf(QChar c) {
  Skeleton s;
  switch (c.unicode()) {
    case 'A':
      // The outer edges run from the bottom corners to a flat top 16 mm wide.
      EdgeStroke(s, {0, kCharHeightMm}, {kCx - 8, 0}, true, true);
      EdgeStroke(s, {kCx + 8, 0}, {kCharWidthMm, kCharHeightMm}, true, true);
      s.move(12, 52).line(38, 52);
      break;
    case 'B':
      s.move(kL, -kOut).line(kL, kCharHeightMm + kOut);
      Bowl(s, kL, kT, kMid, kR - 2);
      Bowl(s, kL, kMid, kB, kR);
      break;
    case 'C':
      s.move(kR, 23).arc(27, 23, 16, 0, 90).line(23, kT).arc(23, 23, 16, 90, 90).line(kL, 56);
      s.arc(23, 56, 16, 180, 90).line(27, kB).arc(27, 56, 16, 270, 90);
      break;
    case 'D':
      s.move(kL, -kOut).line(kL, kCharHeightMm + kOut);
      s.move(kL, kT).line(23, kT).arc(23, 27, 20, 90, -90).line(kR, 52).arc(23, 52, 20, 0, -90).line(kL, kB);
      break;
    case 'E':
      s.move(kCharWidthMm + kOut, kT).line(kL, kT).line(kL, kB).line(kCharWidthMm + kOut, kB);
      s.move(kL, kMid).line(45, kMid);
      break;
    case 'F':
      s.move(kCharWidthMm + kOut, kT).line(kL, kT).line(kL, kCharHeightMm + kOut);
      s.move(kL, kMid).line(44, kMid);
      break;
    case 'G':
      s.move(kR, 23).arc(27, 23, 16, 0, 90).line(23, kT).arc(23, 23, 16, 90, 90).line(kL, 56);
      s.arc(23, 56, 16, 180, 90).line(27, kB).arc(27, 56, 16, 270, 90).line(kR, 42).line(28, 42);
      break;
    case 'H':
      s.move(kL, -kOut).line(kL, kCharHeightMm + kOut);
      s.move(kR, -kOut).line(kR, kCharHeightMm + kOut);
      s.move(kL, kMid).line(kR, kMid);
      break;
    case 'I':
      s.move(kLetterIWidthMm / 2, -kOut).line(kLetterIWidthMm / 2, kCharHeightMm + kOut);
      break;
    case 'J':
      s.move(kR, -kOut).line(kR, 54).arc(kCx, 54, 18, 0, -180).line(kL, 46);
      break;
    case 'K':
      s.move(kL, -kOut).line(kL, kCharHeightMm + kOut);
      s.move(kL, 48).line(kCharWidthMm + 6, -6);
      s.move(21, 33).line(kCharWidthMm + 6, kCharHeightMm + 14);
      break;
    case 'L':
      s.move(kL, -kOut).line(kL, kB).line(kCharWidthMm + kOut, kB);
      break;
    case 'M':
      s.move(kL, kCharHeightMm + kOut).line(kL, -5).line(kCx, 48).line(kR, -5).line(kR, kCharHeightMm + kOut);
      break;
    case 'N':
      s.move(kL, kCharHeightMm + kOut).line(kL, -6).line(kR, kCharHeightMm + 6).line(kR, -kOut);
      break;
    case 'O':
      s.move(kL, 19).arc(19, 19, 12, 180, -90).line(31, kT).arc(31, 19, 12, 90, -90).line(kR, 60);
      s.arc(31, 60, 12, 0, -90).line(19, kB).arc(19, 60, 12, 270, -90).close();
      break;
    case 'P':
      s.move(kL, -kOut).line(kL, kCharHeightMm + kOut);
      Bowl(s, kL, kT, 44, kR);
      break;
    case 'Q':
      s.move(kL, 19).arc(19, 19, 12, 180, -90).line(31, kT).arc(31, 19, 12, 90, -90).line(kR, 60);
      s.arc(31, 60, 12, 0, -90).line(19, kB).arc(19, 60, 12, 270, -90).close();
      s.move(27, 52).line(kCharWidthMm + 4, kCharHeightMm + 10);
      break;
    case 'R':
      s.move(kL, -kOut).line(kL, kCharHeightMm + kOut);
      Bowl(s, kL, kT, 44, kR);
      s.move(22, 44).line(kCharWidthMm + 3, kCharHeightMm + 16);
      break;
    case 'S':
      s.move(kR, 22).line(kR, 20).arc(30, 20, 13, 0, 90).line(20, kT).arc(20, 20, 13, 90, 90).line(kL, 26.5);
      s.arc(20, 26.5, 13, 180, 90).line(30, kMid).arc(30, 52.5, 13, 90, -90).line(kR, 59);
      s.arc(30, 59, 13, 0, -90).line(20, kB).arc(20, 59, 13, 270, -90).line(kL, 57);
      break;
    case 'T':
      s.move(-kOut, kT).line(kCharWidthMm + kOut, kT);
      s.move(kCx, kT).line(kCx, kCharHeightMm + kOut);
      break;
    case 'U':
      s.move(kL, -kOut).line(kL, 54).arc(kCx, 54, 18, 180, 180).line(kR, -kOut);
      break;
    case 'V':
      EdgeStroke(s, {kCx - 8, kCharHeightMm}, {0, 0}, true, true);
      EdgeStroke(s, {kCharWidthMm, 0}, {kCx + 8, kCharHeightMm}, true, true);
      break;
    case 'W': {
      // Two outer strokes with upright outer edges, and between them an
      // inverted V whose feet meet theirs below the box.
      const double foot = 9.5;  // where an outer edge meets the bottom
      EdgeStroke(s, {foot, kCharHeightMm}, {0, 0}, true, true);
      EdgeStroke(s, {kCharWidthMm, 0}, {kCharWidthMm - foot, kCharHeightMm}, true, true);
      const double drop = kCharHeightMm + 8;
      const double x = foot * (1 - drop / kCharHeightMm) + kHalf * std::hypot(foot, kCharHeightMm) / kCharHeightMm;
      s.move(x, drop).line(kCx, 28).line(kCharWidthMm - x, drop);
      break;
    }
    case 'X':
      Diagonal(s, {0, 0}, {kCharWidthMm, kCharHeightMm});
      Diagonal(s, {kCharWidthMm, 0}, {0, kCharHeightMm});
      break;
    case 'Y':
      EdgeStroke(s, {kCx - kHalf, 42}, {0, 0}, false, true);
      EdgeStroke(s, {kCharWidthMm, 0}, {kCx + kHalf, 42}, true, false);
      s.move(kCx, 40).line(kCx, kCharHeightMm + kOut);
      break;
    case 'Z':
      s.move(-kOut, kT).line(41, kT).line(9, kB).line(kCharWidthMm + kOut, kB);
      break;
    case '0':
      s.ellipse(QRectF(kL, kT, kR - kL, kB - kT));
      break;
    case '1': {
      const double stem = kFigureOneWidthMm - kHalf;
      s.move(stem, -kOut).line(stem, kCharHeightMm + kOut);
      s.move(stem, 3).line(1, 24);
      break;
    }
    case '2':
      s.move(kL, 24).line(kL, 20).arc(20, 20, 13, 180, -90).line(30, kT).arc(30, 20, 13, 90, -90).line(kR, 28);
      s.line(kL, kB).line(kCharWidthMm + kOut, kB);
      break;
    case '3':
      s.move(kL, 23).line(kL, 20).arc(20, 20, 13, 180, -90).line(30, kT).arc(30, 20, 13, 90, -90).line(kR, 26.5);
      s.arc(30, 26.5, 13, 0, -90).line(17, kMid);
      s.move(30, kMid).arc(30, 52.5, 13, 90, -90).line(kR, 59).arc(30, 59, 13, 0, -90).line(20, kB);
      s.arc(20, 59, 13, 270, -90).line(kL, 56);
      break;
    case '4':
      s.move(36, kCharHeightMm + kOut).line(36, -4).line(kL, 54).line(kCharWidthMm + kOut, 54);
      break;
    case '5':
      s.move(kCharWidthMm + kOut, kT).line(kL, kT).line(kL, 37).line(25.5, 37).arc(25.5, 54.5, 17.5, 90, -180);
      s.line(-kOut, kB);
      break;
    case '6':
      s.ellipse(QRectF(kL, 37, kR - kL, kB - 37));
      s.move(kL, 56).line(kL, 23).arc(23, 23, 16, 180, -90).line(29, kT).arc(29, 21, 14, 90, -60);
      break;
    case '7':
      s.move(-kOut, kT).line(41, kT).line(14, kCharHeightMm + kOut);
      break;
    case '8':
      s.ellipse(QRectF(10, kT, 30, 33));
      s.ellipse(QRectF(kL, 38, kR - kL, kB - 38));
      break;
    case '9': {
      // A 6 turned half round.
      QTransform turn;
      turn.translate(kCharWidthMm, kCharHeightMm);
      turn.rotate(180);
      return turn.map(SkeletonOf(QLatin1Char('6')));
    }
    default:
      break;
  }
  return s.path();
}

}  // namespace

QPainterPath BuildGlyphOutline(QChar c) {
  const QPainterPath skeleton = SkeletonOf(c);
  if (skeleton.isEmpty()) return {};
  QPainterPathStroker pen;
  pen.setWidth(kStrokeMm);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  // Joins stay sharp: a spike beyond the box is cut by it.
  pen.setMiterLimit(20);
  QPainterPath box;
  box.addRect(QRectF(0, 0, CharacterWidthMm(c), kCharHeightMm));
  QPainterPath stroke = pen.createStroke(skeleton);
  stroke.setFillRule(Qt::WindingFill);
  return stroke.intersected(box).simplified();
}

namespace {

struct GlyphCache {
  QHash<QChar, QPainterPath> outlines;
  QHash<QChar, QPainterPath> skeletons;
};

GlyphCache& Cache() {
  static GlyphCache cache;
  return cache;
}

}  // namespace

double CharacterWidthMm(QChar c) {
  if (c == QLatin1Char('I')) return kLetterIWidthMm;
  if (c == QLatin1Char('1')) return kFigureOneWidthMm;
  return kCharWidthMm;
}

const QPainterPath& GlyphOutline(QChar c) {
  GlyphCache& cache = Cache();
  auto it = cache.outlines.find(c);
  if (it == cache.outlines.end()) it = cache.outlines.insert(c, BuildGlyphOutline(c));
  return *it;
}

const QPainterPath& GlyphSkeleton(QChar c) {
  GlyphCache& cache = Cache();
  auto it = cache.skeletons.find(c);
  if (it == cache.skeletons.end()) it = cache.skeletons.insert(c, SkeletonOf(c));
  return *it;
}

std::vector<QRectF> PlateCharacterBoxes(const QString& registration) {
  // Nothing longer reaches a plate; should it, it is not laid out whole.
  const QString text = registration.left(kMaxPlateTextLength).simplified().toUpper();
  // Laid out from the left edge first, then the whole line is centred.
  std::vector<QRectF> boxes;
  double x = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char(' ')) {
      x += kGroupGapMm;
      continue;
    }
    if (i > 0 && text.at(i - 1) != QLatin1Char(' ')) x += kCharGapMm;
    const double w = CharacterWidthMm(c);
    boxes.emplace_back(x, 0, w, kCharHeightMm);
    x += w;
  }
  const double room = kPlateWidthMm - 2 * kMinMarginMm;
  const double scale = x > room ? room / x : 1.0;
  const double left = (kPlateWidthMm - x * scale) / 2;
  const double top = (kPlateHeightMm - kCharHeightMm * scale) / 2;
  for (QRectF& box : boxes) {
    box = QRectF(left + box.left() * scale, top, box.width() * scale, box.height() * scale);
  }
  return boxes;
}

std::vector<PlacedGlyph> LayOutPlate(const QString& registration) {
  const QString chars = registration.left(kMaxPlateTextLength).simplified().toUpper().remove(QLatin1Char(' '));
  const std::vector<QRectF> boxes = PlateCharacterBoxes(registration);
  std::vector<PlacedGlyph> out;
  out.reserve(boxes.size());
  for (size_t i = 0; i < boxes.size() && i < static_cast<size_t>(chars.size()); ++i) {
    const QChar c = chars.at(static_cast<qsizetype>(i));
    QTransform place;
    place.translate(boxes[i].left(), boxes[i].top());
    place.scale(boxes[i].height() / kCharHeightMm, boxes[i].height() / kCharHeightMm);
    out.push_back({c, boxes[i], place.map(GlyphOutline(c))});
  }
  return out;
}

QPainterPath PlateLettering(const QString& registration) {
  QPainterPath all;
  all.setFillRule(Qt::WindingFill);
  for (const PlacedGlyph& g : LayOutPlate(registration)) all.addPath(g.outline);
  return all;
}
