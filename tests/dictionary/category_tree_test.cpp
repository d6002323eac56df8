#include "dictionary/category_tree.h"

#include <gtest/gtest.h>

#include "dictionary/category_list.h"
#include "dictionary/dictionary_layout.h"
#include "service/failure.h"

namespace {
std::vector<CategoryItem> Tree(const QByteArray& body) {
  const auto tree = BuildCategoryTree(body);
  EXPECT_TRUE(tree.has_value()) << body.constData();
  return tree.value_or(std::vector<CategoryItem>{});
}

QStringList TextsOf(const std::vector<CategoryItem>& items) {
  QStringList texts;
  for (const CategoryItem& i : items) texts.append(i.text);
  return texts;
}

const QString kCrown = QStringLiteral("\U0001F451 ");
}  // namespace

TEST(CategoryTree, InterestingPlatesThenPremiumThenTheDocumentsOrder) {
  const auto tree = Tree(R"(<cats><node label="Animals" icon="iAnimals"/><node label="Premium Plates" icon="iMoney"/>
                            <node label="Food" icon="iFood"/></cats>)");
  EXPECT_EQ(TextsOf(tree), (QStringList{QStringLiteral("Interesting Plates"), kCrown + QStringLiteral("Premium Plates"),
                                        QStringLiteral("Animals"), QStringLiteral("Food")}));
  EXPECT_EQ(tree[1].key, QStringLiteral("Premium Plates"));  // the crown is only shown
  EXPECT_EQ(tree[1].icon, -1);
  EXPECT_EQ(tree[2].icon, 0);
  EXPECT_EQ(tree[3].icon, 2);
  // The fixed branch: eleven kinds in order, the premium icon, each loading its list.
  const CategoryItem& interesting = tree[0];
  EXPECT_EQ(interesting.icon, kPremiumIcon);
  ASSERT_EQ(interesting.children.size(), 11u);
  EXPECT_EQ(interesting.children[1].text, QStringLiteral("Dateless"));
  EXPECT_EQ(interesting.children[9].key, QStringLiteral("Sequences"));
  EXPECT_EQ(interesting.children[10].text, QStringLiteral("Matching Blocks"));
  for (const CategoryItem& kind : interesting.children) {
    EXPECT_EQ(kind.icon, kPremiumIcon);
    EXPECT_TRUE(kind.releaseHandler);
  }
}

TEST(CategoryTree, WalkOfNodes) {
  const struct {
    const char* name;
    QByteArray doc;
    QStringList topLevel;  // after "Interesting Plates"
  } cases[] = {
      {"names of any letter case",
       "<r><NODE label=\"A\"/><Node label=\"B\"/><nodes label=\"C\"/></r>",
       {QStringLiteral("A"), QStringLiteral("B")}},
      {"a blank label passes its children up",
       "<r><node label=\" \t\"><node label=\"Kept\"/></node></r>",
       {QStringLiteral("Kept")}},
      {"no direction control is shown",
       "<r><node label=\"\xE2\x80\xAE"
       "dooF\"/><node label=\"\xE2\x81\xA6\"><node label=\"Kept\"/></node></r>",
       {QStringLiteral("dooF"), QStringLiteral("Kept")}},
      {"other elements pass their children up",
       "<r><group><node label=\"Inner\"/></group>text</r>",
       {QStringLiteral("Inner")}},
      {"labels are kept as spelled", "<r><node label=\" Spaced \"/></r>", {QStringLiteral(" Spaced ")}},
      {"a second premium goes to position 1 too",
       "<r><node label=\"premium plates\"/><node label=\"X\"/><node label=\"PREMIUM PLATES\"/></r>",
       {kCrown + QStringLiteral("PREMIUM PLATES"), kCrown + QStringLiteral("premium plates"), QStringLiteral("X")}},
      {"the root itself may be a node",
       "<node label=\"Root\"><node label=\"Child\"/></node>",
       {QStringLiteral("Root")}},
  };
  for (const auto& c : cases) {
    auto tree = Tree(c.doc);
    ASSERT_FALSE(tree.empty()) << c.name;
    tree.erase(tree.begin());
    EXPECT_EQ(TextsOf(tree), c.topLevel) << c.name;
  }
}

TEST(CategoryTree, LevelsPremiumBelowTheTopAndIconKeys) {
  const auto tree = Tree(R"(<r><node label="Animals" icon="iAnimals">
      <node label="Pets" icon="ianimals"><node label="Dogs"/></node>
      <node label="Premium Plates" icon="iAnimals"/>
      <node label=" "><node label="Birds" icon="iSport"/></node>
    </node></r>)");
  ASSERT_EQ(tree.size(), 2u);
  const CategoryItem& animals = tree[1];
  ASSERT_EQ(TextsOf(animals.children),
            (QStringList{QStringLiteral("Pets"), kCrown + QStringLiteral("Premium Plates"), QStringLiteral("Birds")}));
  EXPECT_EQ(animals.children[0].icon, -1);  // a key that differs only in case gives no icon
  EXPECT_EQ(animals.children[1].icon, -1);  // premium: crowned, no icon, in document order
  EXPECT_EQ(animals.children[2].icon, 11);
  for (const CategoryItem& sub : animals.children) EXPECT_TRUE(sub.releaseHandler) << sub.text.toStdString();
  ASSERT_EQ(animals.children[0].children.size(), 1u);
  EXPECT_FALSE(animals.children[0].children[0].releaseHandler);  // level 3 loads nothing
  EXPECT_FALSE(animals.releaseHandler);
}

TEST(CategoryTree, IconKeysAreExact) {
  const struct {
    const char* key;
    int index;
  } cases[] = {{"iAnimals", 0},     {"iArts", 1},      {"iFood", 2},
               {"iFunny", 3},       {"iHistory", 4},   {"iMoney", 5},
               {"iNames", 6},       {"iPlaces", 7},    {"iPremium Plates", 8},
               {"iProfessions", 9}, {"iScience", 10},  {"iSport", 11},
               {"iTrades", 12},     {"iVehicles", 13}, {"iFOOD", -1},
               {"Food", -1},        {"", -1},          {"iPremium  Plates", -1}};
  for (const auto& c : cases) EXPECT_EQ(IconIndexOf(QLatin1String(c.key)), c.index) << c.key;
}

TEST(CategoryTree, NoRootOrMalformed) {
  EXPECT_FALSE(BuildCategoryTree("").has_value());
  EXPECT_FALSE(BuildCategoryTree("  \n").has_value());
  EXPECT_THROW(BuildCategoryTree("<html><body>Bad gateway</html>"), ServiceError);
}

TEST(CategoryList, EntriesAndThePlatesRules) {
  const auto entries = ParseCategoryList(R"(<list>
      <w label="OCEAN" plates="12"/><w label="NONE" plates="0"/><w label="ZEROS" plates="00"/>
      <w label="LOTS" plates="many"/><w label="BARE"/>
      <p label="ignored" plate="OC34 EAN" price_text="£1,250" source="EBAY" destination=" https://x/1 "/>
      <anything label="ANY"/></list>)");
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(WordRowText(entries[0]), QStringLiteral("OCEAN  (12)"));
  EXPECT_EQ(WordRowText(entries[1]), QStringLiteral("LOTS  (many)"));
  EXPECT_EQ(WordRowText(entries[2]), QStringLiteral("BARE"));
  ASSERT_TRUE(entries[3].isPlate());
  const PlateData plate = DictionaryPlate(entries[3]);
  EXPECT_EQ(plate.plateText, QStringLiteral("OC34 EAN"));
  EXPECT_EQ(plate.lowText, QStringLiteral("£1,250"));
  EXPECT_EQ(plate.link, QStringLiteral("https://x/1"));
  EXPECT_EQ(plate.icon, SourceIcon::Ebay);
  EXPECT_EQ(plate.mark, QString());
  EXPECT_FALSE(entries[4].isPlate());
  EXPECT_TRUE(ParseCategoryList("").empty());
  EXPECT_TRUE(ParseCategoryList("<list/>").empty());
  EXPECT_THROW(ParseCategoryList("<list><a></list>"), ServiceError);
}

TEST(CategoryList, SourcesWordsScriptsAndFields) {
  const struct {
    const char* source;
    SourceIcon icon;
  } sources[] = {{"dvla", SourceIcon::Dvla},     {"DVLA", SourceIcon::Dvla}, {"eBay", SourceIcon::Ebay},
                 {"Trader", SourceIcon::Trader}, {"d", SourceIcon::None},    {"", SourceIcon::None}};
  for (const auto& s : sources) EXPECT_EQ(DictionarySourceIcon(QLatin1String(s.source)), s.icon) << s.source;

  const struct {
    const char* key;
    const char* text;
    const char* word;
  } words[] = {{"", "OCEAN  (12)", "OCEAN"},
               {"", "ROSE", "ROSE"},
               {"", " RED  (1)  (2) ", "RED  (1)"},
               {" KEY ", "OCEAN  (12)", "KEY"},
               {"", "A (3)", "A (3)"}};
  for (const auto& w : words) {
    EXPECT_EQ(WordOfRow(QLatin1String(w.key), QLatin1String(w.text)), QLatin1String(w.word)) << w.text;
  }

  EXPECT_STREQ(CategoryListScript(QStringLiteral("interesting PLATES")), "getinteresting.php");
  EXPECT_STREQ(CategoryListScript(QStringLiteral("Animals")), "getcatlist.php");
  const FormFields fields = CategoryListFields({QStringLiteral("Interesting Plates"), 10, QStringLiteral("Sequences")});
  const FormFields expected = {{QStringLiteral("cat"), QStringLiteral("Interesting Plates")},
                               {QStringLiteral("subnum"), QStringLiteral("10")},
                               {QStringLiteral("sublabel"), QStringLiteral("Sequences")}};
  EXPECT_EQ(fields, expected);
}

TEST(DictionaryLayout, TreeShareAndListMargin) {
  const struct {
    double tab;
    bool interesting;
    double tree;
  } cases[] = {{394, false, 244.28}, {394, true, 181.24}, {1000, false, 620}, {1000, true, 460}, {333, false, 206.46}};
  for (const auto& c : cases) {
    const DictionaryLayout l = ComputeDictionaryLayout(c.tab, 516, c.interesting);
    EXPECT_NEAR(l.tree.width(), c.tree, 1e-4) << c.tab;
    EXPECT_EQ(l.tree.left(), 0);
    EXPECT_NEAR(l.list.left(), c.tree + 4, 1e-4) << c.tab;
    EXPECT_NEAR(l.list.right(), c.tab, 1e-4) << c.tab;
    EXPECT_EQ(l.tree.height(), 516);
    EXPECT_EQ(l.list.height(), 516);
  }
}

TEST(CategoryTree, DeepNestingIsCutNotFollowed) {
  for (const QByteArray& tag : {QByteArray("a"), QByteArray("node label=\"a\"")}) {
    const QByteArray close = tag.left(tag.indexOf(' ') < 0 ? tag.size() : tag.indexOf(' '));
    QByteArray doc;
    for (int i = 0; i < 40000; ++i) doc += "<" + tag + ">";
    for (int i = 0; i < 40000; ++i) doc += "</" + close + ">";
    const auto tree = BuildCategoryTree(doc);  // no stack overflow
    ASSERT_TRUE(tree.has_value());
    int depth = 0;
    for (const CategoryItem* item = tree->size() > 1 ? &tree->back() : nullptr; item;
         item = item->children.empty() ? nullptr : &item->children.front()) {
      ++depth;
    }
    EXPECT_LE(depth, kMaxCategoryDepth + 1) << tag.constData();
  }
}
