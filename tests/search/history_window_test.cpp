#include <QDir>
#include <QSettings>

#include "search/history.h"
#include "tests/support/form_fixture.h"

class HistoryWindowTest : public FormTest {
 protected:
  QString HistoryPath() { return QDir(platform.docs.path()).filePath(QStringLiteral("tarnwick_search_history.ini")); }
  // Searches offline: recorded, never sent.
  void StartOffline() {
    form =
        std::make_unique<TForm1>(platform.make(QStringLiteral("http://127.0.0.1:%1/").arg(FakeService::RefusedPort())));
  }
  void SearchFor(const QString& word) {
    Criteria(*form).searchword->setText(word);
    Search(*form).searchBtnClick();
  }
};

TEST_F(HistoryWindowTest, TwentySixSearchesKeepTheLastTwentyFive) {
  StartOffline();
  for (int i = 0; i < 26; ++i) SearchFor(QStringLiteral("WORD%1").arg(i));
  ASSERT_TRUE(WaitFor([&] { return platform.messages.size() == 26; }));  // each one offline
  QSettings ini(HistoryPath(), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("SearchHistory"));
  EXPECT_EQ(ini.value(QStringLiteral("Count")).toInt(), 25);
  EXPECT_EQ(ini.value(QStringLiteral("Word0")).toString(), QStringLiteral("WORD25|3000|2|0"));
  EXPECT_EQ(ini.value(QStringLiteral("Word24")).toString(), QStringLiteral("WORD1|3000|2|0"));
  EXPECT_FALSE(ini.contains(QStringLiteral("Word25")));

  // A new window reads the same list back.
  StartOffline();
  EXPECT_EQ(History(*form).entries().size(), 25);
  EXPECT_EQ(History(*form).entries().value(0), QStringLiteral("WORD25|3000|2|0"));
}

TEST_F(HistoryWindowTest, PopupListsPicksAndRemoves) {
  fake.script("age_data.php", {200, AgeList(6, "current_index=\"2\"")});
  Start();
  form = nullptr;
  StartOffline();
  form->show();
  ASSERT_TRUE(WaitFor([&] { return form->started() && !form->startupLoading(); }));
  Search(*form).SearchCriteria.MaxAge = -1;
  SearchFor(QStringLiteral("ROSE"));
  Search(*form).SearchCriteria.Budget = 999999;
  Search(*form).SearchCriteria.Accuracy = 20;
  Search(*form).SearchCriteria.MaxAge = 40;
  SearchFor(QStringLiteral("KIM"));
  Search(*form).SearchCriteria.Budget = 1000;
  SearchFor(QStringLiteral("DAVE"));

  QTest::mouseClick(Criteria(*form).searchword, Qt::LeftButton);
  EXPECT_EQ(Criteria(*form).searchword->text(), QString());
  EXPECT_TRUE(History(*form).FSearchHistoryPopup->isVisible());
  EXPECT_EQ(History(*form).FSearchHistoryPopup->height(), 118);
  EXPECT_EQ(History(*form).FSearchHistoryPopup->y(),
            Criteria(*form).searchword->y() + Criteria(*form).searchword->height() + 2);
  ASSERT_EQ(History(*form).FSearchHistoryList->count(), 3);
  auto labelOf = [&](int row) {
    return History(*form)
        .FSearchHistoryList->itemWidget(History(*form).FSearchHistoryList->item(row))
        ->findChild<QLabel*>(QStringLiteral("SearchHistoryLabel"))
        ->text();
  };
  const QString dot = QStringLiteral("  \u00B7  ");
  EXPECT_EQ(labelOf(1), QStringLiteral("KIM") + dot + QStringLiteral("No budget") + dot + QStringLiteral("Go Wild") +
                            dot + QStringLiteral("40 reg"));

  // Pick KIM: word and settings come back, no search starts.
  auto* text = History(*form)
                   .FSearchHistoryList->itemWidget(History(*form).FSearchHistoryList->item(1))
                   ->findChild<RoundedCard*>(QStringLiteral("SearchHistoryText"));
  Click(text);
  Pump(50);
  EXPECT_EQ(Criteria(*form).searchword->text(), QStringLiteral("KIM"));
  EXPECT_EQ(Search(*form).SearchCriteria.Budget, 999999);
  EXPECT_EQ(Search(*form).SearchCriteria.Accuracy, 20);
  EXPECT_EQ(Search(*form).SearchCriteria.MaxAge, 40);
  EXPECT_EQ(Find<RoundedCard>("BudgetUnlimitedCard")->fill(), 0xFF3E4CB8u);
  EXPECT_FALSE(History(*form).FSearchHistoryPopup->isVisible());

  // Remove them one by one with their "×".
  for (int left = 2; left >= 0; --left) {
    QTest::mouseClick(Criteria(*form).searchword, Qt::LeftButton);
    auto* remove = History(*form)
                       .FSearchHistoryList->itemWidget(History(*form).FSearchHistoryList->item(0))
                       ->findChild<RoundedCard*>(QStringLiteral("SearchHistoryDelete"));
    const QString removed = History(*form).entries().value(0);
    Click(remove);
    Pump(50);
    EXPECT_EQ(History(*form).entries().size(), left);
    EXPECT_FALSE(History(*form).entries().contains(removed));
    EXPECT_EQ(History(*form).FSearchHistoryPopup->isVisible(), left > 0);
    // The file holds exactly the searches that are left: a removed one keeps no key.
    QByteArray expected = "[SearchHistory]\nCount=" + QByteArray::number(left) + "\n";
    for (int i = 0; i < left; ++i) {
      expected += "Word" + QByteArray::number(i) + "=" + History(*form).entries().value(i).toUtf8() + "\n";
    }
    QFile file(HistoryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected) << "with " << left << " left";
  }
  QSettings ini(HistoryPath(), QSettings::IniFormat);
  EXPECT_EQ(ini.value(QStringLiteral("SearchHistory/Count")).toInt(), 0);
}

TEST_F(HistoryWindowTest, PickedEntriesAndAgeTextsAreTakenAsPlainText) {
  QFile file(HistoryPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "[SearchHistory]\nCount=2\nWord0=<b>kim</b> 1-ABCDEFGHIJKLMNOPQRSTUVWXYZ|3000|2|0\nWord1=ROSE|3000|2|-1\n");
  file.close();
  fake.script("age_data.php", {200,
                               "<ages current_index=\"0\"><age label=\"&lt;i&gt;1965&lt;/i&gt;\"/>"
                               "<age label=\"1966\"/></ages>"});
  Start();
  QTest::mouseClick(Criteria(*form).searchword, Qt::LeftButton);
  ASSERT_EQ(History(*form).FSearchHistoryList->count(), 2);
  auto labelOf = [&](int row) {
    return History(*form)
        .FSearchHistoryList->itemWidget(History(*form).FSearchHistoryList->item(row))
        ->findChild<QLabel*>(QStringLiteral("SearchHistoryLabel"));
  };
  // An age label that looks like markup is shown as it is.
  EXPECT_EQ(labelOf(1)->textFormat(), Qt::PlainText);
  EXPECT_TRUE(labelOf(1)->text().endsWith(QStringLiteral("<i>1965</i>")));
  // A hand-edited word goes into the field as typing would have put it there.
  Click(History(*form)
            .FSearchHistoryList->itemWidget(History(*form).FSearchHistoryList->item(0))
            ->findChild<RoundedCard*>(QStringLiteral("SearchHistoryText")));
  Pump(50);
  EXPECT_EQ(Criteria(*form).searchword->text(), QStringLiteral("BKIMB1ABCDEFGHIJKLMN"));
}
