// The demo service under a bounded load on 127.0.0.1: idle connections, an
// oversized body, a burst of searches at once, one trader listing past the cap
// from several clients, and a crowd of clients that trickle their requests.
// Deadlines here are waits ("answered at all"); the times a soak measures are
// recorded as test properties, never asserted.
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "demo_service/trader_store.h"
#include "tests/demo/demo_fixture.h"
#include "tests/demo/raw_socket.h"

namespace {

class DemoSoak : public DemoFixture {
 protected:
  // A verified trader's token, by way of the code the service mails.
  QString Trader(const QString& email) {
    Account(QStringLiteral("action=request_code&name=Trader&email=") + UrlEncode(email) + QStringLiteral("&phone="));
    QFile outbox(service->outboxPath());
    if (!outbox.open(QIODevice::ReadOnly)) return {};
    const QRegularExpression line(
        QStringLiteral("To: %1  Your Tarnwick verification code is (\\d{6})").arg(QRegularExpression::escape(email)));
    const QString reply =
        Account(QStringLiteral("action=verify_code&email=") + UrlEncode(email) + QStringLiteral("&code=") +
                line.match(QString::fromUtf8(outbox.readAll())).captured(1));
    return reply.startsWith(QStringLiteral("OK|")) ? reply.mid(3) : QString();
  }
  FormFields Listing(const QString& token, int n) {
    return {{QStringLiteral("token"), token},
            {QStringLiteral("plate"), QStringLiteral("ROS %1").arg(n)},
            {QStringLiteral("price"), QStringLiteral("2500")},
            {QStringLiteral("keyword"), QStringLiteral("ROSE")},
            {QStringLiteral("url"), QString()}};
  }
};

// The status of one exchange, or the error text when there was none.
std::string StatusOf(const std::function<HttpResponse()>& exchange) {
  try {
    return std::to_string(exchange().status);
  } catch (const ServiceError& e) {
    return e.message().toStdString();
  }
}

// `count` connections from one loopback address, each sending the start of a
// request and then one more byte of a header line every second, never finishing
// it. A connection the service closes is opened again at once, so the crowd
// stays the same size for as long as it runs.
class SlowCrowd {
 public:
  SlowCrowd(int port, int count, in_addr_t from) : port_(port), from_(from) {
    for (int i = 0; i < count; ++i) sockets_.push_back(open());
    thread_ = std::thread([this] { trickle(); });
  }
  ~SlowCrowd() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  SlowCrowd(const SlowCrowd&) = delete;
  SlowCrowd& operator=(const SlowCrowd&) = delete;

  // How many connections are open now, and how many the service has closed so far.
  int openNow() const { return openNow_; }
  int closed() const { return closed_; }

 private:
  std::unique_ptr<RawSocket> open() {
    auto socket = std::make_unique<RawSocket>(port_, from_);
    if (socket->connected()) socket->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    return socket;
  }

  void trickle() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
      int open = 0;
      for (std::unique_ptr<RawSocket>& s : sockets_) {
        if (!s->connected() || s->closedNow() || !s->send("a")) {
          ++closed_;
          s = this->open();
        }
        open += s->connected();
      }
      openNow_ = open;
    }
  }

  const int port_;
  const in_addr_t from_;
  std::vector<std::unique_ptr<RawSocket>> sockets_;
  std::atomic<int> openNow_{0};
  std::atomic<int> closed_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

// The median and the largest of some times in milliseconds.
std::pair<double, double> MedianAndMax(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

TEST_F(DemoSoak, TricklingClientsStarveNoOne) {
  // 200 connections from 127.0.0.2 each send a byte a second, as a slow or
  // hostile client would; meanwhile a client on 127.0.0.1 probes the service
  // and searches, 20 times each, half a second apart: long enough for the
  // service to close the whole crowd once and see it come straight back.
  constexpr int kSlow = 200;
  constexpr int kRounds = 20;
  SlowCrowd crowd(port(), kSlow, INADDR_LOOPBACK + 1);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // every slow request is under way
  std::vector<double> probes, searches;
  std::vector<std::string> probeStatus, searchStatus;
  // Every probe and search is answered. How fast is recorded, not judged here
  // (a busy machine may hold any one of them back): the figures go into the
  // test's properties, and the gate that keeps slow clients off the workers has
  // tests of its own (DemoRequestGate). The bounds only keep a starved service
  // from hanging the test.
  HttpClient prober({20000, 20000});
  HttpClient searcher({20000, 20000});
  auto timed = [](std::vector<double>& times, std::vector<std::string>& statuses,
                  const std::function<HttpResponse()>& exchange) {
    const auto start = std::chrono::steady_clock::now();
    statuses.push_back(StatusOf(exchange));
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  };
  for (int i = 0; i < kRounds; ++i) {
    timed(probes, probeStatus, [&] { return prober.head(base); });
    timed(searches, searchStatus, [&] {
      return searcher.postForm(base + QStringLiteral("rmsearch_beta.php"),
                               SearchFields(QStringLiteral("DAVE"), 2, 3000));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  const int slowOpen = crowd.openNow();
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(probeStatus[i], "200") << "probe " << i;
    EXPECT_EQ(searchStatus[i], "200") << "search " << i;
  }
  const auto [probeMedian, probeMax] = MedianAndMax(probes);
  const auto [searchMedian, searchMax] = MedianAndMax(searches);
  const auto within = [](const std::vector<double>& ms) {
    return static_cast<int>(std::count_if(ms.begin(), ms.end(), [](double t) { return t <= 1000; }));
  };
  RecordProperty("slow_connections_open", slowOpen);
  RecordProperty("slow_connections_closed_by_service", crowd.closed());
  RecordProperty("probe_median_ms", static_cast<int>(probeMedian));
  RecordProperty("probe_max_ms", static_cast<int>(probeMax));
  RecordProperty("probes_within_1s", within(probes));
  RecordProperty("search_median_ms", static_cast<int>(searchMedian));
  RecordProperty("search_max_ms", static_cast<int>(searchMax));
  RecordProperty("searches_within_1s", within(searches));
  std::printf(
      "%d slow connections open (%d closed by the service): probes median %.1f ms, max %.1f ms, %d/%d within "
      "1 s; searches median %.1f ms, max %.1f ms, %d/%d within 1 s\n",
      slowOpen, crowd.closed(), probeMedian, probeMax, within(probes), kRounds, searchMedian, searchMax,
      within(searches), kRounds);
}

TEST_F(DemoSoak, IdleConnectionsABigBodyAndABurstOfSearches) {
  // 64 connections that never send a byte still leave room for a normal request.
  std::vector<std::unique_ptr<RawSocket>> idle;
  for (int i = 0; i < 64; ++i) {
    idle.push_back(std::make_unique<RawSocket>(port()));
    ASSERT_TRUE(idle.back()->connected()) << i;
  }
  HttpClient prompt({2000, 4000});
  EXPECT_EQ(StatusOf([&] { return prompt.get(base + QStringLiteral("age_data.php")); }), "200");
  EXPECT_EQ(StatusOf([&] {
              return prompt.postForm(base + QStringLiteral("rmsearch_beta.php"),
                                     SearchFields(QStringLiteral("ROSE"), 2, 3000));
            }),
            "200");

  // A 1 MB body is refused without being kept.
  HttpClient upload({5000, 30000});
  EXPECT_EQ(StatusOf([&] {
              return upload.postRaw(base + QStringLiteral("value_v2.php"), QByteArray(1024 * 1024, 'x'),
                                    QStringLiteral("application/octet-stream"));
            }),
            "413");

  // 100 searches at once, all answered.
  const char* words[] = {"ROSE", "KIM", "DAVE", "SMITH", "JAMES", "BOSS", "EMMA", "MIKE", "LUCY", "TOM"};
  std::vector<std::string> statuses(100);
  std::vector<std::thread> searches;
  for (int i = 0; i < 100; ++i) {
    searches.emplace_back([&, i] {
      HttpClient client({10000, 60000});
      statuses[i] = StatusOf([&] {
        return client.postForm(base + QStringLiteral("rmsearch_beta.php"),
                               SearchFields(QLatin1String(words[i % 10]), i % 2 ? 20 : 2, 999999));
      });
    });
  }
  for (std::thread& t : searches) t.join();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(statuses[i], "200") << "search " << i;
}

TEST_F(DemoSoak, OneTradersStockStopsAtTheCap) {
  // Every search and every dictionary list goes through all live listings: a
  // trader who could list without end would slow every client. Here one trader
  // lists plate after plate from eight clients at once, each plate reading as
  // ROSE, well past the cap.
  const QString token = Trader(QStringLiteral("stock@example.com"));
  ASSERT_FALSE(token.isEmpty());
  constexpr int kCap = demo::TraderStore::kMaxListings;
  constexpr int kOffered = kCap + 20;
  std::vector<QString> replies(kOffered);
  std::atomic<int> next{0};
  std::vector<std::thread> sellers;
  for (int t = 0; t < 8; ++t) {
    sellers.emplace_back([&] {
      HttpClient client({10000, 60000});
      for (int i = next++; i < kOffered; i = next++) {
        try {
          replies[i] =
              BytesToText(client.postForm(base + QStringLiteral("trader_submit.php"), Listing(token, i + 1)).body);
        } catch (const ServiceError& e) {
          replies[i] = e.message();
        }
      }
    });
  }
  for (std::thread& t : sellers) t.join();
  int listed = 0;
  for (const QString& reply : replies) {
    if (reply.startsWith(QStringLiteral("OK|"))) {
      ++listed;
    } else {
      EXPECT_EQ(reply, QStringLiteral("ERROR|You already have 500 plates listed, the most a trader may list. Delete "
                                      "one to list another."));
    }
  }
  EXPECT_EQ(listed, kCap);
  const QString stock = PostText(
      "trader_manage.php", {{QStringLiteral("action"), QStringLiteral("list")}, {QStringLiteral("token"), token}});
  EXPECT_EQ(stock.count(QStringLiteral("<plate ")), kCap);

  // Searches and the list that holds ROSE are all answered, with the trader's plates.
  std::vector<std::string> statuses(20);
  std::vector<int> traderRows(20);
  std::vector<std::thread> searches;
  for (int i = 0; i < 20; ++i) {
    searches.emplace_back([&, i] {
      HttpClient client({10000, 60000});
      try {
        const HttpResponse reply = client.postForm(base + QStringLiteral("rmsearch_beta.php"),
                                                   SearchFields(QStringLiteral("ROSE"), 20, 999999));
        statuses[i] = std::to_string(reply.status);
        traderRows[i] = static_cast<int>(reply.body.count("e=\"t\""));
      } catch (const ServiceError& e) {
        statuses[i] = e.message().toStdString();
      }
    });
  }
  for (std::thread& t : searches) t.join();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(statuses[i], "200") << "search " << i;
    EXPECT_GT(traderRows[i], 0) << "search " << i;
  }
  const HttpResponse list = Post("getcatlist.php", {{QStringLiteral("cat"), QStringLiteral("Names")},
                                                    {QStringLiteral("subnum"), QStringLiteral("2")},
                                                    {QStringLiteral("sublabel"), QStringLiteral("Girls' names")}});
  EXPECT_EQ(list.status, 200);
  EXPECT_TRUE(list.body.contains("label=\"ROSE\""));

  // The cap is one trader's: another still lists.
  const QString other = Trader(QStringLiteral("other@example.com"));
  EXPECT_EQ(PostText("trader_submit.php", Listing(other, 1)), QStringLiteral("OK|ROS 1 is now listed for sale."));
}
