#include "dictionary/dictionary_page.h"

#include <QTabWidget>
#include <QTreeWidget>

#include "search/history.h"
#include "service/connectivity.h"
#include "tests/dictionary/dictionary_controls.h"
#include "tests/support/form_fixture.h"

namespace {
const QByteArray kCategories = R"(<?xml version="1.0"?><cats>
  <node label="Animals" icon="iAnimals"><node label="Pets"/><node label="Birds"><node label="Owls"/></node></node>
  <node label="Premium Plates" icon="iPremium Plates"><node label="Short"/></node>
  <node label="Food" icon="iFood"><node label="Fruit"/></node></cats>)";

const QByteArray kWords = R"(<list><w label="OCEAN" plates="12"/><w label="ROSE"/><w label="NONE" plates="0"/></list>)";
const QByteArray kPlates =
    R"(<list><p plate="AB12 CDE" price_text="£1,250" source="dvla" destination="https://dvla.example/ab"/>
  <p plate="X1" price_text="£99,000" source="TRADER" destination="  "/></list>)";
}  // namespace

class DictionaryPageTest : public FormTest {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, AgeList(10)});
    fake.script("getcats.php", {200, kCategories});
  }
  const DictionaryPage& Dict() { return *form->dictionaryPage(); }
  QTreeWidget* Tree() { return Find<QTreeWidget>("dictTreeView"); }
  PlateList* List() { return Find<PlateList>("catListBox"); }
  QTabWidget* Tabs() { return Find<QTabWidget>("mainTabWindow"); }
  QTreeWidgetItem* Top(int i) { return Tree()->topLevelItem(i); }
  // A click on a category or sub-category, as the user makes it.
  void Release(QTreeWidgetItem* item) { ClickTreeItem(Tree(), item); }
  // A click on a row of the word or plate list.
  void ClickRow(int i) {
    ASSERT_LT(i, List()->count());
    ClickListRow(List(), List()->rows()[i]);
  }
  // The captions of the top-level categories that are open.
  QStringList OpenCategories() {
    QStringList open;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
      if (Top(i)->isExpanded()) open.append(Top(i)->text(0));
    return open;
  }
  void ShowDictionary() {
    ChooseTab(form.get(), MainTab::Dictionary);
    Pump(20);
    ASSERT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Dictionary));
  }
};

TEST_F(DictionaryPageTest, TreeLoadsAtStartAfterTheAgeList) {
  Start();
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral("/")).toStdString();
  const auto all = fake.requests();
  std::vector<std::string> paths;
  for (const auto& r : all) paths.push_back(r.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"", "age_data.php", "getcats.php"}));
  const FakeService::Request cats = fake.requests("getcats.php")[0];
  EXPECT_EQ(cats.method, "POST");
  EXPECT_EQ(cats.header("Accept-Encoding"), "identity");
  EXPECT_EQ(cats.fields, (std::vector<std::pair<QString, QString>>{{QStringLiteral("test"), QStringLiteral("0")}}));

  QTreeWidget* tree = Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 4);
  EXPECT_EQ(Top(0)->text(0), QStringLiteral("Interesting Plates"));
  EXPECT_EQ(Top(1)->text(0), QStringLiteral("\U0001F451 Premium Plates"));
  EXPECT_EQ(Top(2)->text(0), QStringLiteral("Animals"));
  EXPECT_EQ(Top(0)->childCount(), 11);
  EXPECT_EQ(Top(2)->font(0).pixelSize(), 18);
  EXPECT_TRUE(Top(2)->font(0).bold());
  EXPECT_FALSE(Top(2)->icon(0).isNull());
  EXPECT_TRUE(Top(1)->icon(0).isNull());
  EXPECT_FALSE(Top(0)->isExpanded());
}

TEST_F(DictionaryPageTest, TreeFailuresAreReportedAndStartUpGoesOn) {
  const struct {
    FakeService::Reply reply;
    QString message;
  } cases[] = {
      {{404, "<html><body>Not found</body></html>"},
       QStringLiteral("LoadXMLToFMXTree failed:\r\nHttpStatusError\r\nServer returned HTTP 404")},
      {{503, "<cats><node label=\"A\"/></cats>"},
       QStringLiteral("LoadXMLToFMXTree failed:\r\nHttpStatusError\r\nServer returned HTTP 503")},
      {{200, "<html><body>oops</html>"},
       QStringLiteral("LoadXMLToFMXTree failed:\r\nXmlParseError\r\nStart-end tags mismatch")},
      {{200, ""}, QStringLiteral("getcat returned no XML root")},
  };
  for (const auto& c : cases) {
    fake.script("getcats.php", c.reply);
    platform.messages.clear();
    Start();
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith(c.message)) << platform.messages[0].toStdString();
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(Find<QListWidget>("ageList")->count(), 10);  // the age list loaded before
    EXPECT_FALSE(form->startupLoading());
  }
}

TEST_F(DictionaryPageTest, AtMostOneCategoryIsOpen) {
  Start();
  ShowDictionary();
  QTreeWidgetItem* animals = Top(2);
  QTreeWidgetItem* food = Top(3);
  EXPECT_EQ(OpenCategories(), QStringList());
  Release(animals);
  EXPECT_EQ(OpenCategories(), QStringList{QStringLiteral("Animals")});
  Release(food);
  EXPECT_EQ(OpenCategories(), QStringList{QStringLiteral("Food")});
  Release(food);
  EXPECT_EQ(OpenCategories(), QStringList());
  // With none open, the next category opens alone.
  Release(animals);
  EXPECT_EQ(OpenCategories(), QStringList{QStringLiteral("Animals")});
  // A release below the top level changes no expansion; a level-3 item loads
  // nothing. The tree never opens a sub-category for the user, so the test
  // opens one itself to reach a level-3 row.
  animals->child(1)->setExpanded(true);
  Release(animals->child(1)->child(0));
  EXPECT_EQ(OpenCategories(), QStringList{QStringLiteral("Animals")});
  Pump(50);
  EXPECT_EQ(fake.count("getcatlist.php"), 0u);
  // Other buttons do nothing.
  ClickTreeItem(Tree(), food, Qt::RightButton);
  EXPECT_EQ(OpenCategories(), QStringList{QStringLiteral("Animals")});
  ClickTreeItem(Tree(), animals, Qt::MiddleButton);
  EXPECT_EQ(OpenCategories(), QStringList{QStringLiteral("Animals")});
}

TEST_F(DictionaryPageTest, ASubCategoryLoadsItsWordsAndAWordSearches) {
  fake.script("getcatlist.php", {200, kWords});
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Start();
  Click(Find("Budget5000Card"));
  ASSERT_EQ(Search(*form).searchCriteria().Budget, 5000);
  ShowDictionary();
  Release(Top(2));
  Release(Top(2)->child(1));  // Birds
  ASSERT_TRUE(WaitFor([&] { return fake.count("getcatlist.php") == 1 && !Overlay(*form).isShown(); }));
  Pump(50);
  EXPECT_EQ(fake.count("getcatlist.php"), 1u);  // one release, one load
  EXPECT_EQ(fake.requests("getcatlist.php")[0].fields,
            (std::vector<std::pair<QString, QString>>{{QStringLiteral("cat"), QStringLiteral("Animals")},
                                                      {QStringLiteral("subnum"), QStringLiteral("2")},
                                                      {QStringLiteral("sublabel"), QStringLiteral("Birds")}}));
  EXPECT_FALSE(Dict().interestingMode());
  EXPECT_NEAR(Tree()->width(), Tabs()->width() * 0.62, 1);
  PlateList* list = List();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->rows()[0]->styleData(QStringLiteral("text.Text")).toString(), QStringLiteral("OCEAN  (12)"));
  EXPECT_EQ(list->rows()[0]->rowHeight(), 32);

  // A word row switches to the Search tab and searches it, the settings unchanged.
  ClickRow(0);
  EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Search));
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1 && !Overlay(*form).isShown(); }));
  const auto fields = fake.requests("rmsearch_beta.php")[0].fields;
  EXPECT_EQ(fields[0].second, QStringLiteral("OCEAN"));
  EXPECT_EQ(fields[3].second, QStringLiteral("5000"));
  EXPECT_EQ(Find<QLineEdit>("searchword")->text(), QStringLiteral("OCEAN"));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
}

TEST_F(DictionaryPageTest, InterestingPlatesShowPlatesThatOpenTheirLinks) {
  fake.script("getinteresting.php", {200, kPlates});
  Start();
  ShowDictionary();
  Release(Top(0));
  Release(Top(0)->child(1));  // Dateless
  ASSERT_TRUE(WaitFor([&] { return fake.count("getinteresting.php") == 1 && !Overlay(*form).isShown(); }));
  EXPECT_TRUE(Dict().interestingMode());
  EXPECT_EQ(fake.requests("getinteresting.php")[0].fields[1].second, QStringLiteral("2"));
  EXPECT_EQ(fake.requests("getinteresting.php")[0].fields[2].second, QStringLiteral("Dateless"));
  EXPECT_NEAR(Tree()->width(), Tabs()->width() * 0.46, 1);
  EXPECT_TRUE(Top(0)->isExpanded());
  PlateList* list = List();
  ASSERT_EQ(list->count(), 2);
  ResultRow* plate = list->rows()[0];
  EXPECT_EQ(plate->rowHeight(), 42);
  EXPECT_EQ(plate->styleData(QStringLiteral("bigreg.Text")).toString(), QStringLiteral("AB12 CDE"));
  EXPECT_EQ(plate->styleData(QStringLiteral("bigreg.TextSettings.Font.Size")).toDouble(), 23);
  EXPECT_EQ(plate->elementRect(QStringLiteral("plateBackground")).width(), 90);
  EXPECT_EQ(plate->elementRect(QStringLiteral("ResultRightHolder")).width(), 92);
  EXPECT_EQ(plate->element(QStringLiteral("ResultPriceLow"))->fontSize, 11);
  EXPECT_EQ(plate->styleData(QStringLiteral("ResultPriceLow.Text")).toString(), QStringLiteral("£1,250"));

  ClickRow(0);
  EXPECT_EQ(platform.opened, QStringList{QStringLiteral("https://dvla.example/ab")});
  ClickRow(1);
  EXPECT_EQ(platform.messages.value(0), QStringLiteral("No purchase or contact link is available."));
  EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Dictionary));
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 0u);
}

TEST_F(DictionaryPageTest, AFailedListKeepsTheRowsItHad) {
  fake.scriptSequence("getcatlist.php", {{200, kWords}, {404, "gone"}, {200, "<list><a></list>"}});
  Start();
  ShowDictionary();
  Release(Top(3));
  Release(Top(3)->child(0));
  ASSERT_TRUE(WaitFor([&] { return List()->count() == 2 && !Overlay(*form).isShown(); }));
  Release(Top(3)->child(0));
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty() && !Overlay(*form).isShown(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Unable to load dictionary:\r\nServer returned HTTP 404"));
  EXPECT_EQ(List()->count(), 2);
  // A reply that is not XML leaves the list empty and says why.
  Release(Top(3)->child(0));
  ASSERT_TRUE(WaitFor([&] { return platform.messages.size() == 2 && !Overlay(*form).isShown(); }));
  EXPECT_TRUE(platform.messages[1].startsWith(QStringLiteral("Unable to load dictionary:\r\n")));
  EXPECT_EQ(List()->count(), 0);
}

// A word from the service goes into the word field as typing would put it
// there, so the history file it is saved to keeps its shape.
TEST_F(DictionaryPageTest, AWordFromTheListEntersTheWordFieldAsTypingWould) {
  fake.script("getcatlist.php", {200, "<list><w label=\"CAT&#10;Count=0\" plates=\"3\"/></list>"});
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Start();
  ShowDictionary();
  Release(Top(2));
  Release(Top(2)->child(0));
  ASSERT_TRUE(WaitFor([&] { return List()->count() == 1 && !Overlay(*form).isShown(); }));
  ClickRow(0);
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1 && !Overlay(*form).isShown(); }));
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[0].fields[0].second, QStringLiteral("CATCOUNT0"));
  EXPECT_EQ(Find<QLineEdit>("searchword")->text(), QStringLiteral("CATCOUNT0"));
  // The next start reads the search back.
  const QString path = QDir(platform.docs.path()).filePath(QStringLiteral("tarnwick_search_history.ini"));
  EXPECT_EQ(LoadSearchHistoryFile(path, QLocale::c()).size(), 1);
}

TEST_F(DictionaryPageTest, AListAskedForOfflineChangesNothing) {
  fake.script("getinteresting.php", {200, kPlates});
  fake.script("getcatlist.php", {200, kWords});
  Start(0.05);
  ShowDictionary();
  const int treeWidth = Tree()->width();
  // The service stops answering: the probe's 3.5 s become 175 ms here.
  fake.script("", {200, "", 3000});
  Release(Top(0));
  Release(Top(0)->child(1));  // Interesting Plates, Dateless
  ASSERT_TRUE(WaitFor([&] { return platform.messages.size() == 1; }));
  EXPECT_FALSE(Dict().interestingMode());
  EXPECT_EQ(Tree()->width(), treeWidth);
  Release(Top(2));
  Release(Top(2)->child(0));  // Animals, Pets
  ASSERT_TRUE(WaitFor([&] { return platform.messages.size() == 2; }));
  EXPECT_EQ(platform.messages, QStringList(2, NoConnectionMessage()));
  EXPECT_FALSE(Dict().interestingMode());
  EXPECT_EQ(Tree()->width(), treeWidth);
  EXPECT_FALSE(Overlay(*form).isShown());
  EXPECT_EQ(List()->count(), 0);
  EXPECT_EQ(fake.count("getinteresting.php") + fake.count("getcatlist.php"), 0u);
}

// Interesting plates widen the list and enlarge its rows; an ordinary list
// afterwards brings both back.
TEST_F(DictionaryPageTest, AnOrdinaryListAfterInterestingPlatesRestoresTheSplitAndRows) {
  fake.script("getinteresting.php", {200, kPlates});
  fake.script("getcatlist.php", {200, kWords});
  Start();
  ShowDictionary();
  Release(Top(0));
  Release(Top(0)->child(1));
  ASSERT_TRUE(WaitFor([&] { return List()->count() == 2 && !Overlay(*form).isShown(); }));
  ASSERT_NEAR(Tree()->width(), Tabs()->width() * 0.46, 1);
  Release(Top(2));
  Release(Top(2)->child(0));
  ASSERT_TRUE(WaitFor([&] { return fake.count("getcatlist.php") == 1 && !Overlay(*form).isShown(); }));
  Pump(20);
  EXPECT_FALSE(Dict().interestingMode());
  EXPECT_NEAR(Tree()->width(), Tabs()->width() * 0.62, 1);
  ASSERT_EQ(List()->count(), 2);
  for (ResultRow* row : List()->rows()) {
    EXPECT_EQ(row->rowHeight(), 32);
    EXPECT_EQ(row->element(QStringLiteral("text"))->fontSize, 20);
  }
}

TEST_F(DictionaryPageTest, AnItemUnderTheCrownedPremiumCategorySendsItsKeyNotItsCaption) {
  fake.script("getcatlist.php", {200, kWords});
  Start();
  ShowDictionary();
  Release(Top(1));
  Release(Top(1)->child(0));  // Short
  ASSERT_TRUE(WaitFor([&] { return fake.count("getcatlist.php") == 1 && !Overlay(*form).isShown(); }));
  EXPECT_EQ(fake.requests("getcatlist.php")[0].fields,
            (std::vector<std::pair<QString, QString>>{{QStringLiteral("cat"), QStringLiteral("Premium Plates")},
                                                      {QStringLiteral("subnum"), QStringLiteral("1")},
                                                      {QStringLiteral("sublabel"), QStringLiteral("Short")}}));
}

TEST_F(DictionaryPageTest, AWordRowAmongInterestingPlatesDoesNotSearch) {
  fake.script("getinteresting.php", {200, "<list><w label=\"ROSE\" plates=\"4\"/></list>"});
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Start();
  ShowDictionary();
  Release(Top(0));
  Release(Top(0)->child(0));
  ASSERT_TRUE(WaitFor([&] { return List()->count() == 1 && !Overlay(*form).isShown(); }));
  ClickRow(0);
  Pump(50);
  EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Dictionary));
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 0u);
}
