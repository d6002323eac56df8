#include "demo_service/registrations.h"

#include <gtest/gtest.h>

using namespace demo;

namespace {
const QDate kToday(2026, 12, 12);
}

TEST(DemoRegistrations, RecognisesTheFourFormats) {
  const struct {
    const char* text;
    bool valid;
    const char* display;
    Format format;
  } cases[] = {
      {"A1", true, "A 1", Format::Dateless},           {"ROS3", true, "ROS 3", Format::Dateless},
      {"1234ABC", true, "1234 ABC", Format::Dateless}, {"ABC1234", true, "ABC 1234", Format::Dateless},
      {"ABCD1", false, "", Format::Dateless},                                                   // four letters
      {"QAB1", false, "", Format::Dateless},                                                    // Q is never used
      {"ZZ 1", false, "", Format::Dateless},           {"A0", false, "", Format::Dateless},     // no leading zero
      {"ABC123A", true, "ABC 123A", Format::Suffix},   {"ABC123I", false, "", Format::Suffix},  // I is no year letter
      {"ABC12O", false, "", Format::Suffix},           {"A123BCD", true, "A123 BCD", Format::Prefix},
      {"U123BCD", false, "", Format::Prefix},          {"AB12CDE", true, "AB12 CDE", Format::Current},
      {"AB76CDE", true, "AB76 CDE", Format::Current},  // September 2026
      {"AB27CDE", false, "", Format::Current},         // not issued yet
      {"AB50CDE", false, "", Format::Current},         // no such age identifier
      {"IB12CDE", false, "", Format::Current},         {"", false, "", Format::Dateless},
  };
  for (const auto& c : cases) {
    const auto r = ParseRegistration(QString::fromLatin1(c.text), kToday);
    EXPECT_EQ(r.has_value(), c.valid) << c.text;
    if (r && c.valid) {
      EXPECT_EQ(r->text, QString::fromLatin1(c.display)) << c.text;
      EXPECT_EQ(r->format, c.format) << c.text;
    }
  }
}

TEST(DemoRegistrations, AgeValuesNeverMakeAVehicleLookNewer) {
  const std::vector<AgePeriod> rows = AgePeriods(kToday);
  ASSERT_EQ(rows.front().code, QStringLiteral("-"));
  EXPECT_EQ(rows.back().code, QStringLiteral("76"));
  EXPECT_EQ(rows.size(), 1u + 21 + 21 + 51);  // dateless, suffix, prefix, 51 … 76
  auto age = [&](const char* plate) { return AgeValue(*ParseRegistration(QString::fromLatin1(plate), kToday)); };
  EXPECT_EQ(age("ROS 3"), -1);  // fits every vehicle, even one of row 0
  EXPECT_LT(age("ABC 123A"), age("ABC 123Y"));
  EXPECT_LT(age("ABC 123Y"), age("A123 BCD"));
  EXPECT_LT(age("Y123 BCD"), age("AB51 CDE"));
  EXPECT_LT(age("AB51 CDE"), age("AB02 CDE"));
  EXPECT_LT(age("AB02 CDE"), age("AB52 CDE"));
  // The row of the plate's own period offers it; the row before does not.
  const int row = AgeValue(*ParseRegistration(QStringLiteral("AB12CDE"), kToday)) + 1;
  EXPECT_TRUE(rows[row].label.contains(QStringLiteral("(12)")));
}

TEST(DemoRegistrations, SubstitutionsAndScores) {
  const struct {
    char plate;
    char word;
    bool reads;
  } pairs[] = {{'0', 'O', true},  {'0', 'D', true}, {'1', 'I', true}, {'1', 'L', true}, {'2', 'Z', true},
               {'2', 'R', true},  {'3', 'E', true}, {'4', 'A', true}, {'5', 'S', true}, {'6', 'G', true},
               {'7', 'T', true},  {'8', 'B', true}, {'9', 'G', true}, {'A', 'A', true}, {'3', 'B', false},
               {'A', '4', false}, {'8', 'S', false}};
  for (const auto& p : pairs)
    EXPECT_EQ(CharReads(QLatin1Char(p.plate), QLatin1Char(p.word)), p.reads) << p.plate << p.word;
  EXPECT_EQ(ReadingScore(0, 0), 1);
  EXPECT_EQ(ReadingScore(1, 0), 2);
  EXPECT_EQ(ReadingScore(2, 0), 2);
  EXPECT_EQ(ReadingScore(3, 0), 3);
  EXPECT_EQ(ReadingScore(1, 2), 4);
  EXPECT_EQ(ReadingScore(30, 5), 20);
}

TEST(DemoRegistrations, ReadingsOfAWord) {
  const std::vector<Reading> readings = ReadingsOf(QStringLiteral("ROSE"), kToday);
  auto find = [&](const char* pattern) {
    for (const Reading& r : readings) {
      if (r.pattern == QLatin1String(pattern)) return r;
    }
    return Reading{};
  };
  EXPECT_EQ(find("ROS 3").score(), 2);
  EXPECT_EQ(find("RO 53").score(), 2);
  EXPECT_TRUE(find("ROS 3_").isRange());
  EXPECT_EQ(find("ROS 3_").score(), 3);
  for (const Reading& r : readings) {
    EXPECT_TRUE(r.isRange() || ParseRegistration(r.pattern, kToday)) << r.pattern.toStdString();
  }
  // A plate that reads as the word in a mirror: EMMA mirrored is AMM 3.
  bool mirrored = false;
  for (const Reading& r : ReadingsOf(QStringLiteral("EMMA"), kToday))
    mirrored |= r.mirror && r.pattern == QStringLiteral("AMM 3");
  EXPECT_TRUE(mirrored);
  EXPECT_TRUE(ReadingsOf(QString(), kToday).empty());
}

TEST(DemoRegistrations, RangesExpandToValidPlates) {
  const std::vector<Registration> plates = ExpandRange(QStringLiteral("ROS 3_"), kToday);
  ASSERT_GE(plates.size(), 10u);
  for (const Registration& r : plates) {
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("ROS 3"))) << r.text.toStdString();
    EXPECT_TRUE(ParseRegistration(r.text, kToday).has_value()) << r.text.toStdString();
  }
  // Both dateless digits and suffix year letters fill "ROS 3_".
  bool dateless = false, suffix = false;
  for (const Registration& r : plates) {
    dateless |= r.format == Format::Dateless;
    suffix |= r.format == Format::Suffix;
  }
  EXPECT_TRUE(dateless && suffix);
  const std::vector<Registration> again = ExpandRange(QStringLiteral("ROS 3_"), kToday);
  ASSERT_EQ(again.size(), plates.size());
  EXPECT_EQ(again.back().text, plates.back().text);  // same order every time
  EXPECT_TRUE(ExpandRange(QStringLiteral("QQ__"), kToday).empty());
  EXPECT_LE(ExpandRange(QStringLiteral("___ ____"), kToday, 50).size(), 50u);
}

TEST(DemoRegistrations, PricesAndSourcesAreRepeatable) {
  const Registration r = *ParseRegistration(QStringLiteral("ROS3"), kToday);
  EXPECT_EQ(SourceOf(r.text), SourceOf(r.text));
  EXPECT_EQ(PriceOf(r, 2, 'd'), PriceOf(r, 2, 'd'));
  EXPECT_GT(PriceOf(r, 1, 'd'), PriceOf(r, 2, 'd'));  // closer is dearer
  const Registration current = *ParseRegistration(QStringLiteral("AB12CDE"), kToday);
  EXPECT_GE(PriceOf(current, 20, 'd'), 250);                // DVLA stock from £250
  EXPECT_GT(PriceOf(r, 2, 'd'), PriceOf(current, 2, 'd'));  // shorter is dearer
}

TEST(DemoRegistrations, NorthernIrelandSeries) {
  const std::vector<Registration> kz = ExpandRange(QStringLiteral("KZ _"), kToday);
  ASSERT_EQ(kz.size(), 9u);  // KZ 1 to KZ 9
  EXPECT_EQ(kz.front().text, QStringLiteral("KZ 1"));
  // A free letter of a code takes only the letters that make one of the codes.
  for (const Registration& r : ExpandRange(QStringLiteral("I_ 1"), kToday)) {
    EXPECT_TRUE(registration::detail::Fits({Format::NorthernIreland, QStringLiteral("CcN"), 2},
                                           QString(r.text).remove(QLatin1Char(' '))))
        << r.text.toStdString();
  }
  EXPECT_EQ(ExpandRange(QStringLiteral("I_ 1"), kToday).size(), 6u);  // IA IB IG IJ IL IW
  // No plate the demo offers for a word is one the rules refuse.
  for (const char* word : {"KIM", "LIZ", "ZOE", "JIM"}) {
    for (const Reading& r : ReadingsOf(QLatin1String(word), kToday)) {
      if (r.pattern.contains(QLatin1Char('_'))) continue;
      EXPECT_TRUE(ParseRegistration(r.pattern, kToday).has_value()) << word << ": " << r.pattern.toStdString();
    }
  }
}

TEST(DemoRegistrations, LooseReadingsLeaveOutOneVowel) {
  auto scoreOf = [](const char* word, const char* pattern) {
    for (const Reading& r : ReadingsOf(QLatin1String(word), kToday)) {
      if (r.pattern == QLatin1String(pattern)) return r.score();
    }
    return 0;  // no such reading
  };
  const struct {
    const char* word;
    const char* pattern;
    int score;
  } cases[] = {
      {"SMITH", "5 MTH", 5},                                             // S by 5 (2), without the I (+3)
      {"JAMES", "JME 5", 5}, {"DAVE", "DV 3", 5}, {"DAVE", "DAV 3", 2},  // the full reading stays the better one
      {"KIM", "KM _", 0},                                                // words under four letters keep every letter
      {"ANNA", "NNA _", 0},                                              // never the first letter
  };
  for (const auto& c : cases) EXPECT_EQ(scoreOf(c.word, c.pattern), c.score) << c.word << " " << c.pattern;
}
