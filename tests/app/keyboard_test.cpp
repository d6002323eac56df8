#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "tests/support/form_fixture.h"
#include "ui/accessibility.h"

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
  void StartActive() {
    Start();
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  QString FocusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
  void Key(int key, Qt::KeyboardModifiers mods = {}) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
  }
  void SearchRose() {
    Criteria(*form).searchword->setFocus();
    Criteria(*form).searchword->setText(QStringLiteral("ROSE"));
    Key(Qt::Key_Return);
    ASSERT_TRUE(
        WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  }
};

TEST_F(KeyboardTest, TabWalksTheFormInReadingOrderAndSpaceOrEnterPressesACard) {
  StartActive();
  Criteria(*form).searchword->setFocus();
  const char* order[] = {"Budget1000Card",      "Budget3000Card",   "Budget5000Card",
                         "BudgetUnlimitedCard", "ageList",          "AccuracyExactCard",
                         "AccuracyMediumCard",  "AccuracyWildCard", "SearchButtonCard"};
  for (const char* name : order) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(FocusName(), QLatin1String(name));
  }
  QWidget::setTabOrder(Criteria(*form).searchword, Find("Budget1000Card"));
  Find("Budget1000Card")->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Space);
  EXPECT_EQ(Search(*form).SearchCriteria.Budget, 1000);
  Find("AccuracyWildCard")->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Return);
  EXPECT_EQ(Search(*form).SearchCriteria.Accuracy, 20);
}

TEST_F(KeyboardTest, HistoryPopUpIsChosenFromWithArrowsEnterAndEsc) {
  StartActive();
  for (const char* w : {"KIM", "DAVE", "ROSE"}) History(*form).AddSearchHistory(QLatin1String(w), 5000, 20, 2);
  QLineEdit* word = Criteria(*form).searchword;
  QTest::mouseClick(word, Qt::LeftButton);
  ASSERT_TRUE(History(*form).FSearchHistoryPopup->isVisible());
  word->setFocus();
  Key(Qt::Key_Escape);
  EXPECT_FALSE(History(*form).FSearchHistoryPopup->isVisible());
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);

  QTest::mouseClick(word, Qt::LeftButton);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Up);
  Key(Qt::Key_Down);
  EXPECT_EQ(History(*form).highlightedEntry(), 1);
  Key(Qt::Key_Return);
  EXPECT_EQ(word->text(), QStringLiteral("DAVE"));
  EXPECT_FALSE(History(*form).FSearchHistoryPopup->isVisible());
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 0u);  // a pick does not search
  Key(Qt::Key_Return);                             // with the pop-up closed, Enter searches
  EXPECT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1; }));
}

TEST_F(KeyboardTest, ArrowsAndEnterActOnRowsAndEscStepsBack) {
  StartActive();
  SearchRose();
  PlateList* list = Search(*form).ListBox1;
  list->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(list->highlightedRow(), 0);
  Key(Qt::Key_Down);
  EXPECT_EQ(list->highlightedRow(), 1);
  EXPECT_TRUE(list->rows()[1]->isHighlighted());
  Key(Qt::Key_Return);  // a single plate: its link
  EXPECT_EQ(platform.opened, QStringList{QStringLiteral("https://trader.example/ros3")});
  Key(Qt::Key_Up);
  Key(Qt::Key_Enter);  // a range: its page
  EXPECT_EQ(Search(*form).searchView(), SearchView::Range);
  ASSERT_TRUE(WaitFor([&] { return !Range(*form).rangeLoading() && !Overlay(*form).isShown(); }));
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
    EXPECT_EQ(form->mainTabWindow->currentIndex(), i);
  }
  Overlay(*form).show(QStringLiteral("Working..."));
  Key(Qt::Key_3, Qt::ControlModifier);
  Key(Qt::Key_Escape);
  EXPECT_EQ(form->mainTabWindow->currentIndex(), 0);
  Overlay(*form).hide(true);
}

TEST_F(KeyboardTest, RowsCardsAndTheOverlaySpeakToAssistiveTechnology) {
  StartActive();
  SearchRose();
  const QString range =
      QAccessible::queryAccessibleInterface(Search(*form).ListBox1->rows()[0])->text(QAccessible::Name);
  EXPECT_EQ(range, QStringLiteral("RO 5E range, 24 plates, from £411.00 to £547.00, offered by the DVLA"));
  QAccessibleInterface* single = QAccessible::queryAccessibleInterface(Search(*form).ListBox1->rows()[1]);
  EXPECT_EQ(single->text(QAccessible::Name), QStringLiteral("ROS 3, buy it now for £2,600.00, offered by a trader"));
  EXPECT_EQ(single->role(), QAccessible::ListItem);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Search(*form).ListBox1)->role(), QAccessible::List);

  form->MainNavigationClick(form->mainTabWindow->widget(0));
  QAccessibleInterface* card = QAccessible::queryAccessibleInterface(Find("Budget5000Card"));
  EXPECT_EQ(card->role(), QAccessible::Button);
  EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("£5000"));
  ASSERT_NE(card->actionInterface(), nullptr);
  card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(Search(*form).SearchCriteria.Budget, 5000);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(Criteria(*form).searchword)->text(QAccessible::Name).isEmpty());

  // The overlay's caption is announced as it changes.
  QStringList alerts;
  SetAnnouncementListener([&](QObject* source) {
    if (auto* label = qobject_cast<QLabel*>(source)) alerts.append(label->text());
  });
  Overlay(*form).show(QStringLiteral("Searching registrations..."));
  Overlay(*form).setCaption(QStringLiteral("Still searching..."));
  Overlay(*form).hide(true);
  SetAnnouncementListener({});
  EXPECT_EQ(alerts, (QStringList{QStringLiteral("Searching registrations..."), QStringLiteral("Still searching...")}));
}

TEST_F(KeyboardTest, ARowsMenuCopiesItsRegistrationAndOpensIt) {
  StartActive();
  SearchRose();
  ResultRow* single = Search(*form).ListBox1->rows()[1];
  int opened = 0;
  std::unique_ptr<QMenu> menu(MakePlateRowMenu(nullptr, single->data(), [&] { ++opened; }));
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Open listing"));
  menu->actions()[0]->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ROS 3"));
  menu->actions()[1]->trigger();
  EXPECT_EQ(opened, 1);
  std::unique_ptr<QMenu> rangeMenu(MakePlateRowMenu(nullptr, Search(*form).ListBox1->rows()[0]->data(), {}));
  EXPECT_EQ(rangeMenu->actions()[1]->text(), QStringLiteral("Show plates"));
  // The source icon says where the plate is offered.
  const RowElement* holder = single->element(QStringLiteral("ResultRightHolder"));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->children.front()->hint, QStringLiteral("Offered by a trader"));
}
