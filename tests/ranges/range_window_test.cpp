#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "tests/support/form_fixture.h"

namespace {
QByteArray SearchReply() {
  return "<results><a/><b/>"
         R"(<p a="1" s="1" n="40" l="250" h="999" e="d" c="R0SE __" m="R0SE __" d=""/>)"
         R"(<p a="1" s="1" n="1" l="500" e="t" c="ROSE 1" m="ROSE 1" d="  https://trader.example/rose1 "/>)"
         R"(<p a="1" s="1" n="1" l="600" e="e" c="ROSE 2" m="ROSE 2" d="   "/>)"
         "</results>";
}

QByteArray RangePage(int first, int count) {
  QByteArray doc = "<range><x/><y/>";
  for (int i = first; i < first + count; ++i) {
    doc += "<p m=\"R0SE " + QByteArray::number(i % 100).rightJustified(2, '0') + "\" h=\"" +
           QByteArray::number(250 + i) + "\" e=\"d\" d=\"https://dvla.example/" + QByteArray::number(i) + "\"/>";
  }
  return doc + "</range>";
}
}  // namespace

class RangeWindowTest : public FormTest {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, AgeList(10)});
    fake.script("rmsearch_beta.php", {200, SearchReply()});
  }

  void SearchRose() {
    Start();
    TypeWord(QStringLiteral("ROSE"));
    Search(*form).searchBtnClick();
    ASSERT_TRUE(WaitFor(
        [&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).waitBox->isVisible(); }));
    ASSERT_EQ(Search(*form).ListBox1->count(), 3);
  }

  void Tap(ResultRow* row, QPointF at = QPointF(60, 20), QPointF release = QPointF(60, 20)) {
    Search(*form).ResultItemMouseDown(row, at);
    Search(*form).ResultItemMouseUp(row, release);
  }
};

TEST_F(RangeWindowTest, GroupRowOpensThePagesOfItsRange) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 20)}, {200, RangePage(20, 20)}, {200, RangePage(0, 0)}});
  SearchRose();
  ResultRow* group = Search(*form).ListBox1->rows()[0];
  QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(60, 20));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Range);
  EXPECT_EQ(form->mainTabWindow->tabText(0), QString::fromUtf8("\xE2\x80\xB9 Back"));
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Loading..."));
  ASSERT_TRUE(WaitFor([&] { return Range(*form).rangeList->count() == 20 && !Range(*form).rangeLoading(); }));
  EXPECT_EQ(Search(*form).searchResults->currentIndex(), 2);
  EXPECT_EQ(Range(*form).rangePage(), 1);
  EXPECT_FALSE(Overlay(*form).waitBox->isVisible());

  const auto first = fake.requests("getrange.php")[0];
  const std::vector<std::pair<QString, QString>> expected = {
      {QStringLiteral("range"), QStringLiteral("R0SE __")}, {QStringLiteral("chars"), QStringLiteral("R0SE __")},
      {QStringLiteral("score"), QStringLiteral("2")},       {QStringLiteral("cost"), QStringLiteral("3000")},
      {QStringLiteral("page"), QStringLiteral("0")},        {QStringLiteral("emode"), QStringLiteral("d")}};
  EXPECT_EQ(first.fields, expected);
  ResultRow* plate = Range(*form).rangeList->rows()[3];
  EXPECT_EQ(plate->styleData(QStringLiteral("bigreg.Text")).toString(), QStringLiteral("R0SE03"));
  EXPECT_EQ(plate->styleData(QStringLiteral("count.Text")).toString(), QStringLiteral("Buy it now for:"));
  EXPECT_EQ(plate->styleData(QStringLiteral("ResultPriceLow.Text")).toString(), QStringLiteral("£253.00"));

  // Scrolling near the end asks for the next page.
  Range(*form).rangeList->setViewportY(Range(*form).rangeList->contentHeight() -
                                       Range(*form).rangeList->visibleHeight());
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Loading more..."));
  ASSERT_TRUE(WaitFor([&] { return Range(*form).rangeList->count() == 40 && !Range(*form).rangeLoading(); }));
  EXPECT_EQ(fake.requests("getrange.php")[1].fields[4].second, QStringLiteral("1"));
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Loading..."));

  // An empty page ends paging for good.
  Range(*form).rangeList->setViewportY(Range(*form).rangeList->contentHeight() -
                                       Range(*form).rangeList->visibleHeight());
  ASSERT_TRUE(WaitFor([&] { return fake.count("getrange.php") == 3 && !Range(*form).rangeLoading(); }));
  Pump(50);
  EXPECT_FALSE(Range(*form).rangeHasMore());
  EXPECT_EQ(Range(*form).rangePage(), 2);
  Range(*form).rangeList->setViewportY(0);
  Range(*form).rangeList->setViewportY(Range(*form).rangeList->contentHeight());
  Pump(100);
  EXPECT_EQ(fake.count("getrange.php"), 3u);
  EXPECT_TRUE(platform.messages.isEmpty());

  // Back to the results with the same rows, then to the form.
  form->MainNavigationClick(form->mainTabWindow->widget(0));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
  EXPECT_EQ(Search(*form).searchResults->currentIndex(), 0);
  EXPECT_EQ(Search(*form).ListBox1->count(), 3);
  EXPECT_EQ(form->mainTabWindow->tabText(0), QString::fromUtf8("\xF0\x9F\x94\x8D Search"));
  form->MainNavigationClick(form->mainTabWindow->widget(0));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
  EXPECT_TRUE(Criteria(*form).searchword->isVisible());
}

TEST_F(RangeWindowTest, FailingPageStopsPagingWithItsMessage) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 20)}, {500, "down"}});
  SearchRose();
  Tap(Search(*form).ListBox1->rows()[0]);
  ASSERT_TRUE(WaitFor([&] { return Range(*form).rangeList->count() == 20 && !Range(*form).rangeLoading(); }));
  Range(*form).rangeList->setViewportY(Range(*form).rangeList->contentHeight());
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Unable to load plate range:\r\nServer returned HTTP 500"));
  EXPECT_FALSE(Range(*form).rangeHasMore());
  EXPECT_FALSE(Range(*form).rangeLoading());
  EXPECT_FALSE(Overlay(*form).waitBox->isVisible());
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Loading..."));
  EXPECT_EQ(Range(*form).rangeList->count(), 20);

  // Opening the range again starts over at page 0 with an empty list.
  form->MainNavigationClick(form->mainTabWindow->widget(0));
  fake.script("getrange.php", {200, "<range/>"});
  Tap(Search(*form).ListBox1->rows()[0]);
  EXPECT_EQ(Range(*form).rangeList->count(), 0);
  ASSERT_TRUE(WaitFor([&] { return !Range(*form).rangeLoading(); }));
  EXPECT_EQ(fake.requests("getrange.php").back().fields[4].second, QStringLiteral("0"));
}

TEST_F(RangeWindowTest, MalformedRangeReplyIsReported) {
  fake.script("getrange.php", {200, ""});
  SearchRose();
  Tap(Search(*form).ListBox1->rows()[0]);
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Unable to load plate range:\r\nThe server returned no range XML."));
  EXPECT_FALSE(Range(*form).rangeHasMore());
}

TEST_F(RangeWindowTest, TapsOpenLinksButDragsDoNot) {
  SearchRose();
  ResultRow* trader = Search(*form).ListBox1->rows()[1];
  Tap(trader, QPointF(60, 20), QPointF(68, 20));  // 8 px: still a tap
  EXPECT_EQ(platform.opened, QStringList{QStringLiteral("https://trader.example/rose1")});
  Tap(trader, QPointF(60, 20), QPointF(68.5, 20));
  EXPECT_EQ(platform.opened.size(), 1);
  // A scroll of more than a pixel during the press cancels the tap.
  Search(*form).ResultItemMouseDown(trader, QPoint(60, 20));
  Search(*form).ResultListViewportPositionChange(QPointF(0, 0), QPointF(0, 2), false);
  Search(*form).ResultItemMouseUp(trader, QPoint(60, 20));
  EXPECT_EQ(platform.opened.size(), 1);
  Search(*form).ResultItemMouseDown(trader, QPoint(60, 20));
  Search(*form).ResultListViewportPositionChange(QPointF(0, 0), QPointF(0, 1), false);
  Search(*form).ResultItemMouseUp(trader, QPoint(60, 20));
  EXPECT_EQ(platform.opened.size(), 2);

  // A row with only blanks for a link says so and asks the system nothing.
  Tap(Search(*form).ListBox1->rows()[2]);
  EXPECT_EQ(platform.messages.value(0), QStringLiteral("No purchase or contact link is available."));
  EXPECT_EQ(platform.opened.size(), 2);

  platform.openAccepted = false;
  Tap(trader);
  EXPECT_EQ(platform.messages.value(1), QStringLiteral("Unable to open:\r\nhttps://trader.example/rose1"));
}

TEST_F(RangeWindowTest, LinksOfOtherSchemesAreRefused) {
  fake.script("rmsearch_beta.php",
              {200, R"(<r><a/><b/><p a="1" s="1" n="1" l="5" e="t" c="AB" m="AB" d="file:///etc/passwd"/></r>)"});
  Start();
  TypeWord(QStringLiteral("AB"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).ListBox1->count() == 1 && !Overlay(*form).waitBox->isVisible(); }));
  Tap(Search(*form).ListBox1->rows()[0]);
  EXPECT_TRUE(platform.opened.isEmpty());
  EXPECT_EQ(platform.messages.value(0), QStringLiteral("Unable to open:\r\nfile:///etc/passwd"));
}

TEST_F(RangeWindowTest, ReleaseAfterTheRowWasDestroyedDoesNothing) {
  SearchRose();
  ResultRow* trader = Search(*form).ListBox1->rows()[1];
  Search(*form).ResultItemMouseDown(trader, QPoint(60, 20));
  Search(*form).ListBox1->clear();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the rows are gone now
  Search(*form).ResultItemMouseUp(nullptr, QPoint(60, 20));
  EXPECT_TRUE(platform.opened.isEmpty());
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(RangeWindowTest, OtherTabAndBackShowsTheSearchForm) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 5)}, {200, "<range/>"}});
  SearchRose();
  Tap(Search(*form).ListBox1->rows()[0]);
  ASSERT_TRUE(WaitFor([&] { return !Range(*form).rangeLoading() && Range(*form).rangeList->count() == 5; }));
  form->mainTabWindow->setCurrentIndex(1);
  EXPECT_FALSE(Search(*form).searchResults->isVisible());
  form->mainTabWindow->setCurrentIndex(0);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
  EXPECT_TRUE(Criteria(*form).searchword->isVisible());
}

TEST_F(RangeWindowTest, DraggingWithTheMouseScrollsWithoutTapping) {
  fake.script("getrange.php", {200, RangePage(0, 30)});
  SearchRose();
  Tap(Search(*form).ListBox1->rows()[0]);
  ASSERT_TRUE(WaitFor([&] { return !Range(*form).rangeLoading() && Range(*form).rangeList->count() == 30; }));
  ResultRow* row = Range(*form).rangeList->rows()[2];
  const QPoint start(60, 20);
  QTest::mousePress(row, Qt::LeftButton, {}, start);
  for (int dy = 10; dy <= 80; dy += 10) {
    const QPointF local(start.x(), start.y() - dy);
    QMouseEvent move(QEvent::MouseMove, local, row->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
  }
  EXPECT_GE(Range(*form).rangeList->viewportY(), 60);  // the list followed the pointer
  QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(start.x(), start.y() - 80));
  EXPECT_TRUE(platform.opened.isEmpty());  // a drag is not a tap
}

TEST_F(RangeWindowTest, AShortFirstPageInATallWindowLoadsMorePagesByItself) {
  std::vector<FakeService::Reply> pages;
  for (int i = 0; i < 12; ++i) pages.push_back({200, RangePage(i * 5, 5)});
  pages.push_back({200, "<range/>"});
  fake.scriptSequence("getrange.php", pages);
  SearchRose();
  form->resize(394, 1300);
  Tap(Search(*form).ListBox1->rows()[0]);
  PlateList* list = Range(*form).rangeList;
  // No scroll at all: pages arrive until the list reaches past its view.
  ASSERT_TRUE(
      WaitFor([&] { return !Range(*form).rangeLoading() && list->contentHeight() - list->visibleHeight() >= 150; }));
  Pump(100);
  const size_t asked = fake.count("getrange.php");
  EXPECT_GT(asked, 1u);
  EXPECT_LT(asked, 13u);  // no further than the view needs
  EXPECT_EQ(list->viewportY(), 0);
  // A taller window makes room for more, and more come.
  form->resize(394, 1900);
  ASSERT_TRUE(
      WaitFor([&] { return !Range(*form).rangeLoading() && list->contentHeight() - list->visibleHeight() >= 150; }));
  EXPECT_GT(fake.count("getrange.php"), asked);
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(RangeWindowTest, OpeningARangeOfflineSaysSoOnce) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 30)}, {200, "<range/>"}});
  Start(0.1);  // the probe gives up after 350 ms
  TypeWord(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  // A range seen and scrolled before, then back to the results.
  Tap(Search(*form).ListBox1->rows()[0]);
  ASSERT_TRUE(WaitFor([&] { return !Range(*form).rangeLoading() && Range(*form).rangeList->count() == 30; }));
  Range(*form).rangeList->setViewportY(600);
  form->MainNavigationClick(form->mainTabWindow->widget(0));
  const size_t pagesBefore = fake.count("getrange.php");

  fake.script("", {200, "late", 3000});  // the service stops answering
  platform.messagesRunEventLoop = true;  // as a real message box does
  Tap(Search(*form).ListBox1->rows()[0]);
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  Pump(300);
  EXPECT_EQ(platform.messages,
            QStringList{QStringLiteral("No internet connection.\r\nPlease check your connection and try again.")});
  EXPECT_EQ(fake.count("getrange.php"), pagesBefore);
  // Resizing does not ask again.
  form->resize(394, 700);
  Pump(300);
  EXPECT_EQ(platform.messages.size(), 1);
}
