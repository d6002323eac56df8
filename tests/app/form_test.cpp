#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "tests/support/form_fixture.h"

TEST_F(FormTest, WindowDesignAndStartupLoad) {
  fake.script("age_data.php", {200, AgeList(10)});
  Start();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnwick"));
  EXPECT_EQ(form->size(), QSize(394, 566));
  EXPECT_EQ(form->minimumWidth(), 333);
  ASSERT_EQ(form->mainTabWindow->count(), 4);
  EXPECT_EQ(form->mainTabWindow->tabText(0), QString::fromUtf8("\xE2\x8C\x95  Search"));
  EXPECT_EQ(form->mainTabWindow->tabText(1), QString::fromUtf8("\xE2\x96\xA4  Dictionary"));
  EXPECT_EQ(form->mainTabWindow->tabText(2), QStringLiteral("£  Valuation"));
  EXPECT_EQ(form->mainTabWindow->tabText(3), QString::fromUtf8("\xE2\x87\x84  Trading"));
  EXPECT_EQ(form->mainTabWindow->tabBar()->height(), 50);  // 44 at creation, 50 after the layout pass
  EXPECT_EQ(Search(*form).searchResults->parentWidget()->objectName(), QStringLiteral("Search"));
  EXPECT_FALSE(Search(*form).searchResults->isVisible());
  EXPECT_EQ(Search(*form).searchResults->count(), 3);
  EXPECT_FALSE(Overlay(*form).waitBox->isVisible());
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Loading..."));

  // Start-up: probe, then the age list.
  EXPECT_EQ(fake.requests("")[0].method, "HEAD");
  ASSERT_EQ(fake.count("age_data.php"), 1u);
  EXPECT_EQ(fake.requests("age_data.php")[0].method, "GET");
  EXPECT_EQ(Criteria(*form).ageList->count(), 10);
  EXPECT_EQ(Criteria(*form).ageList->currentRow(), 5);
  EXPECT_EQ(Search(*form).SearchCriteria.MaxAge, 4);
  EXPECT_EQ(Criteria(*form).ageList->item(0)->font().pixelSize(), 20);
  EXPECT_TRUE(platform.messages.isEmpty());

  // Showing the window again does not load again.
  form->hide();
  form->show();
  Pump(100);
  EXPECT_EQ(fake.count("age_data.php"), 1u);
}

TEST_F(FormTest, OfflineStartShowsOneMessageAndStaysUsable) {
  form =
      std::make_unique<TForm1>(platform.make(QStringLiteral("http://127.0.0.1:%1/").arg(FakeService::RefusedPort())));
  form->show();
  ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
  EXPECT_EQ(platform.messages,
            QStringList{QStringLiteral("No internet connection.\r\nPlease check your connection and try again.")});
  EXPECT_EQ(Criteria(*form).ageList->count(), 0);
  EXPECT_EQ(Search(*form).SearchCriteria.MaxAge, 0);
  Click(Find("Budget5000Card"));
  EXPECT_EQ(Search(*form).SearchCriteria.Budget, 5000);
}

TEST_F(FormTest, AgeListFailuresAreReportedOnce) {
  fake.script("age_data.php", {200, "<html><body>oops</html>"});
  Start();
  ASSERT_EQ(platform.messages.size(), 1);
  EXPECT_TRUE(platform.messages[0].startsWith(QStringLiteral("Age list failed:\r\nStart-end tags mismatch")))
      << platform.messages[0].toStdString();
  EXPECT_EQ(Criteria(*form).ageList->count(), 0);
}

TEST_F(FormTest, AgeListWithoutDocumentElementChangesNothing) {
  fake.script("age_data.php", {200, ""});
  Start();
  EXPECT_TRUE(platform.messages.isEmpty());
  EXPECT_EQ(Search(*form).SearchCriteria.MaxAge, 0);
}

TEST_F(FormTest, AgeRowClickSetsMaxAge) {
  fake.script("age_data.php", {200, AgeList(10)});
  Start();
  const struct {
    int row;
    int maxAge;
  } cases[] = {{0, -1}, {9, 8}, {3, 2}};
  for (const auto& c : cases) {
    QListWidgetItem* item = Criteria(*form).ageList->item(c.row);
    Criteria(*form).ageList->scrollToItem(item);
    const QRect r = Criteria(*form).ageList->visualItemRect(item);
    QTest::mouseClick(Criteria(*form).ageList->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(Search(*form).SearchCriteria.MaxAge, c.maxAge);
    EXPECT_EQ(Criteria(*form).ageList->currentRow(), c.row);
  }
}

TEST_F(FormTest, BudgetAndAccuracyCardsColourTheSelection) {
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
    EXPECT_EQ(Search(*form).SearchCriteria.Budget, c.budget) << c.card;
    EXPECT_EQ(Search(*form).SearchCriteria.Accuracy, c.accuracy) << c.card;
  }
  EXPECT_EQ(fill("Budget5000Card"), on);
  EXPECT_EQ(fill("Budget1000Card"), off);
  EXPECT_EQ(fill("BudgetUnlimitedCard"), off);
  EXPECT_EQ(fill("AccuracyWildCard"), on);
  EXPECT_EQ(fill("AccuracyExactCard"), off);
  // Values outside the buttons show Unlimited and Go Wild.
  Search(*form).SearchCriteria.Budget = 1234;
  Search(*form).SearchCriteria.Accuracy = 7;
  Criteria(*form).ShowCriteriaSelection();
  EXPECT_EQ(fill("BudgetUnlimitedCard"), on);
  EXPECT_EQ(fill("AccuracyWildCard"), on);
}

TEST_F(FormTest, WordFieldAcceptsOnlyLettersAndDigitsInCapitals) {
  Start();
  QLineEdit* word = Criteria(*form).searchword;
  word->setFocus();
  QTest::keyClicks(word, QStringLiteral("ro se-2"));
  QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u00E9"));
  QApplication::sendEvent(word, &accented);
  QTest::keyClicks(word, QStringLiteral("x"));
  EXPECT_EQ(word->text(), QStringLiteral("ROSE2X"));
  EXPECT_EQ(Search(*form).SearchCriteria.Word, QStringLiteral("ROSE2X"));
  QTest::keyClicks(word, QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"));
  EXPECT_EQ(word->text().size(), 20);
  EXPECT_EQ(word->placeholderText(), QStringLiteral("YOUR WORD"));
  // A click into the field starts a new word.
  QTest::mouseClick(word, Qt::LeftButton);
  EXPECT_EQ(word->text(), QString());
  EXPECT_EQ(Search(*form).SearchCriteria.Word, QString());
}

TEST_F(FormTest, SearchButtonDoesNothingDuringStartupLoad) {
  fake.script("age_data.php", {200, AgeList(3), 300});
  fake.script("getcats.php", {200, "<cats/>"});
  form = std::make_unique<TForm1>(platform.make(fake.baseUrl()));
  Criteria(*form).searchword->setText(QStringLiteral("R"));  // would be refused with a message
  // The click is due as the start-up load lets pending events through once.
  QTimer::singleShot(0, form.get(), [this] { Search(*form).searchBtnClick(); });
  form->FormShow();
  ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
  Pump(50);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral("/")).toStdString();
  EXPECT_EQ(Criteria(*form).ageList->count(), 3);
}

TEST_F(FormTest, WaitOverlayBlocksInput) {
  Start();
  Overlay(*form).show(QStringLiteral("Working..."));
  EXPECT_TRUE(Overlay(*form).waitBox->isVisible());
  EXPECT_TRUE(Overlay(*form).waitWheel->isSpinning());
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Working..."));
  const qint32 before = Search(*form).SearchCriteria.Budget;
  QWidget* card = Find("Budget1000Card");
  const QPoint at = card->mapTo(form.get(), card->rect().center());
  QTest::mouseClick(form->childAt(at), Qt::LeftButton, {}, form->childAt(at)->mapFrom(form.get(), at));
  EXPECT_EQ(Search(*form).SearchCriteria.Budget, before);
  EXPECT_EQ(form->childAt(at), Overlay(*form).waitBox);
  Overlay(*form).hide(true);
  EXPECT_FALSE(Overlay(*form).waitBox->isVisible());
  EXPECT_FALSE(Overlay(*form).waitWheel->isSpinning());
}

TEST_F(FormTest, MaxAgeFollowsTheAgeRowWhateverMovesIt) {
  fake.script("age_data.php", {200, AgeList(10)});
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Start();
  QListWidget* ages = Criteria(*form).ageList;
  ASSERT_EQ(ages->currentRow(), 5);
  ages->setFocus();
  const struct {
    Qt::Key key;
    int row;
  } keys[] = {{Qt::Key_Down, 6}, {Qt::Key_Up, 5}, {Qt::Key_Home, 0}, {Qt::Key_End, 9}, {Qt::Key_PageUp, -2}};
  for (const auto& k : keys) {
    QTest::keyClick(ages, k.key);
    if (k.row >= 0) {
      EXPECT_EQ(ages->currentRow(), k.row) << k.key;
    }
    EXPECT_EQ(Search(*form).SearchCriteria.MaxAge, ages->currentRow() - 1) << k.key;
  }
  // Press on one row and release on another: the list shows the row pressed.
  ages->scrollToTop();
  const QRect r0 = ages->visualItemRect(ages->item(0));
  const QRect r2 = ages->visualItemRect(ages->item(2));
  QTest::mousePress(ages->viewport(), Qt::LeftButton, {}, r2.center());
  QTest::mouseMove(ages->viewport(), r0.center());
  QTest::mouseRelease(ages->viewport(), Qt::LeftButton, {}, r0.center());
  EXPECT_EQ(Search(*form).SearchCriteria.MaxAge, ages->currentRow() - 1);

  // The search carries the row the list shows.
  QTest::keyClick(ages, Qt::Key_Home);
  QTest::keyClick(ages, Qt::Key_Down);
  Criteria(*form).searchword->setText(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1 && !Overlay(*form).isShown(); }));
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[0].fields[4].second, QStringLiteral("0"));  // row 1 - 1
}

TEST_F(FormTest, AgeListErrorStatusIsAFailure) {
  const FakeService::Reply replies[] = {{503, ""}, {500, "<ages><age label=\"x\"/></ages>"}};
  for (const auto& reply : replies) {
    fake.script("age_data.php", reply);
    platform.messages.clear();
    Start();
    EXPECT_EQ(platform.messages,
              QStringList{QStringLiteral("Age list failed:\r\nServer returned HTTP %1").arg(reply.status)});
    EXPECT_EQ(Criteria(*form).ageList->count(), 0);
    EXPECT_EQ(Search(*form).SearchCriteria.MaxAge, 0);
  }
}

TEST_F(FormTest, OnlyThePrimaryButtonActsOnTheWordFieldAndTheSearchTab) {
  Start();
  QLineEdit* word = Criteria(*form).searchword;
  word->setText(QStringLiteral("ROSE"));
  History(*form).AddSearchHistory(QStringLiteral("KIM"), 3000, 2, 0);
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mouseClick(word, button);
    EXPECT_EQ(word->text(), QStringLiteral("ROSE")) << button;
    EXPECT_FALSE(History(*form).FSearchHistoryPopup->isVisible()) << button;
  }
  // On the result list, a right click on the tab's caption does not step back.
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results; }));
  QTabBar* bar = form->mainTabWindow->tabBar();
  const QPoint caption = bar->tabRect(0).center();
  QTest::mouseClick(bar, Qt::RightButton, {}, caption);
  QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
  EXPECT_EQ(form->mainTabWindow->currentIndex(), 0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, caption);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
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
