// Watching searches in the window: watched from a result list, checked in the
// background after the start-up load, what changed marked and said (on the
// form's button, in the title, on the desktop), the marks kept until the watch
// is opened, and a service that cannot be reached or asks for patience.
#include <QDir>
#include <QFile>

#include "search/watches.h"
#include "search/watching_view.h"
#include "tests/support/file_limit.h"
#include "tests/support/files.h"
#include "tests/support/search_steps.h"

namespace {

QByteArray Reply(std::initializer_list<std::pair<const char*, const char*>> plates) {
  QByteArray body = "<results><info/><info/>";
  for (const auto& [registration, price] : plates) {
    body += QByteArray(R"(<p a="-1" s="1" n="1" l=")") + price + R"(" e="d" c=")" + registration + R"(" m=")" +
            registration + R"(" d="https://dvla.example/x"/>)";
  }
  return body + "</results>";
}

}  // namespace

class WatchWindowTest : public SearchSteps {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, AgeList(10, "current_index=\"-1\" list_item_index=\"0\"")});
  }

  QString WatchesPath() const { return QDir(platform.docs.path()).filePath(WatchesFileName()); }
  QString Caption(const char* card) { return CardCaption(Find<RoundedCard>(card))->text(); }

  // A ROSE watch that has seen three plates, as a run yesterday left it.
  void WatchRoseYesterday() {
    Watch w;
    w.search = {QStringLiteral("ROSE"), 3000, 2, -1};
    w.ageLabel = QStringLiteral("Age row 0");
    for (const auto& [registration, price] : {std::pair{"ROS 1", 100.0}, {"ROS 2", 200.0}, {"ROS 3", 300.0}}) {
      PlateData row;
      row.mark = QLatin1String(registration);
      row.plateText = QString(row.mark).remove(QLatin1Char(' '));
      row.groupSize = 1;
      row.icon = SourceIcon::Dvla;
      w.plates.push_back({row, price, false, std::nullopt});
    }
    w.checked = platform.clock.addDays(-1);
    ASSERT_TRUE(SaveWatchesFile(WatchesPath(), {w}).saved);
  }

  std::vector<std::string> WatchRowLines() {
    std::vector<std::string> lines;
    for (ResultRow* row : Find<PlateList>("WatchPlatesList")->rows()) {
      lines.push_back((row->data().registration() + QStringLiteral(" ") + row->data().countText).toStdString());
    }
    return lines;
  }
};

TEST_F(WatchWindowTest, AResultListIsWatchedWithThePlatesItShows) {
  fake.script("rmsearch_beta.php", {200, Reply({{"ROS 1", "100"}, {"ROS 2", "200"}})});
  StartActive();
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitForResults());
  EXPECT_EQ(Caption("WatchSearchCard"), QStringLiteral("Watch"));
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Caption("WatchSearchCard"), QStringLiteral("Watching"));
  const std::vector<Watch> saved = LoadWatchesFile(WatchesPath());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].search.word, QStringLiteral("ROSE"));
  EXPECT_EQ(saved[0].search.budget, 3000);
  EXPECT_EQ(saved[0].plates.size(), 2u);
  EXPECT_FALSE(saved[0].hasNews());  // what the reply held counts as seen
  // Watched again: still one watch.
  Click(Find("WatchSearchCard"));
  EXPECT_EQ(LoadWatchesFile(WatchesPath()).size(), 1u);
  // Nothing was searched for the watch meanwhile, and the history holds the one search.
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 1u);
  EXPECT_EQ(Search(*form).searchHistory().size(), 1);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

// After the start-up load the watch is searched again in the background: one
// new plate, one cheaper and one gone are marked and said; the marks stay over
// a restart and clear once the user has opened the watch.
TEST_F(WatchWindowTest, ARoundMarksNewCheaperAndGoneUntilTheWatchIsOpened) {
  WatchRoseYesterday();
  // The reply takes a moment: the user is in another window by then.
  fake.script("rmsearch_beta.php", {200, Reply({{"ROS 1", "100"}, {"ROS 2", "150"}, {"ROS 4", "400"}}), 300});
  Start();
  QWidget elsewhere;
  elsewhere.show();
  QApplication::setActiveWindow(&elsewhere);
  ASSERT_FALSE(form->isActiveWindow());
  ASSERT_TRUE(WaitFor([&] { return Caption("WatchingCard") == QStringLiteral("Watching · 2 new"); }));
  EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" · 2 new")));
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 1u);
  EXPECT_FALSE(Overlay(*form).isShown());
  EXPECT_TRUE(Search(*form).searchHistory().isEmpty());
  EXPECT_EQ(View(), SearchView::Form);  // the user's view untouched
  // The window is not the active one: the desktop is told.
  ASSERT_EQ(platform.notifications.size(), 1);
  EXPECT_TRUE(platform.notifications[0].startsWith(QStringLiteral("ROSE: 1 new plate, 1 cheaper / ROSE · ")));

  // The marks are kept over a restart (its own round finds nothing more).
  form.reset();
  Start();
  EXPECT_EQ(Caption("WatchingCard"), QStringLiteral("Watching · 2 new"));
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 2 && !form->exchanges().inFlight(); }));
  Pump(50);
  EXPECT_EQ(Caption("WatchingCard"), QStringLiteral("Watching · 2 new"));

  // The list of watches says what changed; "Check now" runs a round at once,
  // and what it finds is said on the desktop while the user is elsewhere.
  fake.script("rmsearch_beta.php",
              {200, Reply({{"ROS 1", "100"}, {"ROS 2", "150"}, {"ROS 4", "400"}, {"ROS 5", "500"}})});
  platform.notifications.clear();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  Key(Qt::Key_J, Qt::ControlModifier);
  ASSERT_EQ(View(), SearchView::Watching);
  auto* watches = Find<PlateList>("WatchingList");
  ASSERT_EQ(watches->count(), 1);
  EXPECT_EQ(qobject_cast<WatchRow*>(watches->rows()[0])->text().changes, QStringLiteral("1 new · 1 cheaper"));
  Click(Find("WatchingCheckNowCard"));
  QApplication::setActiveWindow(&elsewhere);
  ASSERT_TRUE(WaitFor([&] { return platform.notifications.size() == 1; }));
  EXPECT_TRUE(platform.notifications[0].startsWith(QStringLiteral("ROSE: 1 new plate / ")));
  EXPECT_EQ(qobject_cast<WatchRow*>(watches->rows()[0])->text().changes, QStringLiteral("2 new · 1 cheaper"));

  // Activating the notification brings the window forward on the watch: its
  // plates, what changed first; opening it clears the marks for good.
  platform.activations.back()();
  // The window asked to be brought forward; the window system does so.
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  ASSERT_EQ(View(), SearchView::WatchPlates);
  EXPECT_EQ(WatchRowLines(),
            (std::vector<std::string>{"ROS 2 Was £200.00", "ROS 4 New", "ROS 5 New", "ROS 1 Buy it now for:"}));
  EXPECT_EQ(Caption("WatchingCard"), QStringLiteral("Watching"));
  EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("new")));
  // A plate of the watch opens its details; back leads to the watch, then to the list.
  EXPECT_EQ(QApplication::focusWidget(), Find("WatchPlatesList"));
  Key(Qt::Key_Return, Qt::AltModifier);
  ASSERT_EQ(View(), SearchView::Details);
  Key(Qt::Key_Escape);
  EXPECT_EQ(View(), SearchView::WatchPlates);
  Key(Qt::Key_Escape);
  EXPECT_EQ(View(), SearchView::Watching);
  EXPECT_EQ(qobject_cast<WatchRow*>(Find<PlateList>("WatchingList")->rows()[0])->text().changes,
            QStringLiteral("No change"));

  form.reset();
  const std::vector<Watch> after = LoadWatchesFile(WatchesPath());
  ASSERT_EQ(after.size(), 1u);
  EXPECT_FALSE(after[0].hasNews());
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
}

// "Too many requests" holds the round back and asks for the same search again;
// a service that cannot be reached leaves each watch as it was, quietly.
TEST_F(WatchWindowTest, TooManyRequestsWaitsAndRetriesAndOfflineKeepsThePreviousState) {
  WatchRoseYesterday();
  fake.scriptSequence("rmsearch_beta.php", {{429, "slow down"}, {200, Reply({{"ROS 1", "90"}})}});
  Start();
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 2; }));
  const auto sent = fake.requests("rmsearch_beta.php");
  EXPECT_EQ(sent[0].fields, sent[1].fields);  // the same search again
  ASSERT_TRUE(WaitFor([&] { return Caption("WatchingCard") == QStringLiteral("Watching · 1 new"); }) ||
              WaitFor([&] { return Caption("WatchingCard") == QStringLiteral("Watching · 1 new"); }));
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
  form.reset();

  // Offline: nothing is said, nothing changes but the line that says so.
  const QByteArray before = ReadBytes(WatchesPath());
  const std::vector<Watch> was = LoadWatchesFile(WatchesPath());
  platform.messages.clear();
  StartOffline();
  Pump(200);
  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
  const std::vector<Watch> now = LoadWatchesFile(WatchesPath());
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].plates, was[0].plates);
  EXPECT_EQ(now[0].unreachable, platform.clock);
  Click(Find("WatchingCard"));
  EXPECT_EQ(qobject_cast<WatchRow*>(Find<PlateList>("WatchingList")->rows()[0])->text().checked,
            QStringLiteral("Could not reach the service at 12:00"));
}

TEST_F(WatchWindowTest, TwentyWatchesAreAllAFileKeepsAndAFailedSaveIsSaid) {
  std::vector<Watch> twenty;
  for (int i = 0; i < 20; ++i) {
    Watch w;
    w.search = {QStringLiteral("WORD%1").arg(i), 3000, 2, -1};
    twenty.push_back(w);
  }
  ASSERT_TRUE(SaveWatchesFile(WatchesPath(), twenty).saved);
  fake.script("rmsearch_beta.php", {200, Reply({{"ROS 1", "100"}})});
  platform.watchSpacingMs = 60 * 60 * 1000;  // one watch checked, the rest later
  StartActive();
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitForResults());
  platform.messages.clear();
  Click(Find("WatchSearchCard"));
  EXPECT_EQ(platform.messages,
            QStringList{
                QStringLiteral("You are watching 20 searches, as many as Tarnwick keeps. Remove one to watch ROSE.")});
  EXPECT_EQ(LoadWatchesFile(WatchesPath()).size(), 20u);

  // One gone (the menu's Delete on the list), and a save that cannot be written.
  Key(Qt::Key_J, Qt::ControlModifier);
  auto* list = Find<PlateList>("WatchingList");
  list->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Home);
  const QByteArray before = ReadBytes(WatchesPath());
  platform.messages.clear();
  {
    FileSizeLimit full(static_cast<rlim_t>(before.size() / 2));
    ASSERT_TRUE(full.active());
    Key(Qt::Key_Delete);
  }
  EXPECT_EQ(list->count(), 19);
  ASSERT_EQ(platform.messages.size(), 1);
  EXPECT_TRUE(platform.messages[0].startsWith(QStringLiteral("Your watched searches could not be saved to ")))
      << platform.messages[0].toStdString();
  EXPECT_EQ(ReadBytes(WatchesPath()), before);
}

TEST_F(WatchWindowTest, AnUnreadableFileIsKeptAsideAndSaid) {
  ASSERT_TRUE(QDir().mkpath(WatchesPath()));  // a folder where the file should be
  fake.script("rmsearch_beta.php", {200, Reply({{"ROS 1", "100"}})});
  StartActive();
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitForResults());
  platform.messages.clear();
  Click(Find("WatchSearchCard"));
  ASSERT_EQ(platform.messages.size(), 1);
  EXPECT_TRUE(platform.messages[0].contains(QStringLiteral(".unreadable"))) << platform.messages[0].toStdString();
  EXPECT_EQ(LoadWatchesFile(WatchesPath()).size(), 1u);
}
