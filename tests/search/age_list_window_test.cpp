#include <QApplication>

#include "tests/support/form_fixture.h"

// Typing a registration or an age identifier into the vehicle-age list, as a
// user whose car's registration is at hand does.

namespace {

// The vehicle-age list as the service words it: oldest first, a year letter's
// row names its format, a current identifier's row ends with it.
const QByteArray kAgeList = R"x(<ages current_index="7" list_item_index="8">)x"
                            R"x(<age label="Before 1963 (dateless only)" code="-"/>)x"
                            R"x(<age label="1963 (A suffix)" code="A"/>)x"
                            R"x(<age label="1965 (C suffix)" code="C"/>)x"
                            R"x(<age label="1983-84 (A prefix)" code="A"/>)x"
                            R"x(<age label="1985-86 (C prefix)" code="C"/>)x"
                            R"x(<age label="Mar - Aug 2012 (12)" code="12"/>)x"
                            R"x(<age label="Sep 2012 - Feb 2013 (62)" code="62"/>)x"
                            R"x(<age label="Mar - Aug 2025 (25)" code="25"/>)x"
                            R"x(<age label="Sep 2025 - Feb 2026 (75)" code="75"/>)x"
                            "</ages>";

const QByteArray kSearchReply =
    "<results><info/><info/>"
    R"(<p a="-1" s="1" n="1" l="2600" e="d" c="ROS 3" m="ROS 3" d="https://dvla.example/ros3"/>)"
    "</results>";

}  // namespace

class AgeListWindowTest : public FormTest {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, kAgeList});
    fake.script("rmsearch_beta.php", {200, kSearchReply});
  }

  // A window that has the keyboard, as one the user works in.
  void StartActive() {
    Start();
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  void SearchRose() {
    SearchByHand(QStringLiteral("ROSE"));
    ASSERT_TRUE(
        WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  }
};

TEST_F(AgeListWindowTest, TypingARegistrationIntoTheAgeListSelectsTheRowItDatesFrom) {
  const QString unchanged = QStringLiteral("Sep 2025 - Feb 2026 (75)");  // the row the service chose
  const struct {
    const char* typed;
    QString row;
  } cases[] = {
      {"AB12 CDE", QStringLiteral("Mar - Aug 2012 (12)")},
      {"ab12cde", QStringLiteral("Mar - Aug 2012 (12)")},
      {"12", QStringLiteral("Mar - Aug 2012 (12)")},
      {"62", QStringLiteral("Sep 2012 - Feb 2013 (62)")},
      {"AB62 CDE", QStringLiteral("Sep 2012 - Feb 2013 (62)")},
      // A year letter picks its own format's row, never the other one of that letter.
      {"ABC 123C", QStringLiteral("1965 (C suffix)")},
      {"C123 ABC", QStringLiteral("1985-86 (C prefix)")},
      {"A123 BCD", QStringLiteral("1983-84 (A prefix)")},
      // A dateless plate dates no vehicle; rubbish and identifiers not yet issued change nothing.
      {"ROS 3", unchanged},
      {"1 DAVE", unchanged},
      {"XQZ!?#", unchanged},
      {"99", unchanged},
      {"C", unchanged},
      {"AB12 CDE!", QStringLiteral("Mar - Aug 2012 (12)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    StartActive();
    auto* ages = Find<QListWidget>("ageList");
    ASSERT_NE(ages, nullptr);
    ASSERT_EQ(ages->count(), 9);
    ASSERT_EQ(ages->currentItem()->text(), unchanged);
    ages->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(ages->hasFocus());
    QTest::keyClicks(ages, QLatin1String(c.typed));
    ASSERT_NE(ages->currentItem(), nullptr);
    EXPECT_EQ(ages->currentItem()->text(), c.row);
    EXPECT_EQ(Search(*form).searchCriteria().MaxAge, ages->currentRow() - 1);
    EXPECT_TRUE(ages->hasFocus());
  }
}

TEST_F(AgeListWindowTest, AnAgeListEntryEndsWithAPauseAndBackspaceCorrectsIt) {
  StartActive();
  auto* ages = Find<QListWidget>("ageList");
  ASSERT_NE(ages, nullptr);
  ages->setFocus(Qt::TabFocusReason);
  const auto selected = [&] { return ages->currentItem() ? ages->currentItem()->text() : QString(); };
  const auto maxAge = [&] { return Search(*form).searchCriteria().MaxAge; };

  QTest::keyClicks(ages, QStringLiteral("12"));
  EXPECT_EQ(selected(), QStringLiteral("Mar - Aug 2012 (12)"));
  EXPECT_EQ(maxAge(), 4);
  // Typed on at once, "1262" is one entry and no period.
  QTest::keyClicks(ages, QStringLiteral("62"));
  EXPECT_EQ(selected(), QStringLiteral("Mar - Aug 2012 (12)"));
  EXPECT_EQ(maxAge(), 4);
  // Backspace takes the entry back key by key; emptied, "62" is an entry of its own.
  for (int i = 0; i < 4; ++i) QTest::keyClick(ages, Qt::Key_Backspace);
  QTest::keyClicks(ages, QStringLiteral("62"));
  EXPECT_EQ(selected(), QStringLiteral("Sep 2012 - Feb 2013 (62)"));
  EXPECT_EQ(maxAge(), 5);
  // After a pause the next key starts a new entry.
  Pump(1300);
  QTest::keyClicks(ages, QStringLiteral("12"));
  EXPECT_EQ(selected(), QStringLiteral("Mar - Aug 2012 (12)"));
  EXPECT_EQ(maxAge(), 4);

  // The search goes out with the row typed to.
  SearchRose();
  const auto fields = fake.requests("rmsearch_beta.php").at(0).fields;
  EXPECT_EQ(fields.at(4), (std::pair<QString, QString>{QStringLiteral("maxage"), QStringLiteral("4")}));
}
