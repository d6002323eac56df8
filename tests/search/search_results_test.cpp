#include "search/search_results.h"

#include <gtest/gtest.h>

#include "service/http_client.h"

namespace {

const QLocale kUk(QLocale::English, QLocale::UnitedKingdom);
const SearchRequest kSent{QStringLiteral("ROSE"), 3000, 2, 5};

// A reply whose two leading nodes are not entries.
QByteArray reply(const QByteArray& entries) {
  return "<?xml version=\"1.0\"?>\n<results>\n  <meta q=\"ROSE\"/>\n  <meta n=\"1\"/>\n  " + entries + "\n</results>";
}

int accepted(const QByteArray& entry, const SearchRequest& sent = kSent) {
  return static_cast<int>(ParseSearchResults(reply(entry), sent, kUk).rows.size());
}

}  // namespace

TEST(SearchResults, RequiredAttributesAndFilters) {
  const struct {
    const char* entry;
    int rows;
  } cases[] = {
      {R"(<p a="1" s="1" n="1" l="250" e="d" c="R0SE"/>)", 1}, {R"(<p s="1" n="1" l="250" e="d"/>)", 0},  // no age
      {R"(<p a="x" s="1" n="1" l="250" e="d"/>)", 0},        // age not a number
      {R"(<p a="1" s="1.5" n="1" l="250" e="d"/>)", 0},      // score not an integer
      {R"(<p a="1" s="1" n="1" l="cheap" e="d"/>)", 0},      // low not a number
      {R"(<p a="1" s="1" n="1" l="250" e=""/>)", 0},         // no source
      {R"(<p a="1" s="1" n="1" l="250" e="d" u="x"/>)", 0},  // withheld
      {R"(<p a="1" s="1" n="0" l="250" e="d"/>)", 0},        // no plates
      {R"(<p a="6" s="1" n="1" l="250" e="d"/>)", 0},        // too new a plate for the vehicle
      {R"(<p a="5" s="2" n="1" l="250" e="d"/>)", 1},        // boundaries are inclusive
      {R"(<p a="5" s="3" n="1" l="250" e="d"/>)", 0},        // looser than asked for
      {R"(<p a="1" s="1" n="1" l="3000.00" e="d"/>)", 1},      {R"(<p a="1" s="1" n="1" l="3000.01" e="d"/>)", 0},
      {R"(<p a=" 1 " s="1" n="1" l=" 250 " e=" d "/>)", 1},  // values are trimmed
      {R"(<P a="1" s="1" n="1" l="250" e="d"/>)", 0},        // element name is exact
      {R"(<p a="1" s="1" n="1" l="inf" e="d"/>)", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(accepted(c.entry), c.rows) << c.entry;
}

TEST(SearchResults, SingleAndGroupRows) {
  const SearchResultData data = ParseSearchResults(
      reply(R"(<p a="1" s="1" n="1" l="1234.5" h="2000" e="d" c="AB12 CDE" m="AB12 CDE" d="https://x/1" v="1"/>
               <p a="1" s="2" n="2" l="250" e="e" c="R0 SE_" m="R0__SE_" d="https://x/2"/>
               <p a="1" s="1" n="3" l="400" h="lots" e="t" c="R_SE"/>
               <p a="1" s="1" n="1" l="99" e="q" c="ROS E" v="true"/>)"),
      kSent, kUk);
  ASSERT_EQ(data.rows.size(), 4u);
  const PlateData& single = data.rows[0];
  EXPECT_EQ(single.plateText, QStringLiteral("AB12CDE"));
  EXPECT_EQ(single.countText, QStringLiteral("Buy it now for:"));
  EXPECT_EQ(single.lowText, QStringLiteral("£2,000.00"));  // a single plate shows its buy-it-now price
  EXPECT_EQ(single.highText, QString());
  EXPECT_EQ(single.groupSize, 1);
  EXPECT_EQ(single.icon, SourceIcon::Dvla);
  EXPECT_EQ(single.link, QStringLiteral("https://x/1"));
  EXPECT_TRUE(single.mirror);

  const PlateData& group = data.rows[1];
  EXPECT_EQ(group.plateText, QStringLiteral("R0 SE_"));  // a group keeps its spaces
  EXPECT_EQ(group.countText, QStringLiteral("2 plates"));
  EXPECT_EQ(group.lowText, QStringLiteral("£250.00"));
  EXPECT_EQ(group.highText, QStringLiteral("£250.00"));  // "h" missing: the same price twice
  EXPECT_EQ(group.groupSize, 2);
  EXPECT_EQ(group.icon, SourceIcon::Ebay);
  EXPECT_EQ(group.mark, QStringLiteral("R0__SE_"));
  EXPECT_EQ(data.rows[2].highText, QStringLiteral("£400.00"));  // "h" not a number: the low price
  EXPECT_EQ(data.rows[2].icon, SourceIcon::Trader);
  EXPECT_EQ(data.rows[3].icon, SourceIcon::None);
  EXPECT_FALSE(data.rows[3].mirror);  // only "1" marks a mirror reading
  EXPECT_TRUE(data.anyMirror);
}

TEST(SearchResults, FirstTwoChildNodesAreNeverEntries) {
  const QByteArray two = R"(<r><p a="1" s="1" n="1" l="1" e="d"/><p a="1" s="1" n="1" l="1" e="d"/></r>)";
  EXPECT_TRUE(ParseSearchResults(two, kSent, kUk).rows.empty());
  // Comments and processing instructions count as nodes; whitespace does not.
  const QByteArray withComment = "<r>\n <!-- c --> <?pi x?>\n <p a=\"1\" s=\"1\" n=\"1\" l=\"1\" e=\"d\"/></r>";
  EXPECT_EQ(ParseSearchResults(withComment, kSent, kUk).rows.size(), 1u);
}

TEST(SearchResults, UnusableDocumentsRaise) {
  for (const QByteArray& body : {QByteArray(), QByteArray("  \n"), QByteArray("no xml at all")}) {
    try {
      ParseSearchResults(body, kSent, kUk);
      FAIL() << body.constData();
    } catch (const ServiceError& e) {
      EXPECT_EQ(e.message(), QStringLiteral("The search server returned no XML document."));
    }
  }
  EXPECT_THROW(ParseSearchResults("<html><body>502 Bad Gateway</html>", kSent, kUk), ServiceError);
  EXPECT_THROW(ParseSearchResults("<r><p a=\"1\"", kSent, kUk), ServiceError);
}

TEST(SearchResults, PricesUseTheLocaleGrouping) {
  EXPECT_EQ(FormatPounds(1234.5, kUk), QStringLiteral("£1,234.50"));
  EXPECT_EQ(FormatPounds(999999, kUk), QStringLiteral("£999,999.00"));
  EXPECT_EQ(FormatPounds(1234.5, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("£1.234,50"));
}
