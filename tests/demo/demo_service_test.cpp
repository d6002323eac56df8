#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "demo_service/demo_server.h"
#include "demo_service/registrations.h"
#include "ranges/range_pages.h"
#include "search/search_results.h"
#include "service/http_client.h"
#include "service/service_text.h"
#include "tests/demo/demo_fixture.h"

namespace {

class DemoServiceTest : public DemoFixture {
 protected:
  static inline const QDate kToday{2026, 12, 12};  // the fixture's day
  static FormFields Search(const QString& word, int accuracy, int budget, int maxAge = 92) {
    return SearchFields(word, accuracy, budget, maxAge);
  }
};

}  // namespace

TEST_F(DemoServiceTest, ProbeAgeListAndUnknownPaths) {
  HttpClient client({5000, 5000});
  EXPECT_EQ(client.head(base).status, 200);
  const HttpResponse ages = client.get(base + QStringLiteral("age_data.php"));
  EXPECT_EQ(ages.status, 200);
  EXPECT_TRUE(ages.body.contains("<ages current_index=\"92\" list_item_index=\"93\">"));
  EXPECT_EQ(ages.body.count("<age "), 94);
  EXPECT_EQ(client.get(base + QStringLiteral("nothing.php")).status, 404);
  EXPECT_EQ(client.get(base + QStringLiteral("rmsearch_beta.php")).status, 405);
  EXPECT_EQ(Post("age_data.php", {{QStringLiteral("a"), QStringLiteral("1")}}).status, 405);
  EXPECT_EQ(client.get(base + QStringLiteral("delete-account/")).status, 200);
}

TEST_F(DemoServiceTest, SearchRepliesAreReadByTheClientAndRepeatable) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  for (const char* word : {"ROSE", "DAVE", "BOSS"}) {
    const HttpResponse r = Post("rmsearch_beta.php", Search(QLatin1String(word), 2, 3000));
    ASSERT_EQ(r.status, 200);
    const SearchResultData rows = ParseSearchResults(r.body, {QLatin1String(word), 3000, 2, 92}, uk);
    EXPECT_FALSE(rows.rows.empty()) << word;
    EXPECT_EQ(r.body, Post("rmsearch_beta.php", Search(QLatin1String(word), 2, 3000)).body);  // seeded
  }
  const HttpResponse wild = Post("rmsearch_beta.php", Search(QStringLiteral("KIM"), 20, 5000));
  const SearchResultData rows = ParseSearchResults(wild.body, {QStringLiteral("KIM"), 5000, 20, 92}, uk);
  ASSERT_FALSE(rows.rows.empty());
  EXPECT_GE(rows.rows[0].groupSize, 2);  // KIM only fits a range of plates
  // The server applies the criteria too: a vehicle of row 0 only gets dateless plates.
  const QByteArray old = Post("rmsearch_beta.php", Search(QStringLiteral("ROSE"), 20, 999999, -1)).body;
  EXPECT_FALSE(old.contains("a=\"0\"") || old.contains("a=\"4\""));
  EXPECT_EQ(Post("rmsearch_beta.php", Search(QStringLiteral("RO SE"), 2, 3000)).status, 400);
  EXPECT_EQ(Post("rmsearch_beta.php", {{QStringLiteral("word"), QStringLiteral("ROSE")}}).status, 400);
}

TEST_F(DemoServiceTest, RangePagesPageThroughTheRange) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  auto page = [&](int n) {
    return Post("getrange.php", {{QStringLiteral("range"), QStringLiteral("ROS 3_")},
                                 {QStringLiteral("chars"), QStringLiteral("ROS 3_")},
                                 {QStringLiteral("score"), QStringLiteral("20")},
                                 {QStringLiteral("cost"), QStringLiteral("999999")},
                                 {QStringLiteral("page"), QString::number(n)},
                                 {QStringLiteral("emode"), QStringLiteral("d")}})
        .body;
  };
  auto rows = [&](int n) { return ParseRangePage(page(n), QStringLiteral("ROS 3_"), QStringLiteral("ROS 3_"), uk); };
  const auto first = rows(0);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_TRUE(first[0].plateText.startsWith(QStringLiteral("ROS3")));
  EXPECT_EQ(first[0].plateText.size(), 5);
  EXPECT_GT(rows(1).size(), 0u);
  EXPECT_EQ(rows(50).size(), 0u);
  EXPECT_EQ(Post("getrange.php", {{QStringLiteral("range"), QStringLiteral("ROS 3_")}}).status, 400);
}

TEST_F(DemoServiceTest, DictionaryAndValuation) {
  const QByteArray cats = Post("getcats.php", {{QStringLiteral("test"), QStringLiteral("0")}}).body;
  for (const char* icon : {"iAnimals", "iArts", "iFood", "iFunny", "iHistory", "iMoney", "iNames", "iPlaces",
                           "iPremium Plates", "iProfessions", "iScience", "iSport", "iTrades", "iVehicles"}) {
    EXPECT_TRUE(cats.contains(QByteArray("icon=\"") + icon + "\"")) << icon;
  }
  const QByteArray names = Post("getcatlist.php", {{QStringLiteral("cat"), QStringLiteral("Names")},
                                                   {QStringLiteral("subnum"), QStringLiteral("2")},
                                                   {QStringLiteral("sublabel"), QStringLiteral("Girls' names")}})
                               .body;
  EXPECT_TRUE(names.contains("label=\"ROSE\" plates=\""));
  for (int kind = 1; kind <= 11; ++kind) {
    const QByteArray list = Post("getinteresting.php", {{QStringLiteral("cat"), QStringLiteral("Interesting Plates")},
                                                        {QStringLiteral("subnum"), QString::number(kind)},
                                                        {QStringLiteral("sublabel"), QStringLiteral("x")}})
                                .body;
    EXPECT_TRUE(list.contains("plate=\"") && list.contains("price_text=\"£") && list.contains("destination=\""))
        << kind;
  }
  const QByteArray value = Post("value_v2.php", {{QStringLiteral("plate"), QStringLiteral("ROS 3")},
                                                 {QStringLiteral("word"), QStringLiteral("ROSE")}})
                               .body;
  for (const char* element : {"<headline>", "<estimate_low>", "<estimate_mid>", "<estimate_high>", "<plate>", "<word>",
                              "<format>Dateless</format>", "<comparable_count>", "<basis>", "<disclaimer>"}) {
    EXPECT_TRUE(value.contains(element)) << element;
  }
  EXPECT_TRUE(Post("value_v2.php",
                   {{QStringLiteral("plate"), QStringLiteral("QQQQ")}, {QStringLiteral("word"), QStringLiteral("X")}})
                  .body.contains("<error>"));
}

TEST_F(DemoServiceTest, TraderAccountAndListings) {
  auto account = [&](const QString& body) {
    HttpClient client({5000, 30000});
    return BytesToText(client
                           .postRaw(base + QStringLiteral("trader_account.php"), body.toUtf8(),
                                    QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"))
                           .body);
  };
  EXPECT_EQ(account(QStringLiteral("action=request_code&name=Ann+Lee&email=ann%40example.com&phone=")),
            QStringLiteral("OK|Code sent"));
  QFile outbox(service->outboxPath());
  ASSERT_TRUE(outbox.open(QIODevice::ReadOnly));
  const QString mail = QString::fromUtf8(outbox.readAll());
  const QString code =
      QRegularExpression(QStringLiteral("verification code is (\\d{6})\\.")).match(mail).captured(1);
  EXPECT_TRUE(mail.contains(QStringLiteral("ann@example.com")));
  EXPECT_TRUE(account(QStringLiteral("action=verify_code&email=ann%40example.com&code=000000x"))
                  .startsWith(QStringLiteral("ERROR|")));
  const QString verified = account(QStringLiteral("action=verify_code&email=ann%40example.com&code=") + code);
  ASSERT_TRUE(verified.startsWith(QStringLiteral("OK|"))) << verified.toStdString();
  const QString token = verified.mid(3);

  const FormFields submit = {{QStringLiteral("token"), token},
                             {QStringLiteral("plate"), QStringLiteral("ROS 3")},
                             {QStringLiteral("price"), QStringLiteral("2500")},
                             {QStringLiteral("keyword"), QStringLiteral("ROSE")},
                             {QStringLiteral("url"), QString()}};
  EXPECT_TRUE(PostText("trader_submit.php", submit).startsWith(QStringLiteral("OK|")));
  FormFields bad = submit;
  bad[2].second = QStringLiteral("lots");
  EXPECT_TRUE(PostText("trader_submit.php", bad).startsWith(QStringLiteral("ERROR|")));
  const QString list = PostText("trader_manage.php",
                                {{QStringLiteral("action"), QStringLiteral("list")}, {QStringLiteral("token"), token}});
  EXPECT_TRUE(list.startsWith(QStringLiteral("<")));
  const QString id = ExtractAttribute(list, QStringLiteral("id"));
  EXPECT_EQ(ExtractAttribute(list, QStringLiteral("vrm")), QStringLiteral("ROS 3"));
  // Listed plates appear in searches as trader plates.
  EXPECT_TRUE(
      Post("rmsearch_beta.php", Search(QStringLiteral("ROSE"), 20, 999999)).body.contains("e=\"t\" c=\"ROS 3\""));
  FormFields update = submit;
  update[2].second = QStringLiteral("2750");
  update.push_back({QStringLiteral("action"), QStringLiteral("update")});
  update.push_back({QStringLiteral("id"), id});
  EXPECT_TRUE(PostText("trader_manage.php", update).startsWith(QStringLiteral("OK|")));
  EXPECT_TRUE(PostText("trader_manage.php", {{QStringLiteral("action"), QStringLiteral("delete")},
                                             {QStringLiteral("token"), token},
                                             {QStringLiteral("id"), id}})
                  .startsWith(QStringLiteral("OK|")));
  EXPECT_EQ(BytesToText(Revoke(token, OperatorSecret()).body), QStringLiteral("OK|Token revoked"));
  EXPECT_EQ(PostText("trader_manage.php",
                     {{QStringLiteral("action"), QStringLiteral("list")}, {QStringLiteral("token"), token}}),
            QStringLiteral("ERROR|Token not verified"));
}

TEST_F(DemoServiceTest, RateLimitOnDemand) {
  demo::ServiceOptions options;
  options.rateLimit = 2;
  Start(options);
  EXPECT_EQ(Post("rmsearch_beta.php", Search(QStringLiteral("ROSE"), 2, 3000)).status, 200);
  EXPECT_EQ(Post("rmsearch_beta.php", Search(QStringLiteral("ROSE"), 2, 3000)).status, 200);
  EXPECT_EQ(Post("rmsearch_beta.php", Search(QStringLiteral("ROSE"), 2, 3000)).status, 429);
}

TEST_F(DemoServiceTest, NamesFindSeveralRowsGoingWild) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  for (const char* word : {"TOM", "SMITH", "MIKE", "JAMES", "ZOE", "LIZ"}) {
    const QString w = QLatin1String(word);
    const HttpResponse reply = Post("rmsearch_beta.php", Search(w, 20, 999999));
    ASSERT_EQ(reply.status, 200) << word;
    const SearchResultData rows = ParseSearchResults(reply.body, {w, 999999, 20, 92}, uk);
    EXPECT_GE(rows.rows.size(), 3u) << word;
    for (const auto& row : rows.rows) {
      if (row.groupSize == 1) {
        EXPECT_TRUE(demo::ParseRegistration(row.mark, QDate(2026, 12, 12))) << row.mark.toStdString();
      }
    }
  }
}

TEST_F(DemoServiceTest, GroupRowsPromiseWhatTheirRangePagesShow) {
  // A group row's count, price span and age are those of the plates its range
  // pages list for the same budget: tapping "from £X" never opens an empty range.
  int groups = 0;
  for (const char* word : {"ROSE", "KIM", "EMMA", "SMITH"}) {
    for (const auto& [accuracy, budget] : {std::pair{20, 1000}, std::pair{2, 3000}, std::pair{20, 999999}}) {
      pugi::xml_document search;
      const QByteArray body = Post("rmsearch_beta.php", Search(QLatin1String(word), accuracy, budget)).body;
      ASSERT_TRUE(search.load_buffer(body.constData(), static_cast<size_t>(body.size())));
      for (const pugi::xml_node p : search.document_element().children("p")) {
        if (p.attribute("n").as_int() < 2) continue;
        ++groups;
        std::vector<double> prices;
        std::vector<int> ages;
        for (int page = 0; page < 100; ++page) {
          const QByteArray reply =
              Post("getrange.php", {{QStringLiteral("range"), QString::fromUtf8(p.attribute("m").value())},
                                    {QStringLiteral("chars"), QString::fromUtf8(p.attribute("c").value())},
                                    {QStringLiteral("score"), QString::number(accuracy)},
                                    {QStringLiteral("cost"), QString::number(budget)},
                                    {QStringLiteral("page"), QString::number(page)},
                                    {QStringLiteral("emode"), QString::fromUtf8(p.attribute("e").value())}})
                  .body;
          pugi::xml_document range;
          ASSERT_TRUE(range.load_buffer(reply.constData(), static_cast<size_t>(reply.size())));
          const size_t before = prices.size();
          for (const pugi::xml_node plate : range.document_element().children("p")) {
            prices.push_back(plate.attribute("h").as_double());
            const auto reg = demo::ParseRegistration(QString::fromUtf8(plate.attribute("m").value()), kToday);
            ages.push_back(reg ? demo::AgeValue(*reg) : 1000);
          }
          if (prices.size() == before) break;
        }
        const std::string what =
            std::string(word) + " " + p.attribute("m").value() + " budget " + std::to_string(budget);
        ASSERT_EQ(prices.size(), static_cast<size_t>(p.attribute("n").as_int())) << what;
        EXPECT_DOUBLE_EQ(*std::min_element(prices.begin(), prices.end()), p.attribute("l").as_double()) << what;
        EXPECT_DOUBLE_EQ(*std::max_element(prices.begin(), prices.end()), p.attribute("h").as_double()) << what;
        // Dated as its oldest plate: offered whenever any of its plates fits.
        EXPECT_EQ(*std::min_element(ages.begin(), ages.end()), p.attribute("a").as_int()) << what;
      }
    }
  }
  EXPECT_GT(groups, 10);
}

TEST_F(DemoServiceTest, LatencyHoldsRepliesBack) {
  demo::ServiceOptions options;
  options.latencyMs = 5000;
  Start(options);
  // Held back longer than the client waits: the client sees a time-out.
  try {
    HttpClient(endpoints::Timeouts{2000, 400})
        .postForm(base + QStringLiteral("rmsearch_beta.php"), Search(QStringLiteral("ROSE"), 2, 3000));
    ADD_FAILURE() << "answered at once despite the latency";
  } catch (const ServiceError& e) {
    EXPECT_EQ(e.kind(), FailureKind::Timeout);
  }
}

TEST_F(DemoServiceTest, OlderVehiclesSeeTheRangesThatHoldPlatesForThem) {
  // The vehicle-age list's rows, oldest first; a search sends the chosen row less one.
  const QByteArray ages = HttpClient({5000, 5000}).get(base + QStringLiteral("age_data.php")).body;
  pugi::xml_document list;
  ASSERT_TRUE(list.load_buffer(ages.constData(), static_cast<size_t>(ages.size())));
  int row = 0, sixtyNine = -1;
  for (const pugi::xml_node age : list.document_element().children("age")) {
    if (QString::fromUtf8(age.attribute("label").value()).startsWith(QStringLiteral("1969-70"))) sixtyNine = row;
    ++row;
  }
  ASSERT_GT(sixtyNine, 0);
  // DAV 3_ holds dateless DAV 30 to DAV 39, which fit any vehicle, and suffix
  // plates up to 1983, newer than this car: the range is offered, and so is
  // DAV 3__. Its pages list every plate of the range.
  const QByteArray reply = Post("rmsearch_beta.php", Search(QStringLiteral("DAVE"), 20, 999999, sixtyNine - 1)).body;
  EXPECT_TRUE(reply.contains("c=\"DAV 3_\"")) << reply.toStdString();
  EXPECT_TRUE(reply.contains("c=\"DAV 3__\""));
  const QByteArray page = Post("getrange.php", {{QStringLiteral("range"), QStringLiteral("DAV 3_")},
                                                {QStringLiteral("chars"), QStringLiteral("DAV 3_")},
                                                {QStringLiteral("score"), QStringLiteral("20")},
                                                {QStringLiteral("cost"), QStringLiteral("999999")},
                                                {QStringLiteral("page"), QStringLiteral("0")},
                                                {QStringLiteral("emode"), QStringLiteral("d")}})
                              .body;
  EXPECT_TRUE(page.contains("m=\"DAV 30\""));
}

TEST_F(DemoServiceTest, ARestartKeepsThePortWhenItIsFree) {
  // The fixture's service holds a port; another service preferring it takes another.
  const int taken = port();
  QTemporaryDir otherData;
  auto startPreferring = [&](int preferred) {
    demo::ServiceOptions options;
    options.dataDir = otherData.path();
    options.quiet = true;
    auto other = std::make_unique<demo::DemoService>(options);
    other->startPreferring(preferred);
    return other;
  };
  std::unique_ptr<demo::DemoService> other = startPreferring(taken);
  const int elsewhere = QUrl(other->baseUrl()).port();
  EXPECT_NE(elsewhere, taken);
  for (const QString& url : {base, other->baseUrl()}) EXPECT_EQ(HttpClient({5000, 5000}).head(url).status, 200);

  // Restarted twice, it keeps its port while nobody else has it: the links it
  // gave still open. The port is one the system never hands out by itself (as
  // the built-in demo's is), so no other test can be given it in between.
  other.reset();
  int preferred = 0;
  for (int candidate = 20000; candidate < 28000 && !preferred; candidate += 97) {
    other = startPreferring(candidate);
    if (QUrl(other->baseUrl()).port() == candidate) preferred = candidate;
  }
  ASSERT_NE(preferred, 0) << "no free port below the system's own range";
  const QString link = QStringLiteral("%1plate/DAV30?source=d").arg(other->baseUrl());
  for (int restart = 0; restart < 2; ++restart) {
    other.reset();
    other = startPreferring(preferred);
    EXPECT_EQ(QUrl(other->baseUrl()).port(), preferred) << restart;
    EXPECT_EQ(HttpClient({5000, 5000}).get(link).status, 200) << restart;
  }
}
