#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <vector>

// The lettering of a number plate, drawn from our own outlines on the legal grid:
// every character 79 mm high and 50 mm wide (the letter I and the figure 1 have
// their own narrow widths), strokes 14 mm wide, 11 mm between the characters of
// a group and 33 mm between groups, on an oblong plate 520 x 111 mm with margins
// of at least 11 mm. Every length here is in millimetres.
//
// Each character is a skeleton of centre lines stroked with a 14 mm pen and cut
// to its box, so the strokes have the legal width by construction and the box is
// filled edge to edge. The shapes keep the pairs a reader must never confuse
// apart: O is a rounded oblong, 0 a narrow-ended oval; I is a plain bar, 1 has a
// flag; B has a straight back and square corners, 8 is round all over; S is all
// curves, 5 has a square top corner and a straight back.

inline constexpr double kPlateWidthMm = 520;
inline constexpr double kPlateHeightMm = 111;
inline constexpr double kCharHeightMm = 79;
inline constexpr double kCharWidthMm = 50;
inline constexpr double kStrokeMm = 14;
inline constexpr double kLetterIWidthMm = 14;    // a bar one stroke wide
inline constexpr double kFigureOneWidthMm = 28;  // the stem and its flag
inline constexpr double kCharGapMm = 11;
inline constexpr double kGroupGapMm = 33;
inline constexpr double kMinMarginMm = 11;

// The width of a character's box: 50 mm, or the narrow widths of I and 1.
double CharacterWidthMm(QChar c);

// The outline of a character (A-Z, 0-9, in capitals) in its own box, whose top
// left is (0, 0); empty for any other character. Built once, then shared.
const QPainterPath& GlyphOutline(QChar c);

// The same outline built anew, without the shared copy.
QPainterPath BuildGlyphOutline(QChar c);

// The centre lines its strokes were drawn along, for measuring them.
const QPainterPath& GlyphSkeleton(QChar c);

// Where each character of `registration` sits on the plate, in millimetres from
// its top left, centred; a space separates the groups (repeated spaces count
// once). A line too long for the plate's margins is drawn narrower as a whole,
// keeping its proportions, so that it still fits.
std::vector<QRectF> PlateCharacterBoxes(const QString& registration);

// One character placed on the plate.
struct PlacedGlyph {
  QChar character;
  QRectF box;
  QPainterPath outline;  // in plate millimetres
};
std::vector<PlacedGlyph> LayOutPlate(const QString& registration);

// Every character's outline of `registration` on the plate, as one path.
QPainterPath PlateLettering(const QString& registration);
