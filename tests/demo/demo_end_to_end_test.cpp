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
  EXPECT_GT(form->ageList->count(), 90);
  EXPECT_EQ(form->ageList->currentRow(), form->ageList->count() - 1);  // the newest vehicles by default

  form->searchword->setText(QStringLiteral("ROSE"));
  form->searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return form->searchView() == SearchView::Results && !form->waitBox->isVisible(); }));
  ASSERT_GT(form->ListBox1->count(), 0);
  EXPECT_NE(form->ListBox1->rows()[0]->objectName(), QStringLiteral("NoMatchRow"));

  // Go Wild adds the ranges.
  form->MainNavigationClick(form->mainTabWindow->widget(0));
  form->gowildClick();
  form->searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return form->searchView() == SearchView::Results && !form->waitBox->isVisible(); }));
  ResultRow* group = nullptr;
  for (ResultRow* row : form->ListBox1->rows()) {
    if (row->tagNumber() > 1) {
      group = row;
      break;
    }
  }
  ASSERT_NE(group, nullptr);
  const QString pattern = group->styleData(QStringLiteral("bigreg.Text")).toString();
  form->ResultItemMouseDown(group, QPointF(40, 20));
  form->ResultItemMouseUp(group, QPointF(40, 20));
  ASSERT_TRUE(WaitFor([&] { return form->searchView() == SearchView::Range && !form->rangeLoading(); }));
  ASSERT_GT(form->rangeList->count(), 0);
  const QString first = form->rangeList->rows()[0]->styleData(QStringLiteral("bigreg.Text")).toString();
  EXPECT_EQ(first.size(), QString(pattern).remove(QLatin1Char(' ')).size());
  EXPECT_FALSE(first.contains(QLatin1Char('_')));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral("/")).toStdString();
}
