#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QTabBar>

#include "ranges/range_view.h"
#include "tests/support/form_fixture.h"
#include "ui/accessibility.h"
#include "ui/colours.h"

namespace {
const QByteArray kReply =
    "<r><a/><b/>"
    R"(<p a="-1" s="1" n="24" l="411" h="547" e="d" c="_RO 5E" m="_RO 5E" d=""/>)"
    R"(<p a="-1" s="1" n="1" l="2600" e="t" c="ROS 3" m="ROS 3" d="https://trader.example/ros3"/>)"
    "</r>";
const QByteArray kRange = R"(<range><x/><y/><p m="1RO 5E" h="411" e="d" d="https://dvla.example/1"/></range>)";

}  // namespace

class KeyboardTest : public FormTest {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, AgeList(10)});
    fake.script("rmsearch_beta.php", {200, kReply});
    fake.scriptSequence("getrange.php", {{200, kRange}, {200, "<range/>"}});
  }
  QString FocusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
  // ROSE typed into the word field and Enter pressed there.
  void SearchRose() {
    TypeWord(QStringLiteral("ROSE"));
    ASSERT_EQ(FocusName(), QStringLiteral("searchword"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(
        WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  }
  // The rows of the result list, top to bottom.
  QList<ResultRow*> ResultRows() {
    auto* list = Find<PlateList>("ListBox1");
    return list ? list->rows() : QList<ResultRow*>();
  }
  // A right click on `row` as the window gets it, and the row's menu that opens.
  QMenu* OpenRowMenu(ResultRow* row) {
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, row->mapTo(form.get(), QPoint(60, 20)));
    QMenu* menu = nullptr;
    const bool shown = WaitFor([&] {
      for (QMenu* m : form->findChildren<QMenu*>()) {
        if (m->isVisible()) menu = m;
      }
      return menu != nullptr;
    });
    EXPECT_TRUE(shown) << "no menu opened";
    return menu;
  }
  void ChooseFromMenu(QMenu* menu, int action) {
    QPointer<QMenu> open(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(action)).center());
    EXPECT_TRUE(WaitFor([&] { return !open || !open->isVisible(); }));
  }
};

TEST_F(KeyboardTest, TabWalksTheFormInReadingOrderAndSpaceOrEnterPressesACard) {
  StartActive();
  Click(Find("searchword"));
  ASSERT_EQ(FocusName(), QStringLiteral("searchword"));
  const char* order[] = {"Budget1000Card",      "Budget3000Card",   "Budget5000Card",
                         "BudgetUnlimitedCard", "ageList",          "AccuracyExactCard",
                         "AccuracyMediumCard",  "AccuracyWildCard", "SearchButtonCard"};
  for (const char* name : order) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusName(), QLatin1String(name));
  }
  // Back from SEARCH to Go Wild, which Enter presses.
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(FocusName(), QStringLiteral("AccuracyWildCard"));
  Key(Qt::Key_Return);
  EXPECT_EQ(Search(*form).searchCriteria().Accuracy, 20);
  // From the word field to £1000, which Space presses.
  Click(Find("searchword"));
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), QStringLiteral("Budget1000Card"));
  ASSERT_NE(Search(*form).searchCriteria().Budget, 1000);
  Key(Qt::Key_Space);
  EXPECT_EQ(Search(*form).searchCriteria().Budget, 1000);
}

TEST_F(KeyboardTest, HistoryPopUpIsChosenFromWithArrowsEnterAndEsc) {
  WriteSearchHistory(
      {QStringLiteral("ROSE|5000|20|2"), QStringLiteral("DAVE|5000|20|2"), QStringLiteral("KIM|5000|20|2")});
  StartActive();
  auto* word = Find<QLineEdit>("searchword");
  QWidget* popup = Find("SearchHistoryPopup");
  ASSERT_NE(popup, nullptr);
  // The saved searches whose row is highlighted, by their words.
  auto highlighted = [&] {
    QStringList words;
    for (RoundedCard* card : ControlsNamed<RoundedCard>(popup, QStringLiteral("SearchHistoryText"))) {
      if (card->fill() == colours::kSelectedFill) {
        words << card->property("key").toString().section(QLatin1Char('|'), 0, 0);
      }
    }
    return words;
  };
  QTest::mouseClick(word, Qt::LeftButton);
  ASSERT_TRUE(popup->isVisible());
  ASSERT_EQ(FocusName(), QStringLiteral("searchword"));
  Key(Qt::Key_Escape);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);

  QTest::mouseClick(word, Qt::LeftButton);
  EXPECT_TRUE(highlighted().isEmpty());
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Up);
  Key(Qt::Key_Down);
  EXPECT_EQ(highlighted(), QStringList{QStringLiteral("DAVE")});
  Key(Qt::Key_Return);
  EXPECT_EQ(word->text(), QStringLiteral("DAVE"));
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 0u);  // a pick does not search
  Key(Qt::Key_Return);                             // with the pop-up closed, Enter searches
  EXPECT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1; }));
}

TEST_F(KeyboardTest, ArrowsAndEnterActOnRowsAndEscStepsBack) {
  StartActive();
  SearchRose();
  auto* list = Find<PlateList>("ListBox1");
  ASSERT_NE(list, nullptr);
  // Tab brings the keyboard to the result list, onto its first row, and on the
  // way lands on nothing the results cover (the form's cards behind them).
  QWidget* results = Find("searchResults");
  ASSERT_NE(results, nullptr);
  for (int i = 0; i < 12 && FocusName() != QLatin1String("ListBox1"); ++i) {
    Key(Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(results->isAncestorOf(focus) || qobject_cast<QTabBar*>(focus))
        << "Tab landed on " << focus->objectName().toStdString() << ", behind the results";
  }
  ASSERT_EQ(FocusName(), QStringLiteral("ListBox1"));
  EXPECT_EQ(list->highlightedRow(), 0);
  Key(Qt::Key_Down);
  EXPECT_EQ(list->highlightedRow(), 1);
  EXPECT_TRUE(list->rows()[1]->isHighlighted());
  Key(Qt::Key_Return);  // a single plate: its link
  EXPECT_EQ(platform.opened, QStringList{QStringLiteral("https://trader.example/ros3")});
  Key(Qt::Key_Up);
  Key(Qt::Key_Enter);  // a range: its page
  EXPECT_EQ(Search(*form).searchView(), SearchView::Range);
  ASSERT_TRUE(WaitFor([&] { return !Search(*form).range().rangeLoading() && !Overlay(*form).isShown(); }));
  Key(Qt::Key_Escape);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
  Key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
  Key(Qt::Key_Escape);  // nothing further back
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
}

TEST_F(KeyboardTest, ControlAndANumberSwitchTabsButNotWhileWaiting) {
  StartActive();
  for (int i : {1, 2, 3, 0}) {
    Key(Qt::Key_1 + i, Qt::ControlModifier);
    EXPECT_EQ(CurrentTab(form.get()), i);
  }
  const int share = Overlay(*form).acquire(QStringLiteral("Working..."));
  Key(Qt::Key_3, Qt::ControlModifier);
  Key(Qt::Key_Escape);
  EXPECT_EQ(CurrentTab(form.get()), 0);
  Overlay(*form).release(share, WaitOverlay::Release::ResetCaption);
}

TEST_F(KeyboardTest, RowsCardsAndTheOverlaySpeakToAssistiveTechnology) {
  StartActive();
  SearchRose();
  const QList<ResultRow*> rows = ResultRows();
  ASSERT_EQ(rows.size(), 2);
  const QString range = QAccessible::queryAccessibleInterface(rows[0])->text(QAccessible::Name);
  EXPECT_EQ(range, QStringLiteral("RO 5E range, 24 plates, from £411.00 to £547.00, offered by the DVLA"));
  QAccessibleInterface* single = QAccessible::queryAccessibleInterface(rows[1]);
  EXPECT_EQ(single->text(QAccessible::Name), QStringLiteral("ROS 3, buy it now for £2,600.00, offered by a trader"));
  EXPECT_EQ(single->role(), QAccessible::ListItem);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Find("ListBox1"))->role(), QAccessible::List);

  ChooseTab(form.get(), MainTab::Search);  // back to the form
  ASSERT_EQ(Search(*form).searchView(), SearchView::Form);
  QAccessibleInterface* card = QAccessible::queryAccessibleInterface(Find("Budget5000Card"));
  EXPECT_EQ(card->role(), QAccessible::Button);
  EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("£5000"));
  ASSERT_NE(card->actionInterface(), nullptr);
  card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(Search(*form).searchCriteria().Budget, 5000);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(Find("searchword"))->text(QAccessible::Name).isEmpty());

  // The overlay's caption is announced as it changes.
  QStringList alerts;
  SetAnnouncementListener([&](QObject* source) {
    if (auto* label = qobject_cast<QLabel*>(source)) alerts.append(label->text());
  });
  const int share = Overlay(*form).acquire(QStringLiteral("Searching registrations..."));
  Overlay(*form).setCaption(QStringLiteral("Still searching..."));
  Overlay(*form).release(share, WaitOverlay::Release::ResetCaption);
  SetAnnouncementListener({});
  EXPECT_EQ(alerts, (QStringList{QStringLiteral("Searching registrations..."), QStringLiteral("Still searching...")}));
}

TEST_F(KeyboardTest, ARowsMenuCopiesItsRegistrationAndOpensIt) {
  StartActive();
  SearchRose();
  const QList<ResultRow*> rows = ResultRows();
  ASSERT_EQ(rows.size(), 2);
  ResultRow* single = rows[1];
  QMenu* menu = OpenRowMenu(single);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Open listing"));
  EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("Details"));
  ChooseFromMenu(menu, 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ROS 3"));
  EXPECT_TRUE(platform.opened.isEmpty());
  menu = OpenRowMenu(single);
  ASSERT_NE(menu, nullptr);
  ChooseFromMenu(menu, 1);
  EXPECT_EQ(platform.opened, QStringList{QStringLiteral("https://trader.example/ros3")});
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
  // A range row's menu leads to its plates.
  menu = OpenRowMenu(rows[0]);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Show plates"));
  QPointer<QMenu> open(menu);
  QTest::keyClick(menu, Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return !open || !open->isVisible(); }));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
  // The source icon says where the plate is offered.
  const RowElement* holder = single->element(QStringLiteral("ResultRightHolder"));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->children.front()->hint, QStringLiteral("Offered by a trader"));
}
