#include <QDir>
#include <QSettings>

#include "search/history.h"
#include "tests/support/form_fixture.h"

class HistoryWindowTest : public FormTest {
 protected:
  QString HistoryPath() { return QDir(platform.docs.path()).filePath(QStringLiteral("tarnwick_search_history.ini")); }
  // Searches offline: recorded, never sent.
  void StartOffline() {
    form = std::make_unique<TForm1>(
        platform.make(QStringLiteral("http://127.0.0.1:%1/").arg(FakeService::RefusedPort())));
  }
  void Search(const QString& word) {
    form->searchword->setText(word);
    form->searchBtnClick();
  }
};

TEST_F(HistoryWindowTest, TwentySixSearchesKeepTheLastTwentyFive) {
  StartOffline();
  for (int i = 0; i < 26; ++i) Search(QStringLiteral("WORD%1").arg(i));
  EXPECT_EQ(platform.messages.size(), 26);  // each one offline
  QSettings ini(HistoryPath(), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("SearchHistory"));
  EXPECT_EQ(ini.value(QStringLiteral("Count")).toInt(), 25);
  EXPECT_EQ(ini.value(QStringLiteral("Word0")).toString(), QStringLiteral("WORD25|3000|2|0"));
  EXPECT_EQ(ini.value(QStringLiteral("Word24")).toString(), QStringLiteral("WORD1|3000|2|0"));
  EXPECT_FALSE(ini.contains(QStringLiteral("Word25")));

  // A new window reads the same list back.
  StartOffline();
  EXPECT_EQ(form->searchHistory().size(), 25);
  EXPECT_EQ(form->searchHistory().value(0), QStringLiteral("WORD25|3000|2|0"));
}

TEST_F(HistoryWindowTest, PopupListsPicksAndRemoves) {
  fake.script("age_data.php", {200, AgeList(6, "current_index=\"2\"")});
  Start();
  form = nullptr;
  StartOffline();
  form->show();
  Pump(50);
  form->SearchCriteria.MaxAge = -1;
  Search(QStringLiteral("ROSE"));
  form->SearchCriteria.Budget = 999999;
  form->SearchCriteria.Accuracy = 20;
  form->SearchCriteria.MaxAge = 40;
  Search(QStringLiteral("KIM"));
  form->SearchCriteria.Budget = 1000;
  Search(QStringLiteral("DAVE"));

  QTest::mouseClick(form->searchword, Qt::LeftButton);
  EXPECT_EQ(form->searchword->text(), QString());
  EXPECT_TRUE(form->FSearchHistoryPopup->isVisible());
  EXPECT_EQ(form->FSearchHistoryPopup->height(), 118);
  EXPECT_EQ(form->FSearchHistoryPopup->y(), form->searchword->y() + form->searchword->height() + 2);
  ASSERT_EQ(form->FSearchHistoryList->count(), 3);
  auto labelOf = [&](int row) {
    return form->FSearchHistoryList->itemWidget(form->FSearchHistoryList->item(row))
        ->findChild<QLabel*>(QStringLiteral("SearchHistoryLabel"))
        ->text();
  };
  const QString dot = QStringLiteral("  \u00B7  ");
  EXPECT_EQ(labelOf(1), QStringLiteral("KIM") + dot + QStringLiteral("No budget") + dot + QStringLiteral("Go Wild") +
                            dot + QStringLiteral("40 reg"));

  // Pick KIM: word and settings come back, no search starts.
  auto* text = form->FSearchHistoryList->itemWidget(form->FSearchHistoryList->item(1))
                   ->findChild<RoundedCard*>(QStringLiteral("SearchHistoryText"));
  Click(text);
  Pump(50);
  EXPECT_EQ(form->searchword->text(), QStringLiteral("KIM"));
  EXPECT_EQ(form->SearchCriteria.Budget, 999999);
  EXPECT_EQ(form->SearchCriteria.Accuracy, 20);
  EXPECT_EQ(form->SearchCriteria.MaxAge, 40);
  EXPECT_EQ(Find<RoundedCard>("BudgetUnlimitedCard")->fill(), 0xFF3E4CB8u);
  EXPECT_FALSE(form->FSearchHistoryPopup->isVisible());

  // Remove them one by one with their "×".
  for (int left = 2; left >= 0; --left) {
    QTest::mouseClick(form->searchword, Qt::LeftButton);
    auto* remove = form->FSearchHistoryList->itemWidget(form->FSearchHistoryList->item(0))
                       ->findChild<RoundedCard*>(QStringLiteral("SearchHistoryDelete"));
    Click(remove);
    Pump(50);
    EXPECT_EQ(form->searchHistory().size(), left);
    EXPECT_EQ(form->FSearchHistoryPopup->isVisible(), left > 0);
  }
  QSettings ini(HistoryPath(), QSettings::IniFormat);
  EXPECT_EQ(ini.value(QStringLiteral("SearchHistory/Count")).toInt(), 0);
}
