#include "ranges/range_pages.h"

#include <gtest/gtest.h>

#include "service/links.h"

TEST(FillRangePattern, FillsTheDisplayPatternFromThePlate) {
  const struct {
    const char* plate;
    const char* mark;
    const char* chars;
    const char* result;
  } cases[] = {
      {"AB12 CDE", "AB__ CDE", "AB__ CDE", "AB12CDE"},
      {"AB12 CDE", "AB__ CDE", "A8__ C0E", "A812C0E"},
      {"AB1 CDE", "AB__ CDE", "AB__ CDE", "AB__CDE"},  // lengths differ
      {"AB12 CDE", "AB__ CDE", "", ""},
      {"R0SE 1", "R0SE _", "R0SE _", "R0SE1"},
      {"AB12CDE", "A_____E", "A__", "AB1"},    // more underscores in the mark than in the pattern
      {"AB12CDE", "AB12CDE", "ROSE", "ROSE"},  // nothing variable
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FillRangePattern(QString::fromUtf8(c.plate), QString::fromUtf8(c.mark), QString::fromUtf8(c.chars)),
              QString::fromUtf8(c.result))
        << c.plate << " " << c.mark << " " << c.chars;
  }
}

TEST(RangePage, RequestFieldsInOrder) {
  RangeRequest r{QStringLiteral("R0__SE"), QStringLiteral("R0__SE"), QStringLiteral("d"), 3, 5000, 20};
  const FormFields expected = {
      {QStringLiteral("range"), QStringLiteral("R0__SE")}, {QStringLiteral("chars"), QStringLiteral("R0__SE")},
      {QStringLiteral("score"), QStringLiteral("20")},     {QStringLiteral("cost"), QStringLiteral("5000")},
      {QStringLiteral("page"), QStringLiteral("3")},       {QStringLiteral("emode"), QStringLiteral("d")}};
  EXPECT_EQ(RangeRequestFields(r), expected);
}

TEST(RangePage, ParsesPlatesAfterTheFirstTwoChildren) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  const auto rows = ParseRangePage(
      R"(<range><p m="XX11 XXX" h="1"/><p m="YY" h="1"/>
         <p m="AB12 CDE" h="1250.5" e="d" d=" https://a "/><other/><p m="AB13 CDE" h="POA" e="e"/>
         <p m="AB14 CDE" h="" e="t"/><p m="AB15 CDE" h="9" e="zz"/></range>)",
      QStringLiteral("AB__ CDE"), QStringLiteral("AB__ CDE"), uk);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].plateText, QStringLiteral("AB12CDE"));
  EXPECT_EQ(rows[0].mark, QStringLiteral("AB12 CDE"));
  EXPECT_EQ(rows[0].lowText, QStringLiteral("£1,250.50"));
  EXPECT_EQ(rows[0].icon, SourceIcon::Dvla);
  EXPECT_EQ(rows[0].link, QStringLiteral("https://a"));
  EXPECT_EQ(rows[1].lowText, QStringLiteral("£POA"));
  EXPECT_EQ(rows[1].icon, SourceIcon::Ebay);
  EXPECT_EQ(rows[2].lowText, QStringLiteral("£"));
  EXPECT_EQ(rows[2].icon, SourceIcon::Trader);
  EXPECT_EQ(rows[3].icon, SourceIcon::Trader);  // anything else is a trader
  try {
    ParseRangePage("", QString(), QString(), uk);
    FAIL();
  } catch (const ServiceError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("The server returned no range XML."));
  }
  EXPECT_THROW(ParseRangePage("<a><b></a>", QString(), QString(), uk), ServiceError);
}

TEST(RangePage, PagingRule) {
  EXPECT_TRUE(WantsNextRangePage(false, true, 1000, 451, 400));   // 149 from the end
  EXPECT_FALSE(WantsNextRangePage(false, true, 1000, 450, 400));  // 150
  EXPECT_FALSE(WantsNextRangePage(true, true, 1000, 900, 400));
  EXPECT_FALSE(WantsNextRangePage(false, false, 1000, 900, 400));
}

TEST(Links, OnlyWebMailAndPhoneSchemesAreOpened) {
  for (const char* ok : {"https://x.example/a", "HTTP://x", "mailto:a@b.c", "tel:+441234", " https://x "}) {
    EXPECT_TRUE(IsOpenableLinkScheme(QString::fromUtf8(ok))) << ok;
  }
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "x-scheme:run",
                          "/usr/bin/xterm", "www.example.com", "", ":nothing"}) {
    EXPECT_FALSE(IsOpenableLinkScheme(QString::fromUtf8(bad))) << bad;
  }
}
