#include <QDir>
#include <QFile>
#include <QSettings>

#include "search/history.h"
#include "tests/support/search_steps.h"

namespace {
constexpr quint32 kChosenFill = 0xFF3E4CB8u;
}  // namespace

class HistoryWindowTest : public SearchSteps {
 protected:
  QString HistoryPath() { return QDir(platform.docs.path()).filePath(QStringLiteral("tarnwick_search_history.ini")); }

  // A search as the user makes it, waited out: offline it is recorded and
  // never sent; online its rows show and the Search tab leads back to the form.
  void SearchAndReturn(const QString& word) {
    SearchByHand(word);
    ASSERT_TRUE(WaitUntilIdle());
    if (View() != SearchView::Form) ClickSearchTab();
    ASSERT_EQ(View(), SearchView::Form);
  }

  QString LabelOf(int row) {
    QWidget* w = HistoryRow(row);
    QLabel* label = w ? Control<QLabel>(w, "SearchHistoryLabel") : nullptr;
    return label ? label->text() : QStringLiteral("<no row %1>").arg(row);
  }
};

TEST_F(HistoryWindowTest, TwentySixSearchesKeepTheLastTwentyFive) {
  StartOffline();
  for (int i = 0; i < 26; ++i) {
    SearchAndReturn(QStringLiteral("WORD%1").arg(i));
    ASSERT_EQ(platform.messages.size(), i + 1);  // each one offline
  }
  QSettings ini(HistoryPath(), QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("SearchHistory"));
  EXPECT_EQ(ini.value(QStringLiteral("Count")).toInt(), 25);
  EXPECT_EQ(ini.value(QStringLiteral("Word0")).toString(), QStringLiteral("WORD25|3000|2|0"));
  EXPECT_EQ(ini.value(QStringLiteral("Word24")).toString(), QStringLiteral("WORD1|3000|2|0"));
  EXPECT_FALSE(ini.contains(QStringLiteral("Word25")));

  // A new window reads the same list back.
  StartOffline();
  EXPECT_EQ(Search(*form).searchHistory().size(), 25);
  EXPECT_EQ(Search(*form).searchHistory().value(0), QStringLiteral("WORD25|3000|2|0"));
}

TEST_F(HistoryWindowTest, PopupListsPicksAndRemoves) {
  fake.script("age_data.php", {200, AgeList(6, "current_index=\"2\"")});
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Start();
  // ROSE with the first age row; KIM with no budget, Go Wild and row 5; DAVE
  // with £1000 and row 2.
  ClickOnRow(Ages(), 0);
  SearchAndReturn(QStringLiteral("ROSE"));
  Click(Find("BudgetUnlimitedCard"));
  Click(Find("AccuracyWildCard"));
  ClickOnRow(Ages(), 5);
  SearchAndReturn(QStringLiteral("KIM"));
  Click(Find("Budget1000Card"));
  ClickOnRow(Ages(), 2);
  SearchAndReturn(QStringLiteral("DAVE"));
  ASSERT_EQ(Search(*form).searchHistory(),
            (QStringList{QStringLiteral("DAVE|1000|20|1"), QStringLiteral("KIM|999999|20|4"),
                         QStringLiteral("ROSE|3000|2|-1")}));

  QLineEdit* word = WordField();
  QWidget* popup = HistoryPanel();
  ASSERT_NE(popup, nullptr);
  ClickOn(word);
  EXPECT_EQ(word->text(), QString());
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->height(), 118);
  EXPECT_EQ(popup->y(), word->y() + word->height() + 2);
  ASSERT_EQ(HistoryList()->count(), 3);
  const QString dot = QStringLiteral("  \u00B7  ");
  EXPECT_EQ(LabelOf(1), QStringLiteral("KIM") + dot + QStringLiteral("No budget") + dot + QStringLiteral("Go Wild") +
                            dot + QStringLiteral("Age row 5"));

  // Pick KIM with the mouse: word and settings come back, no search starts.
  ClickRowWidget(HistoryList(), 1);
  Pump(50);
  EXPECT_EQ(word->text(), QStringLiteral("KIM"));
  EXPECT_EQ(Criteria().Budget, 999999);
  EXPECT_EQ(Criteria().Accuracy, 20);
  EXPECT_EQ(Criteria().MaxAge, 4);
  EXPECT_EQ(Ages()->currentRow(), 5);
  EXPECT_EQ(Find<RoundedCard>("BudgetUnlimitedCard")->fill(), kChosenFill);
  EXPECT_FALSE(popup->isVisible());

  // Pick ROSE with the keys: Down to the third entry, Enter.
  ClickOn(word);
  ASSERT_TRUE(popup->isVisible());
  for (int i = 0; i < 3; ++i) QTest::keyClick(word, Qt::Key_Down);
  QTest::keyClick(word, Qt::Key_Return);
  Pump(50);
  EXPECT_EQ(word->text(), QStringLiteral("ROSE"));
  EXPECT_EQ(Criteria().Budget, 3000);
  EXPECT_EQ(Criteria().Accuracy, 2);
  EXPECT_EQ(Criteria().MaxAge, -1);
  EXPECT_EQ(Ages()->currentRow(), 0);
  EXPECT_EQ(Find<RoundedCard>("AccuracyMediumCard")->fill(), kChosenFill);
  EXPECT_FALSE(popup->isVisible());
  // Esc closes the pop-up and keeps the form.
  ClickOn(word);
  ASSERT_TRUE(popup->isVisible());
  QTest::keyClick(word, Qt::Key_Escape);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(View(), SearchView::Form);
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 3u);  // picking searched for nothing

  // Remove them one by one with their "×".
  for (int left = 2; left >= 0; --left) {
    ClickOn(word);
    QWidget* row = HistoryRow(0);
    ASSERT_NE(row, nullptr);
    auto* remove = Control<RoundedCard>(row, "SearchHistoryDelete");
    const QString removed = Search(*form).searchHistory().value(0);
    Click(remove);
    Pump(50);
    EXPECT_EQ(Search(*form).searchHistory().size(), left);
    EXPECT_FALSE(Search(*form).searchHistory().contains(removed));
    EXPECT_EQ(popup->isVisible(), left > 0);
    // The file holds exactly the searches that are left: a removed one keeps no key.
    QByteArray expected = "[SearchHistory]\nCount=" + QByteArray::number(left) + "\n";
    for (int i = 0; i < left; ++i) {
      expected += "Word" + QByteArray::number(i) + "=" + Search(*form).searchHistory().value(i).toUtf8() + "\n";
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
      "[SearchHistory]\nCount=3\nWord0=<b>kim</b> 1-ABCDEFGHIJKLMNOPQRSTUVWXYZ|3000|2|0\nWord1=ROSE|3000|2|-1\n"
      "Word2=OLD|5000|1|40\n");
  file.close();
  fake.script("age_data.php", {200,
                               "<ages current_index=\"0\"><age label=\"&lt;i&gt;1965&lt;/i&gt;\"/>"
                               "<age label=\"1966\"/></ages>"});
  Start();
  ClickOn(WordField());
  ASSERT_EQ(HistoryList()->count(), 3);
  // An age label that looks like markup is shown as it is.
  QLabel* rose = Control<QLabel>(HistoryRow(1), "SearchHistoryLabel");
  ASSERT_NE(rose, nullptr);
  EXPECT_EQ(rose->textFormat(), Qt::PlainText);
  EXPECT_TRUE(rose->text().endsWith(QStringLiteral("<i>1965</i>"))) << rose->text().toStdString();
  // An age the list has no row for is read as the row the list started on.
  EXPECT_TRUE(LabelOf(2).endsWith(QStringLiteral("1966"))) << LabelOf(2).toStdString();

  // A hand-edited word goes into the field as typing would have put it there.
  ClickRowWidget(HistoryList(), 0);
  Pump(50);
  EXPECT_EQ(WordField()->text(), QStringLiteral("BKIMB1ABCDEFGHIJKLMN"));
  EXPECT_EQ(Ages()->currentRow(), 1);

  // A pick whose age has no row takes the list's own choice.
  ClickOn(WordField());
  ClickRowWidget(HistoryList(), 2);
  Pump(50);
  EXPECT_EQ(WordField()->text(), QStringLiteral("OLD"));
  EXPECT_EQ(Criteria().MaxAge, 0);
  EXPECT_EQ(Criteria().Budget, 5000);
  EXPECT_EQ(Criteria().Accuracy, 1);
  EXPECT_EQ(Ages()->currentRow(), 1);
}

// A saved search whose values the form has no card or row for: the pop-up shows
// the form's defaults, a pick puts them on the form, the search sends them and
// the list keeps them, not the values the file held.
TEST_F(HistoryWindowTest, ValuesTheFormCannotShowBecomeItsDefaultsEverywhere) {
  WriteSearchHistory({QStringLiteral("ROSE|-2147483648|99|32767"), QStringLiteral("KIM|1000|1|1")});
  fake.script("age_data.php", {200, AgeList(6, "current_index=\"2\"")});
  fake.script("rmsearch_beta.php", {200, "<r><a/><b/></r>"});
  Start();
  ASSERT_EQ(Ages()->currentRow(), 3);  // the service's choice: MaxAge 2
  ClickOnRow(Ages(), 0);
  Click(Find("BudgetUnlimitedCard"));
  Click(Find("AccuracyWildCard"));

  ClickOn(WordField());
  ASSERT_EQ(HistoryList()->count(), 2);
  const QString dot = QStringLiteral("  \u00B7  ");
  EXPECT_EQ(LabelOf(0), QStringLiteral("ROSE") + dot + QStringLiteral("£3,000") + dot + QStringLiteral("Medium") + dot +
                            QStringLiteral("Age row 3"));
  ClickRowWidget(HistoryList(), 0);
  Pump(50);
  EXPECT_EQ(Criteria().Budget, 3000);
  EXPECT_EQ(Criteria().Accuracy, 2);
  EXPECT_EQ(Criteria().MaxAge, 2);
  EXPECT_EQ(Ages()->currentRow(), 3);
  EXPECT_EQ(Find<RoundedCard>("Budget3000Card")->fill(), kChosenFill);
  EXPECT_EQ(Find<RoundedCard>("AccuracyMediumCard")->fill(), kChosenFill);
  // Taken, the entry is kept as it was taken.
  QSettings ini(HistoryPath(), QSettings::IniFormat);
  EXPECT_EQ(ini.value(QStringLiteral("SearchHistory/Word0")).toString(), QStringLiteral("ROSE|3000|2|2"));
  EXPECT_EQ(ini.value(QStringLiteral("SearchHistory/Word1")).toString(), QStringLiteral("KIM|1000|1|1"));

  Click(Find("SearchButtonCard"));
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_EQ(fake.count("rmsearch_beta.php"), 1u);
  const auto fields = fake.requests("rmsearch_beta.php").at(0).fields;
  const auto field = [&](const char* name) {
    for (const auto& [key, value] : fields) {
      if (key == QLatin1String(name)) return value;
    }
    return QStringLiteral("<none>");
  };
  EXPECT_EQ(field("maxprice"), QStringLiteral("3000"));
  EXPECT_EQ(field("accuracy"), QStringLiteral("2"));
  EXPECT_EQ(field("maxage"), QStringLiteral("2"));
  EXPECT_EQ(Search(*form).searchHistory(),
            (QStringList{QStringLiteral("ROSE|3000|2|2"), QStringLiteral("KIM|1000|1|1")}));
  QSettings after(HistoryPath(), QSettings::IniFormat);
  EXPECT_EQ(after.value(QStringLiteral("SearchHistory/Count")).toInt(), 2);
  EXPECT_EQ(after.value(QStringLiteral("SearchHistory/Word0")).toString(), QStringLiteral("ROSE|3000|2|2"));
}
