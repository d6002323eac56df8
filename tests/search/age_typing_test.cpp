/*
 * Checks AgeRowForTyped, which maps a typed registration or age identifier to the index of the
 * matching row, or to no row, in a list built from registration::AgePeriods for one fixed day.
 */
#include "search/age_typing.h"

#include <gtest/gtest.h>

#include "registration/registration_rules.h"

namespace {
// AgePeriods and AgeRowForTyped both take this fixed date, so the rows and the expected matches do
// not change with the day the test runs.
const QDate kToday(2026, 12, 13);
}  // namespace

TEST(AgeTyping, ARegistrationOrIdentifierSelectsTheRowItDatesFrom) {
  std::vector<AgeRow> rows;
  for (const registration::AgePeriod& p : registration::AgePeriods(kToday)) rows.push_back({p.label, p.code});
  const auto rowLabel = [&](const char* typed) -> QString {
    const std::optional<int> row = AgeRowForTyped(QLatin1String(typed), rows, kToday);
    return row ? rows[static_cast<size_t>(*row)].label : QStringLiteral("none");
  };
  EXPECT_EQ(rowLabel("AB12 CDE"), QStringLiteral("Mar - Aug 2012 (12)"));
  EXPECT_EQ(rowLabel("ab12cde"), QStringLiteral("Mar - Aug 2012 (12)"));
  EXPECT_EQ(rowLabel("12"), QStringLiteral("Mar - Aug 2012 (12)"));
  EXPECT_EQ(rowLabel("62"), QStringLiteral("Sep 2012 - Feb 2013 (62)"));
  EXPECT_TRUE(rowLabel("A123 BCD").contains(QStringLiteral("A prefix"))) << rowLabel("A123 BCD").toStdString();
  EXPECT_TRUE(rowLabel("ABC 123A").contains(QStringLiteral("A suffix"))) << rowLabel("ABC 123A").toStdString();
  // Dateless plates, empty text, plain words, unused codes, lone digits and a registration cut
  // short before its last letters all give no row.
  for (const char* nothing : {"ROS 3", "", "HELLO", "99", "1", "AB12", "7"}) {
    EXPECT_EQ(rowLabel(nothing), QStringLiteral("none")) << nothing;
  }
  // A list that lacks the period selects nothing.
  EXPECT_FALSE(
      AgeRowForTyped(QStringLiteral("62"), {{QStringLiteral("1963 (A suffix)"), QStringLiteral("A")}}, kToday));
}
