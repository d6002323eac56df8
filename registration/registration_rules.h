#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The rules of UK registrations, one copy for the client and the demo service:
// the formats, which plates are real, the vehicle-age periods and the date each
// period starts from.
namespace registration {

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

// The year letter ("C") or two-digit age identifier ("62") a dated registration
// carries; empty for dateless and Northern Ireland.
QString AgeIdentifier(const Registration& r);

// The first day of the period the registration dates from: the earliest
// first-registration date of a vehicle that may carry it. nullopt for dateless
// and Northern Ireland (and for a dated registration whose text is not one).
std::optional<QDate> FirstRegisteredFrom(const Registration& r);

// "Fits any vehicle" (dateless, Northern Ireland) or "Fits vehicles first
// registered on or after 1 September 2012" (English day, full month name, year),
// whatever the locale. Empty for a dated registration whose text is not one.
QString VehicleFit(const Registration& r);

// The two-letter codes of Northern Ireland: AZ, BZ … IA, IB … YZ.
const QStringList& NorthernIrelandCodes();

// Whether a character of a plate reads as a letter of a word: the same
// character, or a digit standing in for a letter (0 for O or D, 1 for I or L,
// 2 for Z or R, 3 for E, 4 for A, 5 for S, 6 and 9 for G, 7 for T, 8 for B).
bool CharReads(QChar plate, QChar word);

// How a word reads on a registration, as the law sees its display: the mark's
// groups are fixed ("R05 EEE"), and a reading that needs the gap closed or
// moved is mis-spacing. A reading takes consecutive characters of the mark,
// each reading as the next letter of the word. (Hiding characters, or leaving
// letters of the word out, is another matter: such a word does not read here.)
enum class ReadingSpan {
  None,         // the word does not read forwards on the mark (a mirror reading, say)
  WithinGroup,  // it reads inside one group, or as the groups in order with their gap
  ClosesGap,    // it reads only across the gap, from whole groups ("205 E" for ROSE)
  MovesGap,     // it reads only across the gap, through part of a group ("R05 EEE" for ROSE)
};
struct WordReading {
  ReadingSpan span = ReadingSpan::None;
  QString shown;  // the characters the reading takes, as it would show them: "205E", "R05E EE"
};
// `mark` in its display form with its space ("R05 EEE"); `word` as typed (a
// space in it must fall where the mark's does for the groups to read in order).
WordReading ReadWord(const QString& mark, const QString& word);

// A period typed by a user: a registration ("AB12 CDE", "A123 BCD", "ABC 123A",
// any case and spacing) or a bare current-format age identifier ("12", "62").
// nullopt for anything else, for dateless and Northern Ireland registrations and
// for identifiers not yet issued by `today`. A year letter alone is not enough:
// it names a suffix period and a prefix period.
struct TypedPeriod {
  Format format;
  QString code;  // the year letter or age identifier
};
std::optional<TypedPeriod> PeriodTyped(const QString& text, const QDate& today);

// The pieces the rules are made of, for code that walks many plates at once
// (the demo service's readings and ranges). Plates are compact here: upper
// case, no space.
namespace detail {

// A shape: one character class per position of the compact plate, and where the
// space goes in its display form.
struct Shape {
  Format format;
  QString classes;  // L dateless letter, R Northern Ireland serial letter, C/c Northern Ireland code pair,
                    // N first digit, n digit, Y year letter, S serial, M tag, A/a age pair
  int spaceAfter;
};

// Every shape, dateless first; a compact plate is of the first shape it fits.
const std::vector<Shape>& Shapes();

// The characters that may stand in a position of class `cls`.
const QString& Allowed(QChar cls);

// What the classes alone do not say: a Northern Ireland code pair is one of the
// codes issued there. A free character ('_') fits when some code fills it.
bool Fits(const Shape& shape, const QString& compact);

// Age identifiers of the current format from "51" (September 2001) up to today.
QStringList AgeIds(const QDate& today);

// The display form of a compact plate of a shape.
QString Display(const QString& compact, int spaceAfter);

// Age row of a plate of a shape, from its year letter or age identifier.
int AgeRowOf(const Shape& shape, const QString& compact, const QStringList& ageIds);

}  // namespace detail

}  // namespace registration
