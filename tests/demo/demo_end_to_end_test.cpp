#include <QTemporaryDir>

#include "demo_service/demo_server.h"
#include "ranges/range_view.h"
#include "tests/support/form_fixture.h"

namespace {

// Brings a row of a plate list into view with the keyboard, as a user going
// down the list does, and clicks it where it shows.
void ClickRowOfList(PlateList* list, int index) {
  ASSERT_NE(list, nullptr);
  ASSERT_LT(index, list->count());
  ResultRow* row = list->rows()[index];
  auto shown = [&] {
    const QRect at(row->mapTo(list->viewport(), QPoint(0, 0)), row->size());
    return list->viewport()->rect().contains(at);
  };
  if (!shown()) {
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
  }
  ASSERT_TRUE(shown()) << "row " << index << " is not in view";
  ClickOn(row, QPoint(40, 20));
}

}  // namespace

// The window against the demo service: a real search and a real range.
class DemoEndToEndTest : public ::testing::Test {
 protected:
  QTemporaryDir data;
  TestPlatform platform;
  std::unique_ptr<demo::DemoService> service;
  std::unique_ptr<TForm1> form;

  void SetUp() override {
    // Every exchange of the window runs off the UI thread.
    SetNetworkForbiddenOnUiThread(true);
    demo::ServiceOptions options;
    options.dataDir = data.path();
    options.quiet = true;
    options.stockDate = [] { return QDate(2026, 12, 12); };  // the same stock every run
    service = std::make_unique<demo::DemoService>(options);
    service->start();
    form = std::make_unique<TForm1>(platform.make(service->baseUrl()));
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
  }
  void TearDown() override {
    form.reset();
    service.reset();
    SetNetworkForbiddenOnUiThread(false);
  }

  template <typename T = QWidget>
  T* Find(const char* name) {
    return Control<T>(form.get(), name);
  }

  // SEARCH pressed, and the results shown once the service has answered.
  void PressSearch() {
    ClickOn(Find("SearchButtonCard"));
    ASSERT_TRUE(WaitFor(
        [&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  }
};

TEST_F(DemoEndToEndTest, SearchRoseThenOpenARange) {
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral("/")).toStdString();
  auto* ages = Find<QListWidget>("ageList");
  ASSERT_NE(ages, nullptr);
  EXPECT_GT(ages->count(), 90);
  EXPECT_EQ(ages->currentRow(), ages->count() - 1);  // the newest vehicles by default

  TypeInto(Find("searchword"), QStringLiteral("ROSE"));
  PressSearch();
  auto* results = Find<PlateList>("ListBox1");
  ASSERT_NE(results, nullptr);
  ASSERT_GT(results->count(), 0);
  EXPECT_NE(results->rows()[0]->objectName(), QStringLiteral("NoMatchRow"));

  // Back to the form by the Search tab; Go Wild adds the ranges.
  ChooseTab(form.get(), MainTab::Search);
  ASSERT_EQ(Search(*form).searchView(), SearchView::Form);
  ClickOn(Find("AccuracyWildCard"));
  PressSearch();
  int group = -1;
  for (int i = 0; i < results->count(); ++i) {
    if (results->rows()[i]->tagNumber() > 1) {
      group = i;
      break;
    }
  }
  ASSERT_GE(group, 0);
  const QString pattern = results->rows()[group]->styleData(QStringLiteral("bigreg.Text")).toString();
  ClickRowOfList(results, group);
  ASSERT_TRUE(WaitFor(
      [&] { return Search(*form).searchView() == SearchView::Range && !Search(*form).range().rangeLoading(); }));
  auto* range = Find<PlateList>("rangeList");
  ASSERT_NE(range, nullptr);
  ASSERT_GT(range->count(), 0);
  const QString first = range->rows()[0]->styleData(QStringLiteral("bigreg.Text")).toString();
  EXPECT_EQ(first.size(), QString(pattern).remove(QLatin1Char(' ')).size());
  EXPECT_FALSE(first.contains(QLatin1Char('_')));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral("/")).toStdString();
}
