#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// The rules of UK registrations the demo service works with: the formats,
// the vehicle-age periods, reading a plate as a word, and the ranges of plates
// that share a pattern.
namespace demo {

// Dateless and NorthernIreland marks carry no year; the other three date a vehicle.
enum class Format { Dateless, Suffix, Prefix, Current, NorthernIreland };
QString FormatName(Format format);

// A registration in one of the formats.
struct Registration {
  QString text;  // display form with its space, e.g. "AB12 CDE"
  Format format = Format::Dateless;
  int ageRow = 0;  // row of the vehicle-age list it dates from; 0 for dateless
};

// Recognises a registration ("ab12cde", "AB12 CDE"); nullopt when it is none.
std::optional<Registration> ParseRegistration(const QString& text, const QDate& today);

// Rows of the vehicle-age list, oldest first: row 0 is a vehicle from before 1963
// (dateless plates only); the last row is the newest period up to `today`.
struct AgePeriod {
  QString label;
  QString code;  // the year letter or age identifier
};
std::vector<AgePeriod> AgePeriods(const QDate& today);

// The age value a plate carries: its period's row minus 1 (dateless: -1), so a
// plate is offered for a vehicle of row r when its value is at most r - 1 and a
// plate never makes a vehicle look newer than it is.
inline int AgeValue(const Registration& r) {
  return r.ageRow - 1;
}

// Reading with the usual number-for-letter substitutions.
bool CharReads(QChar plate, QChar word);  // equal, or a digit standing for the letter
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
// closer (score 1 exact), as sold by the source.
double PriceOf(const Registration& r, int score, char source);
// What a plate is offered for, whichever word it was found for: the same in
// search rows, range pages and lists.
inline double AskingPrice(const Registration& r) {
  return PriceOf(r, 2, SourceOf(r.text));
}

}  // namespace demo
