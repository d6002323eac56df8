#include "demo_service/registrations.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace demo {

namespace {

const QString kDatelessLetters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXY");  // no I, Q, Z
const QString kYearLetters = QStringLiteral("ABCDEFGHJKLMNPRSTVWXY");        // no I, O, Q, U, Z
const QString kSerialLetters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXYZ");   // no I, Q
const QString kTagLetters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXY");       // no I, Q, Z
const QString kIrishLetters = QStringLiteral("ABCDEFGHIJKLMNOPRSTUVWXYZ");   // no Q
const QString kDigits = QStringLiteral("0123456789");
const QString kNonZero = QStringLiteral("123456789");

const char* kSuffixYears[] = {"1963",    "1964",    "1965",    "1966",    "1967",    "1967-68", "1968-69",
                              "1969-70", "1970-71", "1971-72", "1972-73", "1973-74", "1974-75", "1975-76",
                              "1976-77", "1977-78", "1978-79", "1979-80", "1980-81", "1981-82", "1982-83"};
const char* kPrefixYears[] = {"1983-84", "1984-85", "1985-86", "1986-87",   "1987-88", "1988-89", "1989-90",
                              "1990-91", "1991-92", "1992-93", "1993-94",   "1994-95", "1995-96", "1996-97",
                              "1997-98", "1998-99", "1999",    "1999-2000", "2000",    "2000-01", "2001"};

// A shape: one character class per position of the compact plate, and where the
// space goes in its display form.
struct Shape {
  Format format;
  QString classes;  // L dateless letter, R Northern Ireland letter, N first digit, n digit, Y year letter,
                    // S serial, M tag, A/a age pair
  int spaceAfter;
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> s;
    for (int l = 1; l <= 3; ++l) {
      for (int d = 1; d <= 4; ++d) {
        const QString digits = QStringLiteral("N") + QString(d - 1, QLatin1Char('n'));
        s.push_back({Format::Dateless, QString(l, QLatin1Char('L')) + digits, l});
        s.push_back({Format::Dateless, digits + QString(l, QLatin1Char('L')), d});
      }
    }
    // Northern Ireland: a letter and a two-letter code holding I or Z (see
    // Fits), then one to four digits.
    for (int d = 1; d <= 4; ++d) {
      s.push_back({Format::NorthernIreland, QStringLiteral("RRRN") + QString(d - 1, QLatin1Char('n')), 3});
    }
    for (int d = 1; d <= 3; ++d) {
      const QString digits = QStringLiteral("N") + QString(d - 1, QLatin1Char('n'));
      s.push_back({Format::Suffix, QStringLiteral("SSS") + digits + QStringLiteral("Y"), 3});
      s.push_back({Format::Prefix, QStringLiteral("Y") + digits + QStringLiteral("SSS"), 1 + d});
    }
    s.push_back({Format::Current, QStringLiteral("MMAaSSS"), 4});
    return s;
  }();
  return shapes;
}

const QString& Allowed(QChar cls) {
  switch (cls.unicode()) {
    case 'L':
      return kDatelessLetters;
    case 'R':
      return kIrishLetters;
    case 'N':
      return kNonZero;
    case 'n':
    case 'A':
    case 'a':
      return kDigits;
    case 'Y':
      return kYearLetters;
    case 'S':
      return kSerialLetters;
    default:
      return kTagLetters;
  }
}

// Age identifiers of the current format from "51" (September 2001) up to today.
QStringList AgeIds(const QDate& today) {
  QStringList ids;
  for (int year = 2001; year <= today.year(); ++year) {
    const int yy = year % 100;
    if (year > 2001 && QDate(year, 3, 1) <= today) ids << QStringLiteral("%1").arg(yy, 2, 10, QLatin1Char('0'));
    if (QDate(year, 9, 1) <= today) ids << QString::number(yy + 50);
  }
  return ids;
}

QString Display(const QString& compact, int spaceAfter) {
  return compact.left(spaceAfter) + QLatin1Char(' ') + compact.mid(spaceAfter);
}

// Age row of a plate of a shape, from its year letter or age identifier.
int AgeRowOf(const Shape& shape, const QString& compact, const QStringList& ageIds) {
  switch (shape.format) {
    case Format::Dateless:
    case Format::NorthernIreland:
      return 0;
    case Format::Suffix:
      return 1 + static_cast<int>(kYearLetters.indexOf(compact.back()));
    case Format::Prefix:
      return 1 + static_cast<int>(kYearLetters.size()) + static_cast<int>(kYearLetters.indexOf(compact.front()));
    case Format::Current:
      return 1 + 2 * static_cast<int>(kYearLetters.size()) + static_cast<int>(ageIds.indexOf(compact.mid(2, 2)));
  }
  return 0;
}

// What the classes alone do not say: a Northern Ireland code (the second and
// third letters) holds an I or a Z. A free character ('_') can still be one.
bool Fits(const Shape& shape, const QString& compact) {
  if (shape.format != Format::NorthernIreland) return true;
  const QString code = compact.mid(1, 2);
  return code.contains(QLatin1Char('I')) || code.contains(QLatin1Char('Z')) || code.contains(QLatin1Char('_'));
}

// Options per position: the characters that may stand there ('_' = free).
using Options = std::vector<QString>;

// Every pattern of `shape` with one character from each position's options; the
// age pair must be a real identifier (or wholly free). Stops as soon as `emit`
// returns false, so a wide pattern never walks millions of plates.
void Enumerate(const Shape& shape, const Options& options, const QStringList& ageIds,
               const std::function<bool(const QString&)>& emit) {
  const int m = static_cast<int>(shape.classes.size());
  QString current(m, QLatin1Char(' '));
  bool more = true;
  std::function<void(int)> step = [&](int i) {
    if (!more) return;
    if (i == m) {
      if (Fits(shape, current)) more = emit(current);
      return;
    }
    if (shape.classes.at(i) == QLatin1Char('A')) {
      const QString& first = options[i];
      const QString& second = options[i + 1];
      if (first == QLatin1String("_") || second == QLatin1String("_")) {
        if (first != second) return;  // half an age identifier cannot be free
        current[i] = current[i + 1] = QLatin1Char('_');
        step(i + 2);
        return;
      }
      for (const QString& id : ageIds) {
        if (!first.contains(id.at(0)) || !second.contains(id.at(1))) continue;
        current[i] = id.at(0);
        current[i + 1] = id.at(1);
        step(i + 2);
      }
      return;
    }
    for (const QChar c : options[i]) {
      current[i] = c;
      step(i + 1);
    }
  };
  step(0);
}

QChar MirrorOf(QChar c) {
  static const QString same = QStringLiteral("AHIMOTUVWXYE");
  if (same.contains(c)) return c;
  switch (c.unicode()) {
    case '0':
      return QLatin1Char('O');
    case '1':
      return QLatin1Char('I');
    case '3':
      return QLatin1Char('E');
    case '8':
      return QLatin1Char('B');
    case '2':
      return QLatin1Char('S');
    default:
      return QChar();
  }
}

}  // namespace

QString FormatName(Format format) {
  switch (format) {
    case Format::Dateless:
      return QStringLiteral("Dateless");
    case Format::Suffix:
      return QStringLiteral("Suffix");
    case Format::Prefix:
      return QStringLiteral("Prefix");
    case Format::Current:
      return QStringLiteral("Current");
    case Format::NorthernIreland:
      return QStringLiteral("Northern Ireland");
  }
  return {};
}

std::vector<AgePeriod> AgePeriods(const QDate& today) {
  std::vector<AgePeriod> rows;
  rows.push_back({QStringLiteral("Before 1963 (dateless only)"), QStringLiteral("-")});
  for (int i = 0; i < kYearLetters.size(); ++i) {
    rows.push_back({QStringLiteral("%1 (%2 suffix)").arg(QLatin1String(kSuffixYears[i])).arg(kYearLetters.at(i)),
                    QString(kYearLetters.at(i))});
  }
  for (int i = 0; i < kYearLetters.size(); ++i) {
    rows.push_back({QStringLiteral("%1 (%2 prefix)").arg(QLatin1String(kPrefixYears[i])).arg(kYearLetters.at(i)),
                    QString(kYearLetters.at(i))});
  }
  for (const QString& id : AgeIds(today)) {
    const int n = id.toInt();
    const int year = 2000 + (n >= 50 ? n - 50 : n);
    const QString label = n >= 50 ? QStringLiteral("Sep %1 - Feb %2 (%3)").arg(year).arg(year + 1).arg(id)
                                  : QStringLiteral("Mar - Aug %1 (%2)").arg(year).arg(id);
    rows.push_back({label, id});
  }
  return rows;
}

std::optional<Registration> ParseRegistration(const QString& text, const QDate& today) {
  QString compact = text.toUpper();
  compact.remove(QLatin1Char(' '));
  const QStringList ids = AgeIds(today);
  for (const Shape& shape : Shapes()) {
    if (shape.classes.size() != compact.size()) continue;
    bool ok = true;
    for (int i = 0; i < compact.size() && ok; ++i) ok = Allowed(shape.classes.at(i)).contains(compact.at(i));
    if (ok && shape.format == Format::Current) ok = ids.contains(compact.mid(2, 2));
    if (ok) ok = Fits(shape, compact);
    if (!ok) continue;
    // A dateless plate's groups are letters then digits or digits then letters,
    // so the space must fall between the two kinds.
    return Registration{Display(compact, shape.spaceAfter), shape.format, AgeRowOf(shape, compact, ids)};
  }
  return std::nullopt;
}

bool CharReads(QChar plate, QChar word) {
  if (plate == word) return true;
  switch (plate.unicode()) {
    case '0':
      return word == QLatin1Char('O') || word == QLatin1Char('D');
    case '1':
      return word == QLatin1Char('I') || word == QLatin1Char('L');
    case '2':
      return word == QLatin1Char('Z') || word == QLatin1Char('R');
    case '3':
      return word == QLatin1Char('E');
    case '4':
      return word == QLatin1Char('A');
    case '5':
      return word == QLatin1Char('S');
    case '6':
    case '9':
      return word == QLatin1Char('G');
    case '7':
      return word == QLatin1Char('T');
    case '8':
      return word == QLatin1Char('B');
    default:
      return false;
  }
}

int ReadingScore(int substitutions, int extras) {
  int score = substitutions == 0 ? 1 : (substitutions <= 2 ? 2 : substitutions);
  score += extras;
  return std::min(score, 20);
}

std::vector<Reading> ReadingsOf(const QString& word, const QDate& today) {
  std::vector<Reading> out;
  std::set<QString> seen;
  const int n = static_cast<int>(word.size());
  if (n < 1 || n > 9) return out;
  const QStringList ids = AgeIds(today);
  // Plates that spell `spelt` with substitutions and up to two free characters
  // before or after it; `dropped` letters of the word are missing from it.
  auto spell = [&](const QString& spelt, int dropped, size_t cap) {
    const int k = static_cast<int>(spelt.size());
    for (const Shape& shape : Shapes()) {
      const int m = static_cast<int>(shape.classes.size());
      for (int extras = 0; extras <= 2; ++extras) {
        if (m != k + extras) continue;
        for (int lead = 0; lead <= extras; ++lead) {
          Options options(m);
          bool possible = true;
          for (int i = 0; i < m && possible; ++i) {
            const int w = i - lead;
            if (w < 0 || w >= k) {
              options[i] = QStringLiteral("_");
              continue;
            }
            for (const QChar c : Allowed(shape.classes.at(i))) {
              if (CharReads(c, spelt.at(w))) options[i] += c;
            }
            possible = !options[i].isEmpty();
          }
          if (!possible) continue;
          Enumerate(shape, options, ids, [&](const QString& compact) {
            const QString pattern = Display(compact, shape.spaceAfter);
            if (!seen.insert(pattern).second) return true;
            int subs = 0;
            for (int i = 0; i < m; ++i) {
              const int w = i - lead;
              if (w >= 0 && w < k && compact.at(i) != spelt.at(w)) ++subs;
            }
            out.push_back({pattern, shape.format, subs, extras, false, dropped});
            return out.size() < cap;
          });
        }
      }
    }
  };
  spell(word, 0, 500);
  // Plates that read as the word in a rear-view mirror: the reversed plate, each
  // character as it looks mirrored.
  for (const Shape& shape : Shapes()) {
    if (shape.classes.size() != word.size()) continue;
    Options options(n);
    bool possible = true;
    for (int i = 0; i < n && possible; ++i) {
      const QChar wanted = word.at(n - 1 - i);
      for (const QChar c : Allowed(shape.classes.at(i))) {
        if (MirrorOf(c) == wanted) options[i] += c;
      }
      possible = !options[i].isEmpty();
    }
    if (!possible) continue;
    Enumerate(shape, options, ids, [&](const QString& compact) {
      const QString pattern = Display(compact, shape.spaceAfter);
      if (seen.insert(pattern).second) out.push_back({pattern, shape.format, 2, 0, true});
      return out.size() < 600;
    });
  }
  // The loosest readings leave out one vowel, as plates often do ("5 MTH" for
  // SMITH); never the first letter, and only of words of four letters or more.
  static const QString kVowels = QStringLiteral("AEIOU");
  for (int i = 1; n >= 4 && i < n; ++i) {
    if (kVowels.contains(word.at(i))) spell(QString(word).remove(i, 1), 1, 700);
  }
  return out;
}

std::vector<Registration> ExpandRange(const QString& pattern, const QDate& today, int cap) {
  std::vector<Registration> out;
  const qsizetype space = pattern.indexOf(QLatin1Char(' '));
  QString compact = pattern.toUpper();
  compact.remove(QLatin1Char(' '));
  const QStringList ids = AgeIds(today);
  std::set<QString> seen;
  for (const Shape& shape : Shapes()) {
    if (shape.classes.size() != compact.size()) continue;
    if (space >= 0 && space != shape.spaceAfter) continue;
    Options options(compact.size());
    bool possible = true;
    for (int i = 0; i < compact.size() && possible; ++i) {
      const QString& allowed = Allowed(shape.classes.at(i));
      if (compact.at(i) == QLatin1Char('_')) {
        options[i] = allowed;
      } else {
        possible = allowed.contains(compact.at(i));
        options[i] = QString(compact.at(i));
      }
    }
    if (!possible) continue;
    if (static_cast<int>(out.size()) >= cap) break;
    Enumerate(shape, options, ids, [&](const QString& plate) {
      if (seen.insert(plate).second) {
        out.push_back({Display(plate, shape.spaceAfter), shape.format, AgeRowOf(shape, plate, ids)});
      }
      return static_cast<int>(out.size()) < cap;
    });
  }
  return out;
}

std::optional<Reading> ReadingOfPlate(const Registration& plate, const QString& word, const QDate& today) {
  std::optional<Reading> best;
  for (const Reading& r : ReadingsOf(word, today)) {
    if (r.pattern.size() != plate.text.size()) continue;
    bool fits = true;
    for (qsizetype i = 0; i < plate.text.size() && fits; ++i) {
      fits = r.pattern.at(i) == QLatin1Char('_') || r.pattern.at(i) == plate.text.at(i);
    }
    if (fits && (!best || r.score() < best->score())) best = r;
  }
  return best;
}

std::vector<Registration> Neighbours(const Registration& plate, const QDate& today, int cap) {
  // One list per changed position, then taken in turn, so that every position
  // has its say.
  std::vector<std::vector<Registration>> byPosition;
  for (qsizetype i = 0; i < plate.text.size(); ++i) {
    if (plate.text.at(i) == QLatin1Char(' ')) continue;
    QString pattern = plate.text;
    pattern[i] = QLatin1Char('_');
    byPosition.emplace_back();
    for (const Registration& r : ExpandRange(pattern, today, 64)) {
      if (r.format == plate.format && r.text != plate.text) byPosition.back().push_back(r);
    }
  }
  std::vector<Registration> out;
  for (size_t k = 0; static_cast<int>(out.size()) < cap; ++k) {
    bool any = false;
    for (const std::vector<Registration>& list : byPosition) {
      if (k >= list.size() || static_cast<int>(out.size()) == cap) continue;
      out.push_back(list[k]);
      any = true;
    }
    if (!any) break;
  }
  return out;
}

uint64_t StableHash(const QString& text, uint64_t seed) {
  uint64_t h = 1469598103934665603ULL ^ seed;
  for (const QChar c : text) {
    h ^= c.unicode();
    h *= 1099511628211ULL;
  }
  return h;
}

char SourceOf(const QString& plateText) {
  const uint64_t h = StableHash(plateText, 17) % 100;
  return h < 55 ? 'd' : (h < 85 ? 'e' : 't');
}

double PriceOf(const Registration& r, int score, char source) {
  QString compact = r.text;
  compact.remove(QLatin1Char(' '));
  const int len = static_cast<int>(compact.size());
  double base = 399;
  switch (r.format) {
    case Format::Dateless: {
      static const double byLength[] = {0, 60000, 25000, 9000, 2600, 1500, 800, 500};
      base = byLength[std::clamp(len, 1, 7)];
      break;
    }
    case Format::Suffix:
      base = len <= 5 ? 650 : (len == 6 ? 500 : 400);
      break;
    case Format::Prefix:
      base = len <= 5 ? 550 : (len == 6 ? 420 : 320);
      break;
    case Format::Current:
      base = 299;
      break;
    case Format::NorthernIreland: {
      // Dateless too, but less sought after than the mainland's.
      static const double byLength[] = {0, 0, 0, 0, 1400, 900, 520, 380};
      base = byLength[std::clamp(len, 4, 7)];
      break;
    }
  }
  const double closeness = score <= 1 ? 1.5 : (score == 2 ? 0.85 : (score <= 5 ? 0.7 : 0.6));
  const double jitter = 0.85 + (StableHash(r.text, 99) % 1000) / 2500.0;
  double price = std::max(250.0, base * closeness * jitter);
  switch (source) {
    case 'e':
      return std::floor(price * 1.1) + 0.99;
    case 't':
      return std::round(price * 1.2 / 50) * 50;
    default:
      return std::round(price);
  }
}

}  // namespace demo
