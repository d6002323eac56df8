#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include "ranges/range_view.h"
#include "tests/support/search_steps.h"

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

// Where a tap lands on a plate row.
const QPoint kOnRow(60, 20);
}  // namespace

class RangeWindowTest : public SearchSteps {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, AgeList(10)});
    fake.script("rmsearch_beta.php", {200, SearchReply()});
  }

  void SearchRose() {
    Start();
    SearchByHand(QStringLiteral("ROSE"));
    ASSERT_TRUE(WaitForResults());
    ASSERT_EQ(ResultList()->count(), 3);
  }

  // A click on row `index` of the result list, as a tap opens a row.
  void ClickResultRow(int index) {
    PlateList* list = ResultList();
    ASSERT_NE(list, nullptr);
    ASSERT_LT(index, list->count());
    QTest::mouseClick(list->rows()[index], Qt::LeftButton, {}, kOnRow);
  }

  const RangeView& Range() { return Search(*form).range(); }
  bool RangeSettled(int rows) { return !Range().rangeLoading() && RangeList()->count() == rows; }
};

TEST_F(RangeWindowTest, GroupRowOpensThePagesOfItsRange) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 20)}, {200, RangePage(20, 20)}, {200, RangePage(0, 0)}});
  SearchRose();
  ClickResultRow(0);
  EXPECT_EQ(View(), SearchView::Range);
  EXPECT_EQ(SearchTabCaption(), QString::fromUtf8("\xE2\x80\xB9 Back"));
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading..."));
  PlateList* list = RangeList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitFor([&] { return RangeSettled(20); }));
  EXPECT_EQ(ResultPages()->currentIndex(), 2);
  EXPECT_EQ(Range().rangePage(), 1);
  EXPECT_FALSE(Overlay(*form).isShown());

  const auto first = fake.requests("getrange.php")[0];
  const std::vector<std::pair<QString, QString>> expected = {
      {QStringLiteral("range"), QStringLiteral("R0SE __")}, {QStringLiteral("chars"), QStringLiteral("R0SE __")},
      {QStringLiteral("score"), QStringLiteral("2")},       {QStringLiteral("cost"), QStringLiteral("3000")},
      {QStringLiteral("page"), QStringLiteral("0")},        {QStringLiteral("emode"), QStringLiteral("d")}};
  EXPECT_EQ(first.fields, expected);
  ResultRow* plate = list->rows()[3];
  EXPECT_EQ(plate->styleData(QStringLiteral("bigreg.Text")).toString(), QStringLiteral("R0SE03"));
  EXPECT_EQ(plate->styleData(QStringLiteral("count.Text")).toString(), QStringLiteral("Buy it now for:"));
  EXPECT_EQ(plate->styleData(QStringLiteral("ResultPriceLow.Text")).toString(), QStringLiteral("£253.00"));

  // Scrolling near the end asks for the next page.
  WheelToEnd(list);
  EXPECT_TRUE(Overlay(*form).isShown());
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading more..."));
  ASSERT_TRUE(WaitFor([&] { return RangeSettled(40); }));
  EXPECT_EQ(fake.requests("getrange.php")[1].fields[4].second, QStringLiteral("1"));
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading..."));

  // An empty page ends paging for good.
  WheelToEnd(list);
  ASSERT_TRUE(WaitFor([&] { return fake.count("getrange.php") == 3 && !Range().rangeLoading(); }));
  Pump(50);
  EXPECT_FALSE(Range().rangeHasMore());
  EXPECT_EQ(Range().rangePage(), 2);
  WheelToTop(list);
  EXPECT_EQ(list->viewportY(), 0);
  WheelToEnd(list);
  Pump(100);
  EXPECT_EQ(fake.count("getrange.php"), 3u);
  EXPECT_TRUE(platform.messages.isEmpty());

  // Back to the results with the same rows, then to the form.
  ClickSearchTab();
  EXPECT_EQ(View(), SearchView::Results);
  EXPECT_EQ(ResultPages()->currentIndex(), 0);
  EXPECT_EQ(ResultList()->count(), 3);
  EXPECT_EQ(SearchTabCaption(), QString::fromUtf8("\xF0\x9F\x94\x8D Search"));
  ClickSearchTab();
  EXPECT_EQ(View(), SearchView::Form);
  EXPECT_TRUE(WordField()->isVisible());
}

TEST_F(RangeWindowTest, FailingPageStopsPagingWithItsMessage) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 20)}, {500, "down"}});
  SearchRose();
  ClickResultRow(0);
  ASSERT_TRUE(WaitFor([&] { return RangeSettled(20); }));
  WheelToEnd(RangeList());
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Unable to load plate range:\r\nServer returned HTTP 500"));
  EXPECT_FALSE(Range().rangeHasMore());
  EXPECT_FALSE(Range().rangeLoading());
  EXPECT_FALSE(Overlay(*form).isShown());
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading..."));
  EXPECT_EQ(RangeList()->count(), 20);

  // Opening the range again starts over at page 0 with an empty list.
  ClickSearchTab();
  ASSERT_EQ(View(), SearchView::Results);
  fake.script("getrange.php", {200, "<range/>"});
  ClickResultRow(0);
  EXPECT_EQ(RangeList()->count(), 0);
  ASSERT_TRUE(WaitFor([&] { return !Range().rangeLoading() && !Overlay(*form).isShown(); }));
  EXPECT_EQ(fake.requests("getrange.php").back().fields[4].second, QStringLiteral("0"));
}

TEST_F(RangeWindowTest, MalformedRangeReplyIsReported) {
  fake.script("getrange.php", {200, ""});
  SearchRose();
  ClickResultRow(0);
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Unable to load plate range:\r\nThe server returned no range XML."));
  EXPECT_FALSE(Range().rangeHasMore());
}

TEST_F(RangeWindowTest, TapsOpenLinksButDragsDoNot) {
  SearchRose();
  ResultRow* trader = ResultList()->rows()[1];
  PressMoveRelease(trader, QPointF(60, 20), QPointF(68, 20));  // 8 px: still a tap
  EXPECT_EQ(platform.opened, QStringList{QStringLiteral("https://trader.example/rose1")});
  PressMoveRelease(trader, QPointF(60, 20), QPointF(68.5, 20));
  EXPECT_EQ(platform.opened.size(), 1);

  // A row with only blanks for a link says so and asks the system nothing.
  ClickResultRow(2);
  EXPECT_EQ(platform.messages.value(0), QStringLiteral("No purchase or contact link is available."));
  EXPECT_EQ(platform.opened.size(), 1);

  platform.openAccepted = false;
  ClickResultRow(1);
  EXPECT_EQ(platform.messages.value(1), QStringLiteral("Unable to open:\r\nhttps://trader.example/rose1"));
}

TEST_F(RangeWindowTest, AScrollDuringThePressIsNoTap) {
  SearchRose();
  // A short window, so that the three rows need scrolling.
  form->resize(394, 220);
  PlateList* list = ResultList();
  ASSERT_GT(list->contentHeight() - list->visibleHeight(), 10);
  ResultRow* trader = list->rows()[1];
  ASSERT_EQ(list->viewportY(), 0);

  // The wheel turns the list 2 px while the row is held: no tap.
  QTest::mousePress(trader, Qt::LeftButton, {}, kOnRow);
  ASSERT_EQ(WheelJump(list, 2), 2);
  QTest::mouseRelease(trader, Qt::LeftButton, {}, kOnRow);
  EXPECT_TRUE(platform.opened.isEmpty());

  // A single pixel is a hand's tremor: still a tap.
  QTest::mousePress(trader, Qt::LeftButton, {}, kOnRow);
  ASSERT_EQ(WheelJump(list, 1), 1);
  QTest::mouseRelease(trader, Qt::LeftButton, {}, kOnRow);
  EXPECT_EQ(platform.opened, QStringList{QStringLiteral("https://trader.example/rose1")});
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(RangeWindowTest, LinksOfOtherSchemesAreRefused) {
  fake.script("rmsearch_beta.php",
              {200, R"(<r><a/><b/><p a="1" s="1" n="1" l="5" e="t" c="AB" m="AB" d="file:///etc/passwd"/></r>)"});
  Start();
  SearchByHand(QStringLiteral("AB"));
  ASSERT_TRUE(WaitFor([&] { return ResultList()->count() == 1 && !Overlay(*form).isShown(); }));
  ClickResultRow(0);
  EXPECT_TRUE(platform.opened.isEmpty());
  EXPECT_EQ(platform.messages.value(0), QStringLiteral("Unable to open:\r\nfile:///etc/passwd"));
}

TEST_F(RangeWindowTest, ReleaseAfterTheRowWasDestroyedDoesNothing) {
  SearchRose();
  QPointer<ResultRow> pressed = ResultList()->rows()[1];
  QTest::mousePress(pressed.data(), Qt::LeftButton, {}, kOnRow);
  // With the button still down, a new search fills the list anew.
  ClickSearchTab();
  ASSERT_EQ(View(), SearchView::Form);
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 2; }));
  ASSERT_TRUE(WaitForResults());
  ASSERT_TRUE(WaitFor([&] { return pressed.isNull(); }, 2000)) << "the pressed row outlived the search";
  // The release lands on the row now under the pointer.
  ASSERT_EQ(ResultList()->count(), 3);
  QTest::mouseRelease(ResultList()->rows()[1], Qt::LeftButton, {}, kOnRow);
  EXPECT_TRUE(platform.opened.isEmpty());
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(RangeWindowTest, OtherTabAndBackShowsTheSearchForm) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 5)}, {200, "<range/>"}});
  SearchRose();
  ClickResultRow(0);
  ASSERT_TRUE(WaitFor([&] { return RangeSettled(5); }));
  ChooseTab(form.get(), MainTab::Dictionary);
  EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Dictionary));
  EXPECT_FALSE(ResultPages()->isVisible());
  ChooseTab(form.get(), MainTab::Search);
  EXPECT_EQ(CurrentTab(form.get()), static_cast<int>(MainTab::Search));
  EXPECT_EQ(View(), SearchView::Form);
  EXPECT_TRUE(WordField()->isVisible());
}

TEST_F(RangeWindowTest, DraggingWithTheMouseScrollsWithoutTapping) {
  fake.script("getrange.php", {200, RangePage(0, 30)});
  SearchRose();
  ClickResultRow(0);
  ASSERT_TRUE(WaitFor([&] { return RangeSettled(30); }));
  ResultRow* row = RangeList()->rows()[2];
  const QPoint start = kOnRow;
  QTest::mousePress(row, Qt::LeftButton, {}, start);
  for (int dy = 10; dy <= 80; dy += 10) {
    const QPointF local(start.x(), start.y() - dy);
    QMouseEvent move(QEvent::MouseMove, local, row->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
  }
  EXPECT_GE(RangeList()->viewportY(), 60);  // the list followed the pointer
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
  ClickResultRow(0);
  PlateList* list = RangeList();
  // No scroll at all: pages arrive until the list reaches past its view.
  ASSERT_TRUE(WaitFor([&] { return !Range().rangeLoading() && list->contentHeight() - list->visibleHeight() >= 150; }));
  Pump(100);
  const size_t asked = fake.count("getrange.php");
  EXPECT_GT(asked, 1u);
  EXPECT_LT(asked, 13u);  // no further than the view needs
  EXPECT_EQ(list->viewportY(), 0);
  // A taller window makes room for more, and more come.
  form->resize(394, 1900);
  ASSERT_TRUE(WaitFor([&] { return !Range().rangeLoading() && list->contentHeight() - list->visibleHeight() >= 150; }));
  EXPECT_GT(fake.count("getrange.php"), asked);
  EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(RangeWindowTest, OpeningARangeOfflineSaysSoOnce) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 30)}, {200, "<range/>"}});
  Start(0.1);  // the probe gives up after 350 ms
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitForResults());
  // A range seen and scrolled before, then back to the results.
  ClickResultRow(0);
  ASSERT_TRUE(WaitFor([&] { return RangeSettled(30); }));
  WheelBy(RangeList(), 600);
  ASSERT_TRUE(WaitFor([&] { return !Range().rangeLoading() && !Overlay(*form).isShown(); }));
  ClickSearchTab();
  ASSERT_EQ(View(), SearchView::Results);
  const size_t pagesBefore = fake.count("getrange.php");

  fake.script("", {200, "late", 3000});  // the service stops answering
  platform.messagesRunEventLoop = true;  // as a real message box does
  ClickResultRow(0);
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

// Opening a range by keyboard and stopping it with Esc: back on the result list,
// which keeps the keyboard; opened again, its pages come with Down, Page Down
// and End at the end of the loaded rows, exactly as scrolling brings them, and
// the highlighted row stays where it was when rows arrive.
TEST_F(RangeWindowTest, EscStopsOpeningARangeAndTheKeyboardPagesIt) {
  fake.scriptSequence("getrange.php", {{200, RangePage(0, 20), 3000},
                                       {200, RangePage(0, 20)},
                                       {200, RangePage(20, 20), 3000},
                                       {200, RangePage(20, 20)},
                                       {200, RangePage(40, 20)},
                                       {200, RangePage(0, 0)}});
  Start();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitForResults());
  // The result list has the keyboard on its first row at once: Enter opens it.
  PlateList* results = ResultList();
  ASSERT_EQ(QApplication::focusWidget(), results);
  ASSERT_EQ(results->highlightedRow(), 0);
  Key(Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return fake.count("getrange.php") == 1 && Overlay(*form).isCancellable(); }));
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Overlay(*form).isShown());
  EXPECT_EQ(View(), SearchView::Results);
  EXPECT_FALSE(Range().rangeLoading());
  EXPECT_EQ(QApplication::focusWidget(), results);

  Key(Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return RangeSettled(20); }));
  PlateList* list = RangeList();
  ASSERT_EQ(QApplication::focusWidget(), list);
  ASSERT_EQ(list->highlightedRow(), 0);
  const auto settled = [&](int rows, int highlighted) {
    ASSERT_TRUE(WaitFor([&] { return RangeSettled(rows) && !Overlay(*form).isShown(); }));
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->highlightedRow(), highlighted);
  };
  // End: the last row, and the next page asked for; Esc stops it.
  Key(Qt::Key_End);
  ASSERT_TRUE(WaitFor([&] { return fake.count("getrange.php") == 3 && Overlay(*form).isCancellable(); }));
  Key(Qt::Key_Escape);
  settled(20, 19);
  // Down at the last row asks again, though nothing scrolls.
  Key(Qt::Key_Down);
  settled(40, 19);
  Key(Qt::Key_Down);  // onto the new rows: the keys still work
  settled(40, 20);
  // Page Down moves a page at a time; near the end, the list scrolled that far
  // asks for more, as scrolling there would.
  int highlighted = list->highlightedRow();
  for (int i = 0; i < 10 && list->count() == 40; ++i) {
    Key(Qt::Key_PageDown);
    highlighted = list->highlightedRow();
    ASSERT_TRUE(WaitFor([&] { return !Range().rangeLoading() && !Overlay(*form).isShown(); }));
  }
  settled(60, highlighted);
  Key(Qt::Key_Down);
  Key(Qt::Key_End);  // an empty page: the range has no more
  settled(60, 59);
  EXPECT_FALSE(Range().rangeHasMore());
  EXPECT_EQ(fake.count("getrange.php"), 6u);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}
