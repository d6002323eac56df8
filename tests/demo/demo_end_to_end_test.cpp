#include <QTemporaryDir>

#include "demo_service/demo_server.h"
#include "tests/support/form_fixture.h"

// The window against the demo service: a real search and a real range.
class DemoEndToEndTest : public ::testing::Test {
 protected:
  QTemporaryDir data;
  TestPlatform platform;
  std::unique_ptr<demo::DemoService> service;
  std::unique_ptr<TForm1> form;

  void SetUp() override {
    demo::ServiceOptions options;
    options.dataDir = data.path();
    options.quiet = true;
    service = std::make_unique<demo::DemoService>(options);
    service->start();
    form = std::make_unique<TForm1>(platform.make(service->baseUrl()));
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
  }
  void TearDown() override {
    form.reset();
    service.reset();
  }
};

TEST_F(DemoEndToEndTest, SearchRoseThenOpenARange) {
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral("/")).toStdString();
  EXPECT_GT(Criteria(*form).ageList->count(), 90);
  EXPECT_EQ(Criteria(*form).ageList->currentRow(),
            Criteria(*form).ageList->count() - 1);  // the newest vehicles by default

  Criteria(*form).searchword->setText(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor(
      [&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).waitBox->isVisible(); }));
  ASSERT_GT(Search(*form).ListBox1->count(), 0);
  EXPECT_NE(Search(*form).ListBox1->rows()[0]->objectName(), QStringLiteral("NoMatchRow"));

  // Go Wild adds the ranges.
  form->MainNavigationClick(form->mainTabWindow->widget(0));
  Criteria(*form).gowildClick();
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor(
      [&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).waitBox->isVisible(); }));
  ResultRow* group = nullptr;
  for (ResultRow* row : Search(*form).ListBox1->rows()) {
    if (row->tagNumber() > 1) {
      group = row;
      break;
    }
  }
  ASSERT_NE(group, nullptr);
  const QString pattern = group->styleData(QStringLiteral("bigreg.Text")).toString();
  Search(*form).ResultItemMouseDown(group, QPointF(40, 20));
  Search(*form).ResultItemMouseUp(group, QPointF(40, 20));
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Range && !Range(*form).rangeLoading(); }));
  ASSERT_GT(Range(*form).rangeList->count(), 0);
  const QString first = Range(*form).rangeList->rows()[0]->styleData(QStringLiteral("bigreg.Text")).toString();
  EXPECT_EQ(first.size(), QString(pattern).remove(QLatin1Char(' ')).size());
  EXPECT_FALSE(first.contains(QLatin1Char('_')));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral("/")).toStdString();
}
