#include "registration/registration_rules.h"

#include <algorithm>

namespace registration {

namespace {

const QString kDatelessLetters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXY");  // no I, Q, Z
const QString kYearLetters = QStringLiteral("ABCDEFGHJKLMNPRSTVWXY");        // no I, O, Q, U, Z
const QString kSerialLetters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXYZ");   // no I, Q
const QString kTagLetters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXY");       // no I, Q, Z
const QString kIrishLetters = QStringLiteral("ABCDEFGHIJKLMNOPRSTUVWXYZ");   // no Q
// The two-letter codes issued in Northern Ireland, each holding an I or a Z.
const QStringList kIrishCodes = {
    QStringLiteral("AZ"), QStringLiteral("BZ"), QStringLiteral("CZ"), QStringLiteral("DZ"), QStringLiteral("EZ"),
    QStringLiteral("FZ"), QStringLiteral("GZ"), QStringLiteral("HZ"), QStringLiteral("IA"), QStringLiteral("IB"),
    QStringLiteral("IG"), QStringLiteral("IJ"), QStringLiteral("IL"), QStringLiteral("IW"), QStringLiteral("JI"),
    QStringLiteral("JZ"), QStringLiteral("KZ"), QStringLiteral("LZ"), QStringLiteral("MZ"), QStringLiteral("NZ"),
    QStringLiteral("OI"), QStringLiteral("OZ"), QStringLiteral("PZ"), QStringLiteral("RZ"), QStringLiteral("SZ"),
    QStringLiteral("TZ"), QStringLiteral("UI"), QStringLiteral("UZ"), QStringLiteral("VZ"), QStringLiteral("WZ"),
    QStringLiteral("XI"), QStringLiteral("XZ"), QStringLiteral("YZ")};

// The letters that stand first (or second) in one of the codes.
QString CodeLetters(int position) {
  QString letters;
  for (const QString& code : kIrishCodes) {
    if (!letters.contains(code.at(position))) letters += code.at(position);
  }
  std::sort(letters.begin(), letters.end());
  return letters;
}
const QString kDigits = QStringLiteral("0123456789");
const QString kNonZero = QStringLiteral("123456789");

const char* kSuffixYears[] = {"1963",    "1964",    "1965",    "1966",    "1967",    "1967-68", "1968-69",
                              "1969-70", "1970-71", "1971-72", "1972-73", "1973-74", "1974-75", "1975-76",
                              "1976-77", "1977-78", "1978-79", "1979-80", "1980-81", "1981-82", "1982-83"};
const char* kPrefixYears[] = {"1983-84", "1984-85", "1985-86", "1986-87",   "1987-88", "1988-89", "1989-90",
                              "1990-91", "1991-92", "1992-93", "1993-94",   "1994-95", "1995-96", "1996-97",
                              "1997-98", "1998-99", "1999",    "1999-2000", "2000",    "2000-01", "2001"};

// Month names for the fit text: English whatever the user's locale.
const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};

bool IsTwoDigits(const QString& code) {
  return code.size() == 2 && kDigits.contains(code.at(0)) && kDigits.contains(code.at(1));
}

// The first day of the period a year letter or age identifier of a dated format
// stands for; nullopt when the code is none of that format's.
std::optional<QDate> PeriodStart(Format format, const QString& code) {
  switch (format) {
    case Format::Dateless:
    case Format::NorthernIreland:
      return std::nullopt;
    case Format::Suffix: {
      const int i = code.size() == 1 ? static_cast<int>(kYearLetters.indexOf(code.front())) : -1;
      if (i < 0) return std::nullopt;
      // A to E each ran for a calendar year from 1963; from F (1967) each began on 1 August.
      const int f = static_cast<int>(kYearLetters.indexOf(QLatin1Char('F')));
      return i < f ? QDate(1963 + i, 1, 1) : QDate(1967 + (i - f), 8, 1);
    }
    case Format::Prefix: {
      const int i = code.size() == 1 ? static_cast<int>(kYearLetters.indexOf(code.front())) : -1;
      if (i < 0) return std::nullopt;
      // A (1983) to S (1998) each began on 1 August; from T the letters changed
      // twice a year, on 1 March (T, W, Y) and 1 September (V, X).
      const int t = static_cast<int>(kYearLetters.indexOf(QLatin1Char('T')));
      if (i < t) return QDate(1983 + i, 8, 1);
      const int half = i - t;
      return QDate(1999 + half / 2, half % 2 == 0 ? 3 : 9, 1);
    }
    case Format::Current: {
      if (!IsTwoDigits(code)) return std::nullopt;
      const int n = code.toInt();
      // The scheme began with 51 in September 2001: 00, 01 and 50 were never issued.
      if (n < 2 || n == 50) return std::nullopt;
      return n < 50 ? QDate(2000 + n, 3, 1) : QDate(2000 + n - 50, 9, 1);
    }
  }
  return std::nullopt;
}

}  // namespace

namespace detail {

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
    // Northern Ireland: one of its two-letter codes (see Fits), alone or after
    // one serial letter, then one to four digits; or the digits first, before a
    // code alone, as the reversed series ran ("1 IA").
    for (int d = 1; d <= 4; ++d) {
      const QString digits = QStringLiteral("N") + QString(d - 1, QLatin1Char('n'));
      s.push_back({Format::NorthernIreland, QStringLiteral("Cc") + digits, 2});
      s.push_back({Format::NorthernIreland, QStringLiteral("RCc") + digits, 3});
      s.push_back({Format::NorthernIreland, digits + QStringLiteral("Cc"), d});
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
    case 'C': {
      static const QString first = CodeLetters(0);
      return first;
    }
    case 'c': {
      static const QString second = CodeLetters(1);
      return second;
    }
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

bool Fits(const Shape& shape, const QString& compact) {
  if (shape.format != Format::NorthernIreland) return true;
  const qsizetype at = shape.classes.indexOf(QLatin1Char('C'));
  if (at < 0 || at + 2 > compact.size()) return false;
  const QChar first = compact.at(at);
  const QChar second = compact.at(at + 1);
  const QChar free = QLatin1Char('_');
  return std::any_of(kIrishCodes.begin(), kIrishCodes.end(), [&](const QString& code) {
    return (first == free || first == code.at(0)) && (second == free || second == code.at(1));
  });
}

}  // namespace detail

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
  for (const QString& id : detail::AgeIds(today)) {
    const int n = id.toInt();
    const int year = 2000 + (n >= 50 ? n - 50 : n);
    const QString label = n >= 50 ? QStringLiteral("Sep %1 - Feb %2 (%3)").arg(year).arg(year + 1).arg(id)
                                  : QStringLiteral("Mar - Aug %1 (%2)").arg(year).arg(id);
    rows.push_back({label, id});
  }
  return rows;
}

std::optional<Registration> ParseRegistration(const QString& text, const QDate& today) {
  using namespace detail;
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

QString AgeIdentifier(const Registration& r) {
  QString compact = r.text;
  compact.remove(QLatin1Char(' '));
  switch (r.format) {
    case Format::Dateless:
    case Format::NorthernIreland:
      return {};
    case Format::Suffix:
      return compact.right(1);
    case Format::Prefix:
      return compact.left(1);
    case Format::Current:
      return compact.mid(2, 2);
  }
  return {};
}

std::optional<QDate> FirstRegisteredFrom(const Registration& r) {
  return PeriodStart(r.format, AgeIdentifier(r));
}

QString VehicleFit(const Registration& r) {
  if (r.format == Format::Dateless || r.format == Format::NorthernIreland) return QStringLiteral("Fits any vehicle");
  const std::optional<QDate> from = FirstRegisteredFrom(r);
  if (!from) return {};
  return QStringLiteral("Fits vehicles first registered on or after %1 %2 %3")
      .arg(from->day())
      .arg(QLatin1String(kMonthNames[from->month() - 1]))
      .arg(from->year());
}

const QStringList& NorthernIrelandCodes() {
  return kIrishCodes;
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

namespace {

bool Reads(QStringView plate, QStringView word) {
  if (plate.size() != word.size()) return false;
  for (qsizetype i = 0; i < plate.size(); ++i) {
    if (!CharReads(plate.at(i), word.at(i))) return false;
  }
  return true;
}

}  // namespace

WordReading ReadWord(const QString& mark, const QString& word) {
  const QStringList groups = mark.simplified().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QStringList wordGroups = word.simplified().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString plate = groups.join(QString());
  const QString spelt = wordGroups.join(QString());
  if (plate.isEmpty() || spelt.isEmpty()) return {};
  // A word written as the mark's groups, gap and all, reads as displayed.
  if (wordGroups.size() > 1 && wordGroups.size() == groups.size()) {
    bool all = true;
    for (qsizetype g = 0; g < groups.size() && all; ++g) all = Reads(groups.at(g), wordGroups.at(g));
    if (all) return {ReadingSpan::WithinGroup, groups.join(QLatin1Char(' '))};
  }
  // Where each group starts in the compact mark.
  std::vector<qsizetype> groupOf(static_cast<size_t>(plate.size()));
  std::vector<qsizetype> starts;
  for (qsizetype g = 0, at = 0; g < groups.size(); at += groups.at(g).size(), ++g) {
    starts.push_back(at);
    for (qsizetype i = 0; i < groups.at(g).size(); ++i) groupOf[static_cast<size_t>(at + i)] = g;
  }
  WordReading best;
  {
    for (qsizetype from = 0; from + spelt.size() <= plate.size(); ++from) {
      if (!Reads(QStringView(plate).mid(from, spelt.size()), spelt)) continue;
      const qsizetype to = from + spelt.size();  // one past the last character read
      const qsizetype first = groupOf[static_cast<size_t>(from)];
      const qsizetype last = groupOf[static_cast<size_t>(to - 1)];
      if (first == last) return {ReadingSpan::WithinGroup, groups.at(first)};
      const bool wholeGroups = starts[static_cast<size_t>(first)] == from &&
                               (last + 1 == groups.size() ? plate.size() : starts[static_cast<size_t>(last + 1)]) == to;
      if (wholeGroups) {
        best = {ReadingSpan::ClosesGap, plate.mid(from, to - from)};
      } else if (best.span == ReadingSpan::None) {
        const QStringList parts{plate.left(from), plate.mid(from, to - from), plate.mid(to)};
        QStringList shown;
        for (const QString& part : parts) {
          if (!part.isEmpty()) shown << part;
        }
        best = {ReadingSpan::MovesGap, shown.join(QLatin1Char(' '))};
      }
    }
  }
  return best;
}

std::optional<TypedPeriod> PeriodTyped(const QString& text, const QDate& today) {
  QString compact;
  for (const QChar c : text) {
    if (!c.isSpace()) compact += c.toUpper();
  }
  // Two digits alone can only be an age identifier of the current format.
  if (IsTwoDigits(compact)) {
    if (!detail::AgeIds(today).contains(compact)) return std::nullopt;
    return TypedPeriod{Format::Current, compact};
  }
  const std::optional<Registration> r = ParseRegistration(compact, today);
  if (!r) return std::nullopt;
  const QString code = AgeIdentifier(*r);
  if (code.isEmpty()) return std::nullopt;
  return TypedPeriod{r->format, code};
}

}  // namespace registration
