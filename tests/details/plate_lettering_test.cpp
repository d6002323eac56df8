#include "details/plate_lettering.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerance = 0.5;  // mm

// How far the outline runs from `p` along `direction` (a unit vector) before it
// ends; 0 when `p` is not inside it.
double RunFrom(const QPainterPath& outline, QPointF p, QPointF direction) {
  if (!outline.contains(p)) return 0;
  double inside = 0;
  double outside = 0.25;
  while (outside < 60 && outline.contains(p + direction * outside)) {
    inside = outside;
    outside += 0.25;
  }
  for (int i = 0; i < 12; ++i) {
    const double mid = (inside + outside) / 2;
    (outline.contains(p + direction * mid) ? inside : outside) = mid;
  }
  return (inside + outside) / 2;
}

// The stroke's width across its centre line, sampled along every centre line of
// `c` wherever the stroke runs on its own: away from joins, corners, crossings
// and strokes running close, from where the box's edge cuts a stroke, and from a
// stroke's square end (where the measure would run out through it).
std::vector<double> StrokeWidths(QChar c) {
  constexpr double kClear = 15;  // mm: another stroke's ink this far off cannot touch this one's
  const QPainterPath& outline = GlyphOutline(c);
  const QRectF box(0, 0, CharacterWidthMm(c), kCharHeightMm);
  // Every centre line walked in half-millimetre steps: where, which line, how far along.
  struct Step {
    QPointF at;
    QPointF along;
    qsizetype line;
    double walked;
    bool corner;  // the line turns here by more than a curve's flattening does (22.5 degrees)
  };
  std::vector<Step> steps;
  std::vector<double> totals;
  const QList<QPolygonF> lines = GlyphSkeleton(c).toSubpathPolygons();
  for (qsizetype l = 0; l < lines.size(); ++l) {
    const QPolygonF& line = lines.at(l);
    double walked = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
      const QLineF segment(line.at(i - 1), line.at(i));
      if (segment.length() < 1e-6) continue;
      bool corner = false;
      if (i + 1 < line.size() && QLineF(line.at(i), line.at(i + 1)).length() > 1e-6) {
        const double turn = std::abs(segment.angleTo(QLineF(line.at(i), line.at(i + 1))));
        corner = std::min(turn, 360 - turn) > 30;
      }
      const QPointF along = (segment.p2() - segment.p1()) / segment.length();
      for (double t = 0; t < segment.length(); t += 0.5)
        steps.push_back({segment.pointAt(t / segment.length()), along, l, walked + t, false});
      walked += segment.length();
      if (corner) steps.push_back({segment.p2(), along, l, walked, true});
    }
    totals.push_back(walked);
  }
  std::vector<double> widths;
  for (const Step& p : steps) {
    if (p.corner) continue;
    if (!box.contains(p.at + p.along * 8) || !box.contains(p.at - p.along * 8)) continue;
    const QPolygonF& line = lines.at(p.line);
    if (line.first() != line.last() && (p.walked < 2 || totals[static_cast<size_t>(p.line)] - p.walked < 2)) continue;
    const bool clear = std::all_of(steps.begin(), steps.end(), [&](const Step& q) {
      const bool near = QLineF(p.at, q.at).length() < kClear;
      if (!near) return true;
      if (q.corner || q.line != p.line) return false;
      return std::abs(q.walked - p.walked) <= 20;  // the same stretch of the same stroke
    });
    if (!clear) continue;
    const QPointF across(-p.along.y(), p.along.x());
    widths.push_back(RunFrom(outline, p.at, across) + RunFrom(outline, p.at, -across));
  }
  return widths;
}

// The ink of a character, centred in a 50 mm box, at 4 pixels a millimetre.
QImage Ink(QChar c) {
  QImage image(200, 316, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter p(&image);
  p.scale(4, 4);
  p.translate((kCharWidthMm - CharacterWidthMm(c)) / 2, 0);
  p.fillPath(GlyphOutline(c), Qt::black);
  return image;
}

}  // namespace

// Measured on the outlines a plate is drawn with: each character's height and
// width, the gaps inside and between groups and the margins, for a plate of
// each format and the narrow characters.
TEST(PlateLettering, CharactersAreDrawnToTheLegalSizesAndSpacing) {
  const struct {
    const char* registration;
    std::vector<double> widths;  // of each character's ink
  } cases[] = {
      {"K1 MAA", {50, 28, 50, 50, 50}},
      {"KIM 1", {50, 14, 50, 28}},
      {"1 IA", {28, 14, 50}},
      {"808 A", {50, 50, 50, 50}},
      {"RO62 SEE", {50, 50, 50, 50, 50, 50, 50}},
      {"ROS 3E", {50, 50, 50, 50, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.registration);
    const QString text = QString::fromLatin1(c.registration);
    const std::vector<PlacedGlyph> glyphs = LayOutPlate(text);
    ASSERT_EQ(glyphs.size(), c.widths.size());
    const qsizetype firstGroup = text.indexOf(QLatin1Char(' '));
    for (size_t i = 0; i < glyphs.size(); ++i) {
      SCOPED_TRACE(std::string(1, glyphs[i].character.toLatin1()));
      const QRectF ink = glyphs[i].outline.boundingRect();
      EXPECT_NEAR(ink.height(), kCharHeightMm, kTolerance);
      EXPECT_NEAR(ink.width(), c.widths[i], kTolerance);
      EXPECT_NEAR(ink.top(), (kPlateHeightMm - kCharHeightMm) / 2, kTolerance);  // on the plate's middle line
      if (i == 0) {
        EXPECT_GE(ink.left(), kMinMarginMm - kTolerance);
        continue;
      }
      const double gap = ink.left() - glyphs[i - 1].outline.boundingRect().right();
      const bool betweenGroups = static_cast<qsizetype>(i) == firstGroup;
      EXPECT_NEAR(gap, betweenGroups ? kGroupGapMm : kCharGapMm, kTolerance);
    }
    EXPECT_LE(glyphs.back().outline.boundingRect().right(), kPlateWidthMm - kMinMarginMm + kTolerance);
    // The line is centred on the plate.
    const QRectF line = PlateLettering(text).boundingRect();
    EXPECT_NEAR(line.left(), kPlateWidthMm - line.right(), kTolerance);
  }
}

TEST(PlateLettering, EveryStrokeIsFourteenMillimetresWide) {
  for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    SCOPED_TRACE(std::string(1, c.toLatin1()));
    std::vector<double> widths = StrokeWidths(c);
    ASSERT_GE(widths.size(), 10u);
    std::sort(widths.begin(), widths.end());
    EXPECT_NEAR(widths.front(), kStrokeMm, kTolerance);
    EXPECT_NEAR(widths.back(), kStrokeMm, kTolerance);
    // Every character fills its box from edge to edge.
    const QRectF ink = GlyphOutline(c).boundingRect();
    EXPECT_NEAR(ink.left(), 0, kTolerance);
    EXPECT_NEAR(ink.top(), 0, kTolerance);
    EXPECT_NEAR(ink.width(), CharacterWidthMm(c), kTolerance);
    EXPECT_NEAR(ink.height(), kCharHeightMm, kTolerance);
  }
}

// Characters a reader could mistake for each other differ in a good share of
// their ink, not in a detail.
TEST(PlateLettering, LookalikesAreToldApart) {
  const std::pair<char, char> pairs[] = {{'O', '0'}, {'1', 'I'}, {'8', 'B'}, {'5', 'S'}, {'2', 'Z'}, {'D', '0'}};
  for (const auto& [a, b] : pairs) {
    const QImage first = Ink(QLatin1Char(a));
    const QImage second = Ink(QLatin1Char(b));
    int inkA = 0;
    int inkB = 0;
    int differ = 0;
    for (int y = 0; y < first.height(); ++y) {
      for (int x = 0; x < first.width(); ++x) {
        const bool onA = qGray(first.pixel(x, y)) < 128;
        const bool onB = qGray(second.pixel(x, y)) < 128;
        inkA += onA;
        inkB += onB;
        differ += onA != onB;
      }
    }
    EXPECT_GT(differ, std::min(inkA, inkB) / 5) << a << " and " << b;
  }
}

TEST(PlateLettering, BoxesSitOnTheLegalGridAndALongLineStillFits) {
  const struct {
    const char* registration;
    std::vector<double> lefts;
    std::vector<double> widths;
  } cases[] = {
      // 50 wide, 11 between characters, 33 between the groups, the line centred on 520.
      {"ROS 3", {132.5, 193.5, 254.5, 337.5}, {50, 50, 50, 50}},
      // 1 and I have their own widths; repeated spaces count once.
      {"a  1", {204.5, 287.5}, {50, 28}},
      {"AB12 CDE", {52, 113, 174, 213, 296, 357, 418}, {50, 50, 28, 50, 50, 50, 50}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<QRectF> boxes = PlateCharacterBoxes(QLatin1String(c.registration));
    ASSERT_EQ(boxes.size(), c.lefts.size()) << c.registration;
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_DOUBLE_EQ(boxes[i].left(), c.lefts[i]) << c.registration << " character " << i;
      EXPECT_DOUBLE_EQ(boxes[i].width(), c.widths[i]) << c.registration << " character " << i;
      EXPECT_DOUBLE_EQ(boxes[i].height(), 79) << c.registration;
      EXPECT_DOUBLE_EQ(boxes[i].top(), 16) << c.registration;  // centred on the 111 mm plate
    }
  }
  // No legal mark is this long, but a row may say anything: it is drawn smaller,
  // inside the margins, rather than off the plate.
  const QRectF line = PlateLettering(QStringLiteral("WWWWWWWWWW")).boundingRect();
  EXPECT_GE(line.left(), kMinMarginMm - kTolerance);
  EXPECT_LE(line.right(), kPlateWidthMm - kMinMarginMm + kTolerance);
  EXPECT_TRUE(PlateLettering(QStringLiteral("-?")).isEmpty());  // no outline for what is no character
}
