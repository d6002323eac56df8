#include "search/search_request.h"
#include "tests/support/form_fixture.h"

namespace {
const QByteArray kHeader = "<?xml version=\"1.0\"?><results><info/><info/>";

QByteArray Results(const QByteArray& entries) {
  return kHeader + entries + "</results>";
}

const QByteArray kMixed =
    Results(R"(<p a="-1" s="1" n="1" l="1250" h="1250" e="d" c="R0 SE" m="R0 SE" d="https://dvla.example/r0se"/>)"
            R"(<p a="-3" s="2" n="14" l="250" h="899.99" e="e" c="R0S E__" m="R0S E__" d=""/>)"
            R"(<p a="-1" s="1" n="1" l="2999" e="t" c="ROS 3" m="ROS 3" d="https://trader.example/1" v="1"/>)");
}  // namespace

class SearchWindowTest : public FormTest {
 protected:
  void SetUp() override {
    fake.script("age_data.php", {200, AgeList(10, "current_index=\"-1\" list_item_index=\"0\"")});
  }
};

TEST_F(SearchWindowTest, SendsTheSixFieldsAndShowsRows) {
  fake.script("rmsearch_beta.php", {200, kMixed});
  Start();
  TypeWord(QStringLiteral("ROSE"));
  Click(Find("SearchButtonCard"));
  EXPECT_TRUE(Overlay(*form).waitBox->isVisible());
  ASSERT_TRUE(WaitFor([&] { return !Overlay(*form).waitBox->isVisible(); }));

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
  EXPECT_EQ(Search(*form).searchView(), SearchView::Results);
  EXPECT_TRUE(Search(*form).searchResults->isVisible());
  EXPECT_EQ(Search(*form).searchResults->currentIndex(), 0);
  EXPECT_FALSE(Criteria(*form).searchword->isVisible());
  EXPECT_EQ(form->mainTabWindow->tabText(0), QString::fromUtf8("\xF0\x9F\x94\x8D Search"));
  ASSERT_EQ(Search(*form).ListBox1->count(), 3);
  ResultRow* single = Search(*form).ListBox1->rows()[0];
  EXPECT_EQ(single->styleData(QStringLiteral("bigreg.Text")).toString(), QStringLiteral("R0SE"));
  EXPECT_EQ(single->styleData(QStringLiteral("count.Text")).toString(), QStringLiteral("Buy it now for:"));
  EXPECT_EQ(single->styleData(QStringLiteral("bigreg.TextSettings.Font.Size")).toDouble(), 36);
  EXPECT_EQ(single->styleData(QStringLiteral("mark.TextSettings.Font.Size")).toDouble(), 10);
  EXPECT_EQ(single->rowHeight(), 52);
  EXPECT_EQ(single->tagString(), QStringLiteral("https://dvla.example/r0se"));
  EXPECT_EQ(single->styleData(QStringLiteral("ResultPriceLow.Text")).toString(), QStringLiteral("£1,250.00"));
  ResultRow* group = Search(*form).ListBox1->rows()[1];
  EXPECT_EQ(group->tagNumber(), 14);
  EXPECT_EQ(group->styleData(QStringLiteral("count.Text")).toString(), QStringLiteral("14 plates"));
  EXPECT_EQ(group->styleData(QStringLiteral("ResultPriceHigh.Text")).toString(), QStringLiteral("£899.99"));
  EXPECT_NE(Search(*form).ListBox1->rows()[2]->element(QStringLiteral("MirrorBadge")), nullptr);
  EXPECT_EQ(Search(*form).SearchResultsDisclaimer->height(), 42);
  EXPECT_TRUE(Search(*form).SearchResultsDisclaimer->text().startsWith(QStringLiteral("Mirror symbol:")));
  EXPECT_EQ(History(*form).entries().value(0), QStringLiteral("ROSE|3000|2|-1"));
}

TEST_F(SearchWindowTest, RefusesShortWords) {
  Start();
  for (const QString& w : {QString(), QStringLiteral("R"), QStringLiteral("  R ")}) {
    Criteria(*form).searchword->setText(w);
    Search(*form).searchBtnClick();
  }
  EXPECT_EQ(platform.messages.size(), 3);
  EXPECT_EQ(platform.messages.value(0), QStringLiteral("You need to enter 2 or more characters!"));
  EXPECT_EQ(fake.count("rmsearch_beta.php"), 0u);
  EXPECT_TRUE(History(*form).entries().isEmpty());
  fake.script("rmsearch_beta.php", {200, Results("")});
  TypeWord(QStringLiteral("AB"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 1 && !Overlay(*form).waitBox->isVisible(); }));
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
    fake.script("rmsearch_beta.php", c.reply);
    platform.messages.clear();
    TypeWord(QStringLiteral("ROSE"));
    Search(*form).searchBtnClick();
    ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
    EXPECT_TRUE(platform.messages[0].startsWith(c.message)) << platform.messages[0].toStdString();
    EXPECT_FALSE(Overlay(*form).waitBox->isVisible());
    EXPECT_FALSE(Search(*form).FSearchStatusTimer->isActive());
    EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
    EXPECT_TRUE(Criteria(*form).searchword->isVisible());
  }
}

TEST(SearchTransport, TransportErrorsBecomeSearchFailed) {
  const SearchRequest request{QStringLiteral("ROSE"), 3000, 2, 0};
  try {
    PerformExchange(QStringLiteral("http://127.0.0.1:%1/").arg(FakeService::RefusedPort()), SearchExchange(request),
                    {1000, 1000});
    FAIL();
  } catch (const ServiceError& e) {
    EXPECT_EQ(e.kind(), FailureKind::Transport);
    EXPECT_EQ(SearchFailureMessage(e.failure()), QStringLiteral("Search failed:\r\n") + e.message());
  }
}

TEST_F(SearchWindowTest, ProgressCaptionsFollowTheClock) {
  fake.script("rmsearch_beta.php", {200, Results(""), 1500});
  Start();
  TypeWord(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Searching registrations..."));
  EXPECT_TRUE(Search(*form).FSearchStatusTimer->isActive());
  EXPECT_EQ(Search(*form).FSearchStatusTimer->interval(), 500);
  const QDateTime sent = platform.clock;
  platform.clock = sent.addSecs(7);
  Search(*form).SearchStatusTick();
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Checking related names and current registrations..."));
  platform.clock = sent.addSecs(31);  // a late tick jumps straight to the right caption
  Search(*form).SearchStatusTick();
  EXPECT_EQ(Search(*form).searchStatusStage(), 3);
  EXPECT_EQ(Overlay(*form).Label3->text(), QStringLiteral("Almost there - checking less common matches..."));
  platform.clock = sent.addSecs(50);
  Search(*form).SearchStatusTick();
  EXPECT_EQ(Overlay(*form).Label3->text(),
            QStringLiteral("This search is unusually large. Please keep the app open..."));
  ASSERT_TRUE(WaitFor([&] { return !Overlay(*form).waitBox->isVisible(); }));
  EXPECT_FALSE(Search(*form).FSearchStatusTimer->isActive());
}

TEST_F(SearchWindowTest, NoMatchRowOffersWidenOrAnotherWord) {
  fake.script("rmsearch_beta.php", {200, Results(R"(<p a="1" s="20" n="1" l="9000" e="d" c="ROSE"/>)")});
  Start();
  Search(*form).SearchCriteria.Accuracy = 1;
  Search(*form).SearchCriteria.Budget = 1000;
  TypeWord(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results; }));
  ASSERT_EQ(Search(*form).ListBox1->count(), 1);
  ResultRow* noMatch = Search(*form).ListBox1->rows()[0];
  EXPECT_EQ(noMatch->rowHeight(), 150);
  EXPECT_EQ(Search(*form).SearchResultsDisclaimer->height(), 30);
  auto* button = noMatch->findChild<RoundedCard*>(QStringLiteral("NoMatchButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->findChild<QLabel*>()->text(), QStringLiteral("Widen Search"));

  // Widen: 1/1000 -> 2/3000, and the search runs again with them.
  Click(button);
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 2 && !Overlay(*form).waitBox->isVisible(); }));
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[1].fields[2].second, QStringLiteral("2"));
  EXPECT_EQ(fake.requests("rmsearch_beta.php")[1].fields[3].second, QStringLiteral("3000"));
  EXPECT_EQ(Find<RoundedCard>("Budget3000Card")->fill(), 0xFF3E4CB8u);

  // Nothing left to widen: "Try another word" returns to the form with the word kept.
  Search(*form).SearchCriteria.Accuracy = 20;
  Search(*form).SearchCriteria.Budget = 999999;
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return fake.count("rmsearch_beta.php") == 3 && !Overlay(*form).waitBox->isVisible(); }));
  Pump(50);
  ASSERT_EQ(Search(*form).ListBox1->count(), 1);
  button = Search(*form).ListBox1->rows()[0]->findChild<RoundedCard*>(QStringLiteral("NoMatchButton"));
  EXPECT_EQ(button->findChild<QLabel*>()->text(), QStringLiteral("Try another word"));
  form->activateWindow();
  Click(button);
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
  EXPECT_FALSE(Search(*form).searchResults->isVisible());
  EXPECT_EQ(Criteria(*form).searchword->text(), QStringLiteral("ROSE"));
  EXPECT_TRUE(WaitFor([&] { return Criteria(*form).searchword->hasFocus(); }, 2000));
}

TEST_F(SearchWindowTest, ExactlyTwoChildrenGiveTheNoMatchRow) {
  fake.script("rmsearch_beta.php",
              {200, R"(<r><p a="1" s="1" n="1" l="1" e="d" c="AA"/><p a="1" s="1" n="1" l="1" e="d" c="BB"/></r>)"});
  Start();
  TypeWord(QStringLiteral("AA"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results; }));
  ASSERT_EQ(Search(*form).ListBox1->count(), 1);
  EXPECT_EQ(Search(*form).ListBox1->rows()[0]->objectName(), QStringLiteral("NoMatchRow"));
}

TEST_F(SearchWindowTest, OfflineSearchIsRecordedButNotSent) {
  Start();
  form =
      std::make_unique<TForm1>(platform.make(QStringLiteral("http://127.0.0.1:%1/").arg(FakeService::RefusedPort())));
  TypeWord(QStringLiteral("KIM"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages.value(0),
            QStringLiteral("No internet connection.\r\nPlease check your connection and try again."));
  EXPECT_FALSE(Overlay(*form).waitBox->isVisible());
  EXPECT_EQ(History(*form).entries().value(0), QStringLiteral("KIM|3000|2|0"));
}

TEST_F(SearchWindowTest, EveryNewResultListStartsAtTheTop) {
  QByteArray many;
  for (int i = 0; i < 40; ++i) {
    many += R"(<p a="-1" s="1" n="1" l="100" e="d" c="ROSE )" + QByteArray::number(i) + R"(" m="ROSE )" +
            QByteArray::number(i) + R"(" d="https://x/"/>)";
  }
  fake.script("rmsearch_beta.php", {200, Results(many)});
  Start();
  TypeWord(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  PlateList* list = Search(*form).ListBox1;
  list->setViewportY(1200);
  ASSERT_GT(list->viewportY(), 1000);
  form->MainNavigationClick(form->mainTabWindow->widget(0));  // back to the form
  TypeWord(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  EXPECT_EQ(list->viewportY(), 0);
  EXPECT_EQ(list->rows()[0]->mapTo(list, QPoint(0, 0)).y(), 0);  // the first row is in view
}

TEST_F(SearchWindowTest, AFailedWidenSearchReturnsToTheFormWithTheWidenedCriteria) {
  fake.scriptSequence("rmsearch_beta.php", {{200, Results("")}, {500, "down"}});
  Start();
  Search(*form).SearchCriteria.Accuracy = 1;
  Search(*form).SearchCriteria.Budget = 1000;
  TypeWord(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results && !Overlay(*form).isShown(); }));
  Click(Search(*form).ListBox1->rows()[0]->findChild<RoundedCard*>(QStringLiteral("NoMatchButton")));
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Search failed:\r\nServer returned HTTP 500"));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
  EXPECT_FALSE(Search(*form).searchResults->isVisible());
  EXPECT_TRUE(Criteria(*form).searchword->isVisible());
  EXPECT_EQ(Search(*form).SearchCriteria.Accuracy, 2);
  EXPECT_EQ(Search(*form).SearchCriteria.Budget, 3000);
  EXPECT_EQ(Find<RoundedCard>("Budget3000Card")->fill(), 0xFF3E4CB8u);
}

TEST_F(SearchWindowTest, RepliesAreReadInTheEncodingTheyDeclare) {
  const QByteArray pound1252 =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><a/><b/>"
      "<p a=\"-1\" s=\"1\" n=\"1\" l=\"5\" e=\"t\" c=\"AB\" m=\"AB \xA3\" d=\"x\"/></r>";
  fake.script("rmsearch_beta.php", {200, pound1252});
  Start();
  TypeWord(QStringLiteral("AB"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return Search(*form).searchView() == SearchView::Results; }));
  EXPECT_EQ(Search(*form).ListBox1->rows()[0]->data().mark, QStringLiteral("AB £"));

  fake.script("rmsearch_beta.php", {200, "<?xml version=\"1.0\" encoding=\"x-no-such\"?><r/>"});
  form->MainNavigationClick(form->mainTabWindow->widget(0));
  TypeWord(QStringLiteral("AB"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0],
            QStringLiteral("Search failed:\r\nThe reply's character encoding \"x-no-such\" is not supported."));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
}

TEST_F(SearchWindowTest, AnOversizedReplyIsAFailureWithItsMessage) {
  FakeService::Reply reply{200, Results(QByteArray(kMaxReplyBytes, ' '))};
  reply.chunked = true;
  fake.script("rmsearch_beta.php", reply);
  Start();
  TypeWord(QStringLiteral("ROSE"));
  Search(*form).searchBtnClick();
  ASSERT_TRUE(WaitFor([&] { return !platform.messages.isEmpty(); }));
  EXPECT_EQ(platform.messages[0], QStringLiteral("Search failed:\r\nThe server's reply was too large."));
  EXPECT_EQ(Search(*form).searchView(), SearchView::Form);
}
