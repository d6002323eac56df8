// The dictionary scripts read the way the client reads them: the category tree
// (nodes with label and icon), and the lists of words or plates behind each
// sub-category and each interesting pattern kind.
#include <QRegularExpression>
#include <pugixml.hpp>

#include "demo_service/catalogue.h"
#include "search/search_results.h"
#include "tests/demo/demo_fixture.h"

namespace {

const QDate kToday(2026, 12, 12);

class DemoDictionary : public DemoFixture {
 protected:
  // The reply's root, parsed into `doc`.
  pugi::xml_node Load(pugi::xml_document& doc, const char* script, const FormFields& fields) {
    const HttpResponse reply = Post(script, fields);
    EXPECT_EQ(reply.status, 200) << script;
    EXPECT_TRUE(doc.load_buffer(reply.body.constData(), static_cast<size_t>(reply.body.size()))) << script;
    return doc.document_element();
  }
  // The list request as the client sends it.
  pugi::xml_node List(pugi::xml_document& doc, const QString& cat, int subnum, const QString& sublabel) {
    const bool interesting = cat.compare(QStringLiteral("Interesting Plates"), Qt::CaseInsensitive) == 0;
    return Load(doc, interesting ? "getinteresting.php" : "getcatlist.php",
                {{QStringLiteral("cat"), cat},
                 {QStringLiteral("subnum"), QString::number(subnum)},
                 {QStringLiteral("sublabel"), sublabel}});
  }
  // How many plates the client shows for a Medium search with no budget limit.
  int PlatesFound(const QString& word) {
    const HttpResponse reply = Post("rmsearch_beta.php", SearchFields(word, 2, 999999));
    const SearchResultData rows =
        ParseSearchResults(reply.body, {word, 999999, 2, 92}, QLocale(QLocale::English, QLocale::UnitedKingdom));
    int n = 0;
    for (const auto& row : rows.rows) n += row.groupSize;
    return n;
  }
};

QString Attr(const pugi::xml_node node, const char* name) {
  return QString::fromUtf8(node.attribute(name).value());
}

}  // namespace

TEST_F(DemoDictionary, TreeCarriesEveryCategoryTheClientHasAnIconFor) {
  pugi::xml_document doc;
  const pugi::xml_node root = Load(doc, "getcats.php", {{QStringLiteral("test"), QStringLiteral("0")}});
  QStringList labels;
  for (const pugi::xml_node node : root.children("node")) {
    labels << Attr(node, "label");
    EXPECT_EQ(Attr(node, "icon"), QStringLiteral("i") + Attr(node, "label"));
    EXPECT_GE(std::distance(node.children("node").begin(), node.children("node").end()), 2)
        << Attr(node, "label").toStdString();
    for (const pugi::xml_node sub : node.children("node")) EXPECT_FALSE(Attr(sub, "label").trimmed().isEmpty());
  }
  EXPECT_EQ(labels, QStringList({QStringLiteral("Animals"), QStringLiteral("Arts"), QStringLiteral("Food"),
                                 QStringLiteral("Funny"), QStringLiteral("History"), QStringLiteral("Money"),
                                 QStringLiteral("Names"), QStringLiteral("Places"), QStringLiteral("Premium Plates"),
                                 QStringLiteral("Professions"), QStringLiteral("Science"), QStringLiteral("Sport"),
                                 QStringLiteral("Trades"), QStringLiteral("Vehicles")}));
}

TEST_F(DemoDictionary, EverySubCategoryListsWordsThatFindPlates) {
  pugi::xml_document tree;
  const pugi::xml_node root = Load(tree, "getcats.php", {{QStringLiteral("test"), QStringLiteral("0")}});
  int lists = 0;
  for (const pugi::xml_node category : root.children("node")) {
    int subnum = 0;
    for (const pugi::xml_node sub : category.children("node")) {
      ++subnum;
      ++lists;
      const std::string what = (Attr(category, "label") + QStringLiteral(" / ") + Attr(sub, "label")).toStdString();
      pugi::xml_document doc;
      const pugi::xml_node list = List(doc, Attr(category, "label"), subnum, Attr(sub, "label"));
      QStringList words;
      for (const pugi::xml_node entry : list.children()) {
        EXPECT_TRUE(Attr(entry, "plate").isEmpty()) << what;
        bool whole = false;
        EXPECT_GT(Attr(entry, "plates").toInt(&whole), 0) << what << " " << Attr(entry, "label").toStdString();
        EXPECT_TRUE(whole) << what;
        words << Attr(entry, "label");
      }
      EXPECT_GE(words.size(), 5) << what;
      // The first word's count is what a search for it shows.
      if (!words.isEmpty()) {
        EXPECT_EQ(Attr(list.first_child(), "plates").toInt(), PlatesFound(words.first()))
            << what << " " << words.first().toStdString();
      }
    }
  }
  EXPECT_GE(lists, 28);
}

TEST_F(DemoDictionary, ListsAreFoundByLabelOrElseByPosition) {
  pugi::xml_document byLabel, byPosition, wrongPosition, unknown;
  const pugi::xml_node a = List(byLabel, QStringLiteral("names"), 9, QStringLiteral("Girls' names"));
  const pugi::xml_node b = List(byPosition, QStringLiteral("Names"), 2, QStringLiteral("no such label"));
  ASSERT_TRUE(a.first_child());
  EXPECT_EQ(Attr(a.first_child(), "label"), QStringLiteral("ROSE"));
  EXPECT_EQ(Attr(b.first_child(), "label"), QStringLiteral("ROSE"));
  EXPECT_FALSE(List(wrongPosition, QStringLiteral("Names"), 9, QStringLiteral("no such label")).first_child());
  EXPECT_FALSE(List(unknown, QStringLiteral("Nothing"), 1, QStringLiteral("Girls' names")).first_child());
}

TEST_F(DemoDictionary, EveryInterestingKindListsPricedPlatesOfThatKind) {
  const QStringList kinds = {
      QStringLiteral("Best Patterns"),    QStringLiteral("Dateless"),         QStringLiteral("Prefix"),
      QStringLiteral("Suffix"),           QStringLiteral("Current Style"),    QStringLiteral("Premium Short"),
      QStringLiteral("Repeated Letters"), QStringLiteral("Repeated Numbers"), QStringLiteral("Symmetry"),
      QStringLiteral("Sequences"),        QStringLiteral("Matching Blocks")};
  const QRegularExpression price(QStringLiteral("^£\\d{1,3}(,\\d{3})*(\\.\\d\\d)?$"));
  for (int kind = 1; kind <= 11; ++kind) {
    const std::string what = kinds[kind - 1].toStdString();
    pugi::xml_document doc;
    const pugi::xml_node list = List(doc, QStringLiteral("Interesting Plates"), kind, kinds[kind - 1]);
    int plates = 0;
    for (const pugi::xml_node entry : list.children()) {
      ++plates;
      const std::optional<demo::Registration> reg = demo::ParseRegistration(Attr(entry, "plate"), kToday);
      ASSERT_TRUE(reg) << what << ": " << Attr(entry, "plate").toStdString();
      EXPECT_EQ(reg->text, Attr(entry, "plate")) << what;
      EXPECT_TRUE(demo::IsOfKind(kind, *reg)) << what << ": " << reg->text.toStdString();
      EXPECT_TRUE(price.match(Attr(entry, "price_text")).hasMatch())
          << what << ": " << Attr(entry, "price_text").toStdString();
      EXPECT_TRUE(QStringList({QStringLiteral("dvla"), QStringLiteral("ebay"), QStringLiteral("trader")})
                      .contains(Attr(entry, "source")))
          << what;
      EXPECT_TRUE(Attr(entry, "destination").startsWith(base + QStringLiteral("plate/"))) << what;
    }
    EXPECT_GE(plates, 10) << what;
  }
  pugi::xml_document none;
  EXPECT_FALSE(List(none, QStringLiteral("Interesting Plates"), 12, QStringLiteral("x")).first_child());
}

TEST(DemoCatalogue, PatternKinds) {
  const struct {
    const char* plate;
    std::vector<int> kinds;  // of 6 to 11 (the formats and Best Patterns follow from them)
  } cases[] = {
      {"AAA 1", {7}},  {"A 777", {8}},        {"ABA 121", {9}},        {"A 123", {10}},
      {"ABC 1", {10}}, {"AA 11", {7, 8, 11}}, {"BBB 222", {7, 8, 11}}, {"11 AA", {7, 8, 11}},
      {"A 1", {6}},    {"AB12 CXE", {}},      {"AB11 CXE", {8}},       {"A 1221", {9}},
      {"AB 21", {}},   {"A 321", {}},         {"AA 111", {7, 8}},      {"ABA 1", {9}},
  };
  for (const auto& c : cases) {
    const std::optional<demo::Registration> reg = demo::ParseRegistration(QLatin1String(c.plate), kToday);
    ASSERT_TRUE(reg) << c.plate;
    for (int kind = 6; kind <= 11; ++kind) {
      const bool expected = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
      EXPECT_EQ(demo::IsOfKind(kind, *reg), expected) << c.plate << " kind " << kind;
    }
  }
}
