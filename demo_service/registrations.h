#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "registration/registration_rules.h"

// What the demo service does with registrations: the vehicle-age values it
// offers plates by, reading a plate as a word, the ranges of plates that share a
// pattern, and prices. The rules every registration follows are registration/'s;
// the demo's code uses them under its own names.
namespace demo {

using registration::AgePeriod;
using registration::AgePeriods;
using registration::Format;
using registration::FormatName;
using registration::ParseRegistration;
using registration::Registration;

// The age value a plate carries: its period's row minus 1 (dateless: -1), so a
// plate is offered for a vehicle of row r when its value is at most r - 1 and a
// plate never makes a vehicle look newer than it is.
inline int AgeValue(const Registration& r) {
  return r.ageRow - 1;
}

// Reading with the usual number-for-letter substitutions.
using registration::CharReads;
// Score of a reading: 1 exact, 2 for one or two substitutions, then one more per
// further substitution and one per extra character, at most 20.
int ReadingScore(int substitutions, int extras);
// What leaving a letter of the word out adds to the score.
inline constexpr int kDroppedLetterScore = 3;

// One way of writing a word as plates: a single registration (no '_') or a
// range whose free characters are '_'.
struct Reading {
  QString pattern;  // display form, '_' for each free character
  Format format = Format::Dateless;
  int substitutions = 0;
  int extras = 0;
  bool mirror = false;  // reads as the word in a rear-view mirror
  int dropped = 0;      // letters of the word the plate leaves out
  int score() const { return std::min(20, ReadingScore(substitutions, extras) + kDroppedLetterScore * dropped); }
  bool isRange() const { return pattern.contains(QLatin1Char('_')); }
};

// Every reading of `word` (letters and digits, upper case) in every format,
// with up to two extra characters, then the mirrored ones, then those leaving out
// a vowel; deterministic order.
std::vector<Reading> ReadingsOf(const QString& word, const QDate& today);

// The closest reading of `word` that the registration belongs to (its text
// fits the reading's pattern), or nothing when it does not read as the word.
std::optional<Reading> ReadingOfPlate(const Registration& plate, const QString& word, const QDate& today);

// Registrations of the same format and length that differ from `plate` in one
// character, in a fixed order; at most `cap`.
std::vector<Registration> Neighbours(const Registration& plate, const QDate& today, int cap);

// The registrations of a range pattern ("D4 VE_"), in a fixed order; at most `cap`.
std::vector<Registration> ExpandRange(const QString& pattern, const QDate& today, int cap = 2000);

// Stable 64-bit hash (FNV-1a) for seeded, repeatable choices.
uint64_t StableHash(const QString& text, uint64_t seed = 0);

// Where a plate is offered, 'd' DVLA, 'e' marketplace or 't' trader, chosen from
// the plate itself so that the same plate always comes from the same place.
char SourceOf(const QString& plateText);

// Price in pounds: by format and length, dearer when shorter and when it reads
// closer (score 1 exact), as sold by the source. What a plate is offered for on
// a given day is the stock's (stock.h).
double PriceOf(const Registration& r, int score, char source);

}  // namespace demo
