#include "search/search_request.h"
#include "tests/support/search_steps.h"

namespace {
const QByteArray kHeader = "<?xml version=\"1.0\"?><results><info/><info/>";

QByteArray Results(const QByteArray& entries) {
  return kHeader + entries + "</results>";
}

const QByteArray kMixed =
    Results(R"(<p a="-1" s="1" n="1" l="1250" h="1250" e="d" c="R0 SE" m="R0 SE" d="https://dvla.example/r0se"/>)"
            R"(<p a="-3" s="2" n="14" l="250" h="899.99" e="e" c="R0S E__" m="R0S E__" d=""/>)"
            R"(<p a="-1" s="1" n="1" l="2999" e="t" c="ROS 3" m="ROS 3" d="https://trader.example/1" v="1"/>)");

constexpr quint32 kChosenFill = 0xFF3E4CB8u;
}  // namespace

class SearchWindowTest : public SearchSteps {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, AgeList(10, "current_index=\"-1\" list_item_index=\"0\"")});
  }
};

TEST_F(SearchWindowTest, SendsTheSixFieldsAndShowsRows) {
  fake.script("rmsearch_beta.php", {200, kMixed});
  Start();
  SearchByHand(QStringLiteral("ROSE"));
  EXPECT_TRUE(Overlay(*form).isShown());
  ASSERT_TRUE(WaitUntilIdle());

  const auto reqs = fake.requests("rmsearch_beta.php");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  const FakeService::Request& r = reqs[0];
  const std::vector<std::pair<QString, QString>> expected = {
      {QStringLiteral("word"), QStringLiteral("ROSE")},  {QStringLiteral("premium"), QStringLiteral("0")},
      {QStringLiteral("accuracy"), QStringLiteral("2")}, {QStringLiteral("maxprice"), QStringLiteral("3000")},
      {QStringLiteral("maxage"), QStringLiteral("-1")},  {QStringLiteral("limit"), QStringLiteral("100")}};
  EXPECT_EQ(r.fields, expected);

  EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(QStringLiteral(" / ")).toStdString();
  EXPECT_EQ(View(), SearchView::Results);
  EXPECT_TRUE(ResultPages()->isVisible());
  EXPECT_EQ(ResultPages()->currentIndex(), 0);
  EXPECT_FALSE(WordField()->isVisible());
  EXPECT_EQ(SearchTabCaption(), QString::fromUtf8("\xF0\x9F\x94\x8D Search"));
  PlateList* list = ResultList();
  ASSERT_EQ(list->count(), 3);
  ResultRow* single = list->rows()[0];
  EXPECT_EQ(single->styleData(QStringLiteral("bigreg.Text")).toString(), QStringLiteral("R0SE"));
  EXPECT_EQ(single->styleData(QStringLiteral("count.Text")).toString(), QStringLiteral("Buy it now for:"));
  EXPECT_EQ(single->styleData(QStringLiteral("bigreg.TextSettings.Font.Size")).toDouble(), 36);
  EXPECT_EQ(single->styleData(QStringLiteral("mark.TextSettings.Font.Size")).toDouble(), 10);
  EXPECT_EQ(single->rowHeight(), 52);
  EXPECT_EQ(single->tagString(), QStringLiteral("https://dvla.example/r0se"));
  EXPECT_EQ(single->styleData(QStringLiteral("ResultPriceLow.Text")).toString(), QStringLiteral("£1,250.00"));
  ResultRow* group = list->rows()[1];
  EXPECT_EQ(group->tagNumber(), 14);
  EXPECT_EQ(group->styleData(QStringLiteral("count.Text")).toString(), QStringLiteral("14 plates"));
  EXPECT_EQ(group->styleData(QStringLiteral("ResultPriceHigh.Text")).toString(), QStringLiteral("£899.99"));
  EXPECT_NE(list->rows()[2]->element(QStringLiteral("MirrorBadge")), nullptr);
  EXPECT_EQ(ResultDisclaimer()->height(), 42);
  EXPECT_TRUE(ResultDisclaimer()->text().startsWith(QStringLiteral("Mirror symbol:")));
  EXPECT_EQ(Search(*form).searchHistory().value(0), QStringLiteral("ROSE|3000|2|-1"));
}

TEST_F(SearchWindowTest, RefusesShortWords) {
  Start();
  // Spaces cannot be typed into the word field: "  R " arrives as "R".
  for (const QString& w : {QString(), QStringLiteral("R"), QStringLiteral("  R ")}) {
    SearchByHand(w);
  }
  // Enter in the word field searches as SEARCH does.
  TypeWord(QStringLiteral("Q"));
  QTest::keyClick(WordField(), Qt::Key_Return);
  EXPECT_EQ(platform.messages.size(), 4);
  EXPECT_EQ(platform.messages.value(0), QStringLiteral("You need to enter 2 or more characters!"));
  EXPECT_EQ(platform.messages.value(3), QStringLiteral("You need to enter 2 or more characters!"));
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 0u);
  EXPECT_TRUE(Search(*form).searchHistory().isEmpty());
  fake.script("rmsearch_beta.php", {200, Results("")});
  SearchByHand(QStringLiteral("AB"));
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1 && !Overlay(*form).isShown(); }));
}

TEST_F(SearchWindowTest, FailuresShowTheirMessageAndLeaveTheFormUsable) {
  const struct {
    FakeService::Reply reply;
    QString message;
  } cases[] = {
      {{429, "slow down"},
       QStringLiteral("You're searching a little too quickly. Please wait a moment and try again.")},
      {{500, "<html/>"}, QStringLiteral("Search failed:\r\nServer returned HTTP 500")},
      {{200, "<html><body>Bad gateway</html>"}, QStringLiteral("Search failed:\r\nStart-end tags mismatch")},
      {{200, ""}, QStringLiteral("Search failed:\r\nThe search server returned no XML document.")},
      {{200, "", 3000},
       QStringLiteral("The search is taking longer than 60 seconds.\r\n"
                      "Please try again - the result may now be cached and return much faster.")},
  };
  Start(0.01);  // 60 s of response time-out become 600 ms
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    fake.script("rmsearch_beta.php", c.reply);
    platform.messages.clear();
    SearchByHand(QStringLiteral("ROSE"));
    ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
    EXPECT_TRUE(platform.messages[0].startsWith(c.message)) << platform.messages[0].toStdString();
    EXPECT_FALSE(Overlay(*form).isShown());
    EXPECT_FALSE(StatusTimer()->isActive());
    EXPECT_EQ(View(), SearchView::Form);
    EXPECT_TRUE(WordField()->isVisible());
  }
}

TEST(SearchTransport, TransportErrorsBecomeSearchFailed) {
  const SearchRequest request{QStringLiteral("ROSE"), 3000, 2, 0};
  const RefusedPort refused;
  try {
    PerformExchange(refused.url(), SearchExchange(request), {1000, 1000});
    FAIL();
  } catch (const ServiceError& e) {
    EXPECT_EQ(e.kind(), FailureKind::Transport);
    EXPECT_EQ(SearchFailureMessage(e.failure()), QStringLiteral("Search failed:\r\n") + e.message());
  }
}

TEST_F(SearchWindowTest, ProgressCaptionsFollowTheClock) {
  // The reply is held back long enough for every caption to show on the timer's ticks.
  fake.script("rmsearch_beta.php", {200, Results(""), 5000});
  Start();
  const QDateTime sent = platform.clock;
  SearchByHand(QStringLiteral("ROSE"));
  EXPECT_EQ(Overlay(*form).caption(), QStringLiteral("Searching registrations..."));
  QTimer* timer = StatusTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 500);
  const struct {
    int seconds;
    QString caption;
  } steps[] = {
      {7, QStringLiteral("Checking related names and current registrations...")},
      // A late tick jumps straight to the caption of the time passed.
      {31, QStringLiteral("Almost there - checking less common matches...")},
      {50, QStringLiteral("This search is unusually large. Please keep the app open...")},
  };
  for (const auto& s : steps) {
    platform.clock = sent.addSecs(s.seconds);
    EXPECT_TRUE(WaitFor([&] { return Overlay(*form).caption() == s.caption; }, 2000))
        << s.seconds << " s: " << Overlay(*form).caption().toStdString();
    EXPECT_TRUE(Overlay(*form).isShown()) << "the reply came before the " << s.seconds << " s caption";
  }
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_FALSE(timer->isActive());
}

TEST_F(SearchWindowTest, NoMatchRowOffersWidenOrAnotherWord) {
  fake.script("rmsearch_beta.php", {200, Results(R"(<p a="1" s="20" n="1" l="9000" e="d" c="ROSE"/>)")});
  Start();
  Click(Find("AccuracyExactCard"));
  Click(Find("Budget1000Card"));
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitForResults());
  ASSERT_EQ(ResultList()->count(), 1);
  ResultRow* noMatch = ResultList()->rows()[0];
  EXPECT_EQ(noMatch->rowHeight(), 150);
  EXPECT_EQ(ResultDisclaimer()->height(), 30);
  auto* button = Control<RoundedCard>(noMatch, "NoMatchButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Control<QLabel>(button, "NoMatchButtonText")->text(), QStringLiteral("Widen Search"));

  // Widen: 1/1000 -> 2/3000, and the search runs again with them.
  Click(button);
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 2 && !Overlay(*form).isShown(); }));
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[1].fields[2].second, QStringLiteral("2"));
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[1].fields[3].second, QStringLiteral("3000"));
  EXPECT_EQ(Find<RoundedCard>("Budget3000Card")->fill(), kChosenFill);

  // Nothing left to widen: "Try another word" returns to the form with the word kept.
  ClickSearchTab();
  ASSERT_EQ(View(), SearchView::Form);
  Click(Find("AccuracyWildCard"));
  Click(Find("BudgetUnlimitedCard"));
  PressSearch();
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 3 && !Overlay(*form).isShown(); }));
  Pump(50);
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[2].fields[0].second, QStringLiteral("ROSE"));
  ASSERT_EQ(ResultList()->count(), 1);
  button = Control<RoundedCard>(ResultList()->rows()[0], "NoMatchButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Control<QLabel>(button, "NoMatchButtonText")->text(), QStringLiteral("Try another word"));
  form->activateWindow();
  Click(button);
  EXPECT_EQ(View(), SearchView::Form);
  EXPECT_FALSE(ResultPages()->isVisible());
  EXPECT_EQ(WordField()->text(), QStringLiteral("ROSE"));
  EXPECT_TRUE(WaitFor([&] { return WordField()->hasFocus(); }, 2000));
}

TEST_F(SearchWindowTest, ExactlyTwoChildrenGiveTheNoMatchRow) {
  fake.script("rmsearch_beta.php",
              {200, R"(<r><p a="1" s="1" n="1" l="1" e="d" c="AA"/><p a="1" s="1" n="1" l="1" e="d" c="BB"/></r>)"});
  Start();
  SearchByHand(QStringLiteral("AA"));
  ASSERT_TRUE(WaitForResults());
  ASSERT_EQ(ResultList()->count(), 1);
  EXPECT_EQ(ResultList()->rows()[0]->objectName(), QStringLiteral("NoMatchRow"));
}

TEST_F(SearchWindowTest, OfflineSearchIsRecordedButNotSent) {
  StartOffline();
  SearchByHand(QStringLiteral("KIM"));
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages,
            QStringList{QStringLiteral("No internet connection.\r\nPlease check your connection and try again.")});
  EXPECT_FALSE(Overlay(*form).isShown());
  EXPECT_EQ(View(), SearchView::Form);
  EXPECT_EQ(Search(*form).searchHistory().value(0), QStringLiteral("KIM|3000|2|0"));
}

TEST_F(SearchWindowTest, EveryNewResultListStartsAtTheTop) {
  QByteArray many;
  for (int i = 0; i < 40; ++i) {
    many += R"(<p a="-1" s="1" n="1" l="100" e="d" c="ROSE )" + QByteArray::number(i) + R"(" m="ROSE )" +
            QByteArray::number(i) + R"(" d="https://x/"/>)";
  }
  fake.script("rmsearch_beta.php", {200, Results(many)});
  Start();
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitForResults());
  PlateList* list = ResultList();
  ASSERT_NE(list, nullptr);
  WheelBy(list, 1200);
  ASSERT_GT(list->viewportY(), 1000);
  ClickSearchTab();  // back to the form
  ASSERT_EQ(View(), SearchView::Form);
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 2; }));
  ASSERT_TRUE(WaitForResults());
  EXPECT_EQ(list->viewportY(), 0);
  EXPECT_EQ(list->rows()[0]->mapTo(list, QPoint(0, 0)).y(), 0);  // the first row is in view
}

TEST_F(SearchWindowTest, AFailedWidenSearchReturnsToTheFormWithTheWidenedCriteria) {
  fake.scriptSequence("rmsearch_beta.php", {{200, Results("")}, {500, "down"}});
  Start();
  Click(Find("AccuracyExactCard"));
  Click(Find("Budget1000Card"));
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitForResults());
  Click(Control<RoundedCard>(ResultList()->rows()[0], "NoMatchButton"));
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Search failed:\r\nServer returned HTTP 500"));
  EXPECT_EQ(View(), SearchView::Form);
  EXPECT_FALSE(ResultPages()->isVisible());
  EXPECT_TRUE(WordField()->isVisible());
  EXPECT_EQ(Criteria().Accuracy, 2);
  EXPECT_EQ(Criteria().Budget, 3000);
  EXPECT_EQ(Find<RoundedCard>("Budget3000Card")->fill(), kChosenFill);
}

TEST_F(SearchWindowTest, RepliesAreReadInTheEncodingTheyDeclare) {
  const QByteArray pound1252 =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><a/><b/>"
      "<p a=\"-1\" s=\"1\" n=\"1\" l=\"5\" e=\"t\" c=\"AB\" m=\"AB \xA3\" d=\"x\"/></r>";
  fake.script("rmsearch_beta.php", {200, pound1252});
  Start();
  SearchByHand(QStringLiteral("AB"));
  ASSERT_TRUE(WaitForResults());
  EXPECT_EQ(ResultList()->rows()[0]->data().mark, QStringLiteral("AB £"));

  fake.script("rmsearch_beta.php", {200, "<?xml version=\"1.0\" encoding=\"x-no-such\"?><r/>"});
  ClickSearchTab();
  SearchByHand(QStringLiteral("AB"));
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0],
            QStringLiteral("Search failed:\r\nThe reply's character encoding \"x-no-such\" is not supported."));
  EXPECT_EQ(View(), SearchView::Form);
}

TEST_F(SearchWindowTest, AnOversizedReplyIsAFailureWithItsMessage) {
  FakeService::Reply reply{200, Results(QByteArray(kMaxReplyBytes, ' '))};
  reply.chunked = true;
  fake.script("rmsearch_beta.php", reply);
  Start();
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Search failed:\r\nThe server's reply was too large."));
  EXPECT_EQ(View(), SearchView::Form);
}

// A reply holding a registration of 400,000 characters: the entry is dropped,
// the others show, and the window answers at once: the plate next to it opens
// its details and draws its plates.
TEST_F(SearchWindowTest, AnOverlongRegistrationInAReplyIsDroppedAndTheWindowAnswers) {
  const QByteArray huge(400000, 'A');
  fake.script("rmsearch_beta.php",
              {200, Results(R"(<p a="-1" s="1" n="1" l="900" e="d" c=")" + huge + R"(" m=")" + huge +
                            R"(" d=""/>)"
                            R"(<p a="-1" s="1" n="1" l="950" e="d" c="ROS 3" m="ROS 3" d=""/>)")});
  StartActive();
  SearchByHand(QStringLiteral("ROSE"));
  ASSERT_TRUE(WaitUntilIdle());
  PlateList* list = ResultList();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->rows()[0]->data().registration(), QStringLiteral("ROS 3"));
  Key(Qt::Key_Return, Qt::AltModifier);
  ASSERT_EQ(View(), SearchView::Details);
  Find("FrontPlate")->grab();  // painted
  EXPECT_EQ(Find<QLabel>("PlateDetailsTitle")->text(), QStringLiteral("ROS 3"));
}
