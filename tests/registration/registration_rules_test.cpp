#include "registration/registration_rules.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>

using namespace registration;

namespace {

const QDate kToday(2026, 12, 12);

// ISO date, or "none", so that a failure shows both sides as text.
QString DateText(const std::optional<QDate>& date) {
  return date ? date->toString(Qt::ISODate) : QStringLiteral("none");
}

// Runs a test under a locale whose month names are not English.
class GermanLocale {
 public:
  GermanLocale() : saved_(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~GermanLocale() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

}  // namespace

// Every format, with the first and last period of each run of dates and the
// places where the rhythm changes: the year letter or age identifier a plate
// carries, the day its period began, what it fits and the age-list row it
// dates from.
TEST(RegistrationRules, WhatEachPlateDatesFrom) {
  const QString anyVehicle = QStringLiteral("Fits any vehicle");
  const struct {
    const char* text;
    std::optional<Format> format;  // nullopt: no registration (yet)
    const char* code;
    const char* from;      // ISO date, or "none"
    const char* fitsFrom;  // "1 September 2012", or nullptr for any vehicle
    const char* ageRow;    // the label of its row of the age list
  } cases[] = {
      {"ROS 3", Format::Dateless, "", "none", nullptr, "Before 1963 (dateless only)"},
      {"1234abc", Format::Dateless, "", "none", nullptr, "Before 1963 (dateless only)"},
      {"AIA 1234", Format::NorthernIreland, "", "none", nullptr, "Before 1963 (dateless only)"},
      {"ABC 123A", Format::Suffix, "A", "1963-01-01", "1 January 1963", "1963 (A suffix)"},
      {"ABC 123E", Format::Suffix, "E", "1967-01-01", "1 January 1967", "1967 (E suffix)"},
      {"ABC 123F", Format::Suffix, "F", "1967-08-01", "1 August 1967", "1967-68 (F suffix)"},
      {"ABC 12G", Format::Suffix, "G", "1968-08-01", "1 August 1968", "1968-69 (G suffix)"},
      {"ABC 1Y", Format::Suffix, "Y", "1982-08-01", "1 August 1982", "1982-83 (Y suffix)"},
      {"A123 BCD", Format::Prefix, "A", "1983-08-01", "1 August 1983", "1983-84 (A prefix)"},
      {"R123 BCD", Format::Prefix, "R", "1997-08-01", "1 August 1997", "1997-98 (R prefix)"},
      {"S123 BCD", Format::Prefix, "S", "1998-08-01", "1 August 1998", "1998-99 (S prefix)"},
      {"T123 BCD", Format::Prefix, "T", "1999-03-01", "1 March 1999", "1999 (T prefix)"},
      {"V12 BCD", Format::Prefix, "V", "1999-09-01", "1 September 1999", "1999-2000 (V prefix)"},
      {"W1 BCD", Format::Prefix, "W", "2000-03-01", "1 March 2000", "2000 (W prefix)"},
      {"X123 BCD", Format::Prefix, "X", "2000-09-01", "1 September 2000", "2000-01 (X prefix)"},
      {"Y123 BCD", Format::Prefix, "Y", "2001-03-01", "1 March 2001", "2001 (Y prefix)"},
      {"AB51 CDE", Format::Current, "51", "2001-09-01", "1 September 2001", "Sep 2001 - Feb 2002 (51)"},
      {"AB02 CDE", Format::Current, "02", "2002-03-01", "1 March 2002", "Mar - Aug 2002 (02)"},
      {"AB52 CDE", Format::Current, "52", "2002-09-01", "1 September 2002", "Sep 2002 - Feb 2003 (52)"},
      {"AB12 CDE", Format::Current, "12", "2012-03-01", "1 March 2012", "Mar - Aug 2012 (12)"},
      {"ab62cde", Format::Current, "62", "2012-09-01", "1 September 2012", "Sep 2012 - Feb 2013 (62)"},
      {"AB76 CDE", Format::Current, "76", "2026-09-01", "1 September 2026", "Sep 2026 - Feb 2027 (76)"},
      {"AB27 CDE", std::nullopt, "", "none", nullptr, ""},  // March 2027: not issued yet
  };
  const std::vector<AgePeriod> rows = AgePeriods(kToday);
  // The fit text is English whatever language the user's computer speaks.
  const GermanLocale german;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Registration> r = ParseRegistration(QString::fromLatin1(c.text), kToday);
    ASSERT_EQ(r.has_value(), c.format.has_value());
    if (!r) continue;
    EXPECT_EQ(FormatName(r->format), FormatName(*c.format));
    EXPECT_EQ(AgeIdentifier(*r), QString::fromLatin1(c.code));
    EXPECT_EQ(DateText(FirstRegisteredFrom(*r)), QString::fromLatin1(c.from));
    EXPECT_EQ(VehicleFit(*r), c.fitsFrom ? QStringLiteral("Fits vehicles first registered on or after ") +
                                               QString::fromLatin1(c.fitsFrom)
                                         : anyVehicle);
    ASSERT_LT(r->ageRow, static_cast<int>(rows.size()));
    EXPECT_EQ(rows[r->ageRow].label, QString::fromLatin1(c.ageRow));
  }
}

// Each row of the age list after the first is a period that starts later than
// the one above it, in the first year its label names, and a plate of that
// period dates from that row.
TEST(RegistrationRules, AgeListPeriodsStartInOrder) {
  const std::vector<AgePeriod> rows = AgePeriods(kToday);
  ASSERT_EQ(rows.size(), 1u + 21 + 21 + 51);  // dateless, suffix, prefix, 51 … 76
  QDate previous(1962, 12, 31);
  for (size_t row = 1; row < rows.size(); ++row) {
    const QString& code = rows[row].code;
    SCOPED_TRACE(rows[row].label.toStdString());
    const QString plate = row <= 21   ? QStringLiteral("ABC 123") + code
                          : row <= 42 ? code + QStringLiteral("123 BCD")
                                      : QStringLiteral("AB") + code + QStringLiteral(" CDE");
    const std::optional<Registration> r = ParseRegistration(plate, kToday);
    ASSERT_TRUE(r.has_value()) << plate.toStdString();
    EXPECT_EQ(r->ageRow, static_cast<int>(row));
    EXPECT_EQ(AgeIdentifier(*r), code);
    const std::optional<QDate> from = FirstRegisteredFrom(*r);
    ASSERT_TRUE(from.has_value());
    EXPECT_TRUE(*from > previous) << DateText(from).toStdString() << " is not after "
                                  << DateText(previous).toStdString();
    EXPECT_EQ(QRegularExpression(QStringLiteral("\\d{4}")).match(rows[row].label).captured(),
              QString::number(from->year()));
    // The current format's labels name the month too.
    if (r->format == Format::Current) {
      EXPECT_TRUE(rows[row].label.startsWith(QLocale::c().monthName(from->month(), QLocale::ShortFormat)))
          << DateText(from).toStdString();
    }
    previous = *from;
  }
}

// What a user may type for a period: a plate of a dated format in any case and
// spacing, or the two digits of an age identifier already issued.
TEST(RegistrationRules, PeriodsTypedByAUser) {
  const QDate lastDayBefore76(2026, 8, 31);
  const QDate firstDayOf76(2026, 9, 1);
  const struct {
    const char* text;
    QDate today;
    std::optional<Format> format;  // nullopt: no period
    const char* code;
  } cases[] = {
      {"AB12 CDE", kToday, Format::Current, "12"},
      {"  ab 12cde ", kToday, Format::Current, "12"},
      {"AB12\tCDE", kToday, Format::Current, "12"},
      {"A123 BCD", kToday, Format::Prefix, "A"},
      {"v 1 2 3 b c d", kToday, Format::Prefix, "V"},
      {"ABC 123A", kToday, Format::Suffix, "A"},
      {"abc123y", kToday, Format::Suffix, "Y"},
      {"12", kToday, Format::Current, "12"},
      {" 62 ", kToday, Format::Current, "62"},
      {"51", kToday, Format::Current, "51"},
      {"02", kToday, Format::Current, "02"},
      {"76", firstDayOf76, Format::Current, "76"},
      {"AB76 CDE", firstDayOf76, Format::Current, "76"},
      {"76", lastDayBefore76, std::nullopt, ""},  // not issued until 1 September
      {"AB76 CDE", lastDayBefore76, std::nullopt, ""},
      {"27", kToday, std::nullopt, ""},
      {"50", kToday, std::nullopt, ""},  // never issued
      {"01", kToday, std::nullopt, ""},
      {"00", kToday, std::nullopt, ""},
      {"1", kToday, std::nullopt, ""},
      {"123", kToday, std::nullopt, ""},
      {"C", kToday, std::nullopt, ""},         // a suffix letter or a prefix letter?
      {"ROS 3", kToday, std::nullopt, ""},     // dateless
      {"1234 ABC", kToday, std::nullopt, ""},  // dateless
      {"AIA 1234", kToday, std::nullopt, ""},  // Northern Ireland
      {"AB12 CD", kToday, std::nullopt, ""},
      {"hello!", kToday, std::nullopt, ""},
      {"", kToday, std::nullopt, ""},
      {"   ", kToday, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on " + c.today.toString(Qt::ISODate).toStdString());
    const std::optional<TypedPeriod> period = PeriodTyped(QString::fromLatin1(c.text), c.today);
    ASSERT_EQ(period.has_value(), c.format.has_value());
    if (!period) continue;
    EXPECT_EQ(FormatName(period->format), FormatName(*c.format));
    EXPECT_EQ(period->code, QString::fromLatin1(c.code));
  }
}

// Northern Ireland marks by the two-letter codes issued there: alone or after a
// serial letter, before one to four digits, or after the digits ("1 IA").
// Great Britain's dateless letters never hold I, Q or Z, so a mark such as
// KIM 1 (IM is no code) is neither.
TEST(RegistrationRules, NorthernIrelandByItsCodes) {
  const struct {
    const char* text;
    const char* display;  // nullptr: not a registration
    Format format;
  } cases[] = {
      {"IA1", "IA 1", Format::NorthernIreland},
      {"1ia", "1 IA", Format::NorthernIreland},
      {"az 1234", "AZ 1234", Format::NorthernIreland},
      {"OIW 123", "OIW 123", Format::NorthernIreland},
      {"AIA 99", "AIA 99", Format::NorthernIreland},
      {"1234 XZ", "1234 XZ", Format::NorthernIreland},
      {"KAM 1", "KAM 1", Format::Dateless},
      {"KIM 1", nullptr, Format::NorthernIreland},
      {"DIZ 1234", nullptr, Format::NorthernIreland},
      {"MIK 3", nullptr, Format::NorthernIreland},
      {"BZZ 7", nullptr, Format::NorthernIreland},
      {"IA 0", nullptr, Format::NorthernIreland},
      {"IA 12345", nullptr, Format::NorthernIreland},
      {"QIA 1", nullptr, Format::NorthernIreland},
      {"1 AIA", nullptr, Format::NorthernIreland},
      {"IA", nullptr, Format::NorthernIreland},
      {"ZAB 12", nullptr, Format::NorthernIreland},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = ParseRegistration(QString::fromLatin1(c.text), kToday);
    ASSERT_EQ(r.has_value(), c.display != nullptr);
    if (!r) continue;
    EXPECT_EQ(r->text, QString::fromLatin1(c.display));
    EXPECT_EQ(r->format, c.format);
    EXPECT_EQ(VehicleFit(*r), QStringLiteral("Fits any vehicle"));
  }
  // The 33 codes, each with an I or a Z.
  EXPECT_EQ(NorthernIrelandCodes().size(), 33);
  for (const QString& code : NorthernIrelandCodes()) {
    EXPECT_TRUE(code.contains(QLatin1Char('I')) || code.contains(QLatin1Char('Z'))) << code.toStdString();
    EXPECT_EQ(ParseRegistration(code + QStringLiteral(" 1"), kToday)->format, Format::NorthernIreland);
  }
}

// A plate never makes a vehicle look newer than it is: a current-format
// identifier is there from the first day of its period, and not a day before.
// 2012 is a leap year, so the last day before "12" is 29 February.
TEST(RegistrationRules, ACurrentPeriodStartsOnItsFirstDay) {
  const struct {
    QDate firstRegistered;
    bool fits12;
  } cases[] = {
      {QDate(2012, 3, 1), true},
      {QDate(2012, 3, 2), true},
      {QDate(2012, 2, 29), false},
      {QDate(2012, 2, 28), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstRegistered.toString(Qt::ISODate).toStdString());
    const std::optional<Registration> plate = ParseRegistration(QStringLiteral("AB12 CDE"), c.firstRegistered);
    ASSERT_EQ(plate.has_value(), c.fits12);
    EXPECT_EQ(PeriodTyped(QStringLiteral("12"), c.firstRegistered).has_value(), c.fits12);
    const std::vector<AgePeriod> rows = AgePeriods(c.firstRegistered);
    EXPECT_EQ(rows.back().code == QStringLiteral("12"), c.fits12) << rows.back().label.toStdString();
    if (plate) {
      EXPECT_LE(FirstRegisteredFrom(*plate).value_or(QDate()), c.firstRegistered);
    }
  }
}
