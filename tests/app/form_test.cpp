#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "tests/support/form_fixture.h"

TEST_F(FormTest, WindowDesignAndStartupLoad) {
  fake.script("age_data.php", {200, AgeList(10)});
  Start();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnwick"));
  EXPECT_EQ(form->size(), QSize(394, 566));
  EXPECT_EQ(form->minimumWidth(), 333);
  auto* tabs = Find<QTabWidget>("mainTabWindow");
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("\xE2\x8C\x95  Search"));
  EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("\xE2\x96\xA4  Dictionary"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("£  Valuation"));
  EXPECT_EQ(tabs->tabText(3), QString::fromUtf8("\xE2\x87\x84  Trading"));
  EXPECT_EQ(tabs->tabBar()->height(), 50);  // 44 at creation, 50 after the layout pass
  auto* results = Find<QStackedWidget>("searchResults");
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->parentWidget()->objectName(), QStringLiteral("Search"));
  EXPECT_FALSE(results->isVisible());
  // Results, the reply text and a range page; a plate's details and the
  // shortlist join when first opened.
  EXPECT_EQ(results->count(), 3);
  EXPECT_FALSE(Find("waitBox")->isVisible());
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Loading..."));

  // Start-up: probe, then the age list.
  EXPECT_EQ(fake.requests("")[0].method, "HEAD");
  ASSERT_EQ(fake.count("age_data.php"), 1u);
  EXPECT_EQ(fake.requests("age_data.php")[0].method, "GET");
  auto* ages = Find<QListWidget>("ageList");
  ASSERT_NE(ages, nullptr);
  EXPECT_EQ(ages->count(), 10);
  EXPECT_EQ(ages->currentRow(), 5);
  EXPECT_EQ(Search(*form).searchCriteria().MaxAge, 4);
  EXPECT_EQ(ages->item(0)->font().pixelSize(), 20);
  EXPECT_TRUE(platform.messages.isEmpty());

  // Showing the window again does not load again.
  form->hide();
  form->show();
  Pump(100);
  EXPECT_EQ(fake.count("age_data.php"), 1u);
}

TEST_F(FormTest, OfflineStartShowsOneMessageAndStaysUsable) {
  form = std::make_unique<TForm1>(platform.make(refused.url()));
  form->show();
  ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
  EXPECT_EQ(platform.messages,
            QStringList{QStringLiteral("No internet connection.\r\nPlease check your connection and try again.")});
  EXPECT_EQ(Find<QListWidget>("ageList")->count(), 0);
  EXPECT_EQ(Search(*form).searchCriteria().MaxAge, 0);
  Click(Find("Budget5000Card"));
  EXPECT_EQ(Search(*form).searchCriteria().Budget, 5000);
}

// An age list the window cannot use leaves the list empty and the vehicle age
// unset; what the user hears depends on what went wrong, and is said once.
TEST_F(FormTest, AgeListFailuresLeaveTheListEmpty) {
  const struct {
    const char* what;
    FakeService::Reply reply;
    QString message;  // empty: nothing is said
    bool messageIsPrefix;
  } cases[] = {
      {"broken document",
       {200, "<html><body>oops</html>"},
       QStringLiteral("Age list failed:\r\nStart-end tags mismatch"),
       true},
      {"no document element", {200, ""}, QString(), false},
      {"error status, empty body", {503, ""}, QStringLiteral("Age list failed:\r\nServer returned HTTP 503"), false},
      {"error status, usable list",
       {500, "<ages><age label=\"x\"/></ages>"},
       QStringLiteral("Age list failed:\r\nServer returned HTTP 500"),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form.reset();
    platform.messages.clear();
    fake.script("age_data.php", c.reply);
    Start();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QLatin1Char('|')).toStdString();
    } else if (c.messageIsPrefix) {
      ASSERT_EQ(platform.messages.size(), 1) << platform.messages.join(QLatin1Char('|')).toStdString();
      EXPECT_TRUE(platform.messages[0].startsWith(c.message)) << platform.messages[0].toStdString();
    } else {
      EXPECT_EQ(platform.messages, QStringList{c.message});
    }
    EXPECT_EQ(Find<QListWidget>("ageList")->count(), 0);
    EXPECT_EQ(Search(*form).searchCriteria().MaxAge, 0);
  }
}

TEST_F(FormTest, AgeRowClickSetsMaxAge) {
  fake.script("age_data.php", {200, AgeList(10)});
  Start();
  auto* ages = Find<QListWidget>("ageList");
  const struct {
    int row;
    int maxAge;
  } cases[] = {{0, -1}, {9, 8}, {3, 2}};
  for (const auto& c : cases) {
    ClickOnRow(ages, c.row);
    EXPECT_EQ(Search(*form).searchCriteria().MaxAge, c.maxAge);
    EXPECT_EQ(ages->currentRow(), c.row);
  }
}

TEST_F(FormTest, BudgetAndAccuracyCardsColourTheSelection) {
  // A hand-edited saved search with a budget and an accuracy no card offers.
  WriteSearchHistory({QStringLiteral("KIM|1234|7|4")});
  Start();
  auto fill = [&](const char* name) { return Find<RoundedCard>(name)->fill(); };
  constexpr quint32 on = 0xFF3E4CB8, off = 0xFF292E35;
  EXPECT_EQ(fill("Budget3000Card"), on);
  EXPECT_EQ(fill("AccuracyMediumCard"), on);
  const struct {
    const char* card;
    qint32 budget;
    qint32 accuracy;
  } clicks[] = {
      {"Budget1000Card", 1000, 2},    {"BudgetUnlimitedCard", 999999, 2}, {"Budget5000Card", 5000, 2},
      {"AccuracyExactCard", 5000, 1}, {"AccuracyWildCard", 5000, 20},
  };
  for (const auto& c : clicks) {
    // A click on the caption lands on the card too.
    QWidget* card = Find(c.card);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(Search(*form).searchCriteria().Budget, c.budget) << c.card;
    EXPECT_EQ(Search(*form).searchCriteria().Accuracy, c.accuracy) << c.card;
  }
  EXPECT_EQ(fill("Budget5000Card"), on);
  EXPECT_EQ(fill("Budget1000Card"), off);
  EXPECT_EQ(fill("BudgetUnlimitedCard"), off);
  EXPECT_EQ(fill("AccuracyWildCard"), on);
  EXPECT_EQ(fill("AccuracyExactCard"), off);
  // Values outside the cards, picked from the saved searches, are the form's
  // defaults: the cards show what a search sends.
  Click(Find("searchword"));
  Click(Find("SearchHistoryText"));
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchCriteria().Budget == 3000; }));
  EXPECT_EQ(Search(*form).searchCriteria().Accuracy, 2);
  EXPECT_EQ(fill("Budget3000Card"), on);
  EXPECT_EQ(fill("Budget5000Card"), off);
  EXPECT_EQ(fill("BudgetUnlimitedCard"), off);
  EXPECT_EQ(fill("AccuracyMediumCard"), on);
  EXPECT_EQ(fill("AccuracyWildCard"), off);
}

TEST_F(FormTest, WordFieldAcceptsOnlyLettersAndDigitsInCapitals) {
  Start();
  auto* word = Find<QLineEdit>("searchword");
  ASSERT_NE(word, nullptr);
  Click(word);
  QTest::keyClicks(word, QStringLiteral("ro se-2"));
  QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00E9"));
  QApplication::sendEvent(word, &accented);
  QTest::keyClicks(word, QStringLiteral("x"));
  EXPECT_EQ(word->text(), QStringLiteral("ROSE2X"));
  EXPECT_EQ(Search(*form).searchCriteria().Word, QStringLiteral("ROSE2X"));
  QTest::keyClicks(word, QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
  EXPECT_EQ(word->text().size(), 20);
  EXPECT_EQ(word->placeholderText(), QStringLiteral("YOUR WORD"));
  // A click into the field starts a new word.
  QTest::mouseClick(word, Qt::LeftButton);
  EXPECT_EQ(word->text(), QString());
  EXPECT_EQ(Search(*form).searchCriteria().Word, QString());
}

// SEARCH pressed while the start-up load runs is kept: it waits under the
// overlay and goes out when the load is over, with the vehicle age the list
// shows by then; Esc or Cancel drops it. A word too short is refused at once.
TEST_F(FormTest, ASearchPressedDuringTheStartupLoadWaitsForIt) {
  enum class Then { Wait, Esc, CancelButton, TooShort };
  for (Then then : {Then::Wait, Then::Esc, Then::CancelButton, Then::TooShort}) {
    SCOPED_TRACE(static_cast<int>(then));
    FakeService service;
    service.script("age_data.php", {200, AgeList(8), 400});
    service.script("getcats.php", {200, "<cats/>"});
    service.script("rmsearch_beta.php", {200, "<results><info/><info/></results>"});
    platform.messages.clear();
    form = std::make_unique<TForm1>(platform.make(service.baseUrl()));
    form->show();
    ASSERT_TRUE(WaitFor([&] { return form->startupLoading(); }));
    TypeWord(then == Then::TooShort ? QStringLiteral("R") : QStringLiteral("ROSE"));
    Click(Find("SearchButtonCard"));
    if (then == Then::TooShort) {
      EXPECT_EQ(platform.messages, QStringList{QStringLiteral("You need to enter 2 or more characters!")});
      EXPECT_FALSE(Overlay(*form).isShown());
      continue;
    }
    EXPECT_TRUE(Overlay(*form).isShown());
    EXPECT_TRUE(Overlay(*form).isCancellable());
    EXPECT_EQ(Search(*form).searchHistory().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("ROSE"));
    if (then == Then::Esc) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (then == Then::CancelButton) Click(Find("WaitCancelCard"));
    ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
    if (then == Then::Wait) {
      ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results; }));
      const auto sent = service.requests("rmsearch_beta.php");
      ASSERT_EQ(sent.size(), 1u);
      // The age the list chose when it arrived (its fifth row: maxage 4).
      EXPECT_EQ(sent[0].fields[4], (std::pair{QStringLiteral("maxage"), QStringLiteral("4")}));
    } else {
      Pump(300);
      EXPECT_EQ(service.count("rmsearch_beta.php"), 0u);
      EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
      // Dropped, but remembered: it was recorded at the click.
      EXPECT_EQ(Search(*form).searchHistory().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("ROSE"));
    }
    EXPECT_FALSE(Overlay(*form).isShown());
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral("/")).toStdString();
    form.reset();
  }
}

TEST_F(FormTest, WaitOverlayBlocksInput) {
  Start();
  QWidget* box = Find("waitBox");
  ASSERT_NE(box, nullptr);
  const int share = Overlay(*form).acquire(QStringLiteral("Working..."));
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(Find<Spinner>("waitWheel")->isSpinning());
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Working..."));
  const qint32 before = Search(*form).searchCriteria().Budget;
  QWidget* card = Find("Budget1000Card");
  const QPoint at = card->mapTo(form.get(), card->rect().center());
  QTest::mouseClick(form->childAt(at), Qt::LeftButton, {}, form->childAt(at)->mapFrom(form.get(), at));
  EXPECT_EQ(Search(*form).searchCriteria().Budget, before);
  EXPECT_EQ(form->childAt(at), box);
  Overlay(*form).release(share, WaitOverlay::Release::ResetCaption);
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(Find<Spinner>("waitWheel")->isSpinning());
}

TEST_F(FormTest, MaxAgeFollowsTheAgeRowWhateverMovesIt) {
  fake.script("age_data.php", {200, AgeList(10)});
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Start();
  auto* ages = Find<QListWidget>("ageList");
  ASSERT_NE(ages, nullptr);
  ASSERT_EQ(ages->currentRow(), 5);
  const struct {
    Qt::Key key;
    int row;
  } keys[] = {{Qt::Key_Down, 6}, {Qt::Key_Up, 5}, {Qt::Key_Home, 0}, {Qt::Key_End, 9}, {Qt::Key_PageUp, -2}};
  for (const auto& k : keys) {
    QTest::keyClick(ages, k.key);
    if (k.row >= 0) {
      EXPECT_EQ(ages->currentRow(), k.row) << k.key;
    }
    EXPECT_EQ(Search(*form).searchCriteria().MaxAge, ages->currentRow() - 1) << k.key;
  }
  // Press on one row and release on another: the list shows the row pressed.
  ages->scrollToTop();
  const QRect r0 = ages->visualItemRect(ages->item(0));
  const QRect r2 = ages->visualItemRect(ages->item(2));
  QTest::mousePress(ages->viewport(), Qt::LeftButton, {}, r2.center());
  QTest::mouseMove(ages->viewport(), r0.center());
  QTest::mouseRelease(ages->viewport(), Qt::LeftButton, {}, r0.center());
  EXPECT_EQ(Search(*form).searchCriteria().MaxAge, ages->currentRow() - 1);

  // The search carries the row the list shows.
  QTest::keyClick(ages, Qt::Key_Home);
  QTest::keyClick(ages, Qt::Key_Down);
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1 && !Overlay(*form).isShown(); }));
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[0].fields[4].second, QStringLiteral("0"));  // row 1 - 1
}

TEST_F(FormTest, OnlyThePrimaryButtonActsOnTheWordFieldAndTheSearchTab) {
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Start();
  // A search from the form: the result list shows and ROSE is a saved search.
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  // On the result list, a right click on the tab's caption does not step back.
  QTabBar* bar = Find<QTabWidget>("mainTabWindow")->tabBar();
  const QPoint caption = bar->tabRect(0).center();
  QTest::mouseClick(bar, Qt::RightButton, {}, caption);
  QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
  EXPECT_EQ(CurrentTab(form.get()), 0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, caption);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);

  // Back on the form, neither empties the word field nor drops the saved searches down.
  auto* word = Find<QLineEdit>("searchword");
  QWidget* popup = Find("SearchHistoryPopup");
  ASSERT_EQ(word->text(), QStringLiteral("ROSE"));
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(word, button);
    EXPECT_EQ(word->text(), QStringLiteral("ROSE")) << button;
    EXPECT_FALSE(popup->isVisible()) << button;
  }
  // The primary button does both.
  QTest::mouseClick(word, Qt::LeftButton);
  EXPECT_EQ(word->text(), QString());
  EXPECT_TRUE(popup->isVisible());
}

TEST(MessageBox, ShowsTextAsPlainText) {
  const QString html = QStringLiteral("ERROR|<img src=\"/etc/x.png\"><b>bold</b>");
  for (bool question : {false, true}) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(nullptr, html, question);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), html);
    if (question) {
      EXPECT_EQ(box->buttons().size(), 2);
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    } else {
      EXPECT_EQ(box->buttons().size(), 1);
    }
  }
}
