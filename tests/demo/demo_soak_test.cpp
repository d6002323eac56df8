// The demo service under a bounded load on 127.0.0.1: idle connections, an
// oversized body and a burst of searches at once. Deadlines here are waits
// ("answered at all"), never measurements.
#include <atomic>
#include <thread>
#include <vector>

#include "tests/demo/demo_fixture.h"
#include "tests/demo/raw_socket.h"

namespace {

class DemoSoak : public DemoFixture {};

// The status of one exchange, or the error text when there was none.
std::string StatusOf(const std::function<HttpResponse()>& exchange) {
  try {
    return std::to_string(exchange().status);
  } catch (const ServiceError& e) {
    return e.message().toStdString();
  }
}

}  // namespace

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
