#include "service/http_client.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>
#include <optional>

#include "service/connectivity.h"
#include "service/exchange.h"
#include "tests/support/fake_service.h"
#include "tests/support/refused_port.h"
#include "tests/support/test_platform.h"

TEST(HttpClient, PostsFormFieldsInOrderAsUtf8) {
  FakeService fake;
  fake.script("echo.php", {200, "done"});
  HttpClient client(endpoints::kSearchTimeouts);
  const HttpResponse r = client.postForm(
      fake.baseUrl() + QStringLiteral("echo.php"),
      {{QStringLiteral("word"), QStringLiteral("A b&£")}, {QStringLiteral("maxage"), QStringLiteral("-1")}});
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, QByteArray("done"));
  const auto reqs = fake.requests("echo.php");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(reqs[0].body, "word=A+b%26%C2%A3&maxage=-1");
  EXPECT_EQ(reqs[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
}

TEST(HttpClient, SendsOneExtraHeaderAndRawBodies) {
  FakeService fake;
  HttpClient client;
  client.setHeader(QStringLiteral("Accept-Encoding"), QStringLiteral("identity"));
  client.postRaw(fake.baseUrl() + QStringLiteral("raw.php"), "a=1&b=2", QStringLiteral("text/plain"));
  const auto reqs = fake.requests("raw.php");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].header("Accept-Encoding"), "identity");
  EXPECT_EQ(reqs[0].header("Content-Type"), "text/plain");
  EXPECT_EQ(reqs[0].body, "a=1&b=2");
}

TEST(HttpClient, TimeOutMessageSaysTimedOut) {
  FakeService fake;
  fake.script("slow.php", {200, "late", 3000});
  HttpClient client({500, 500});
  try {
    client.get(fake.baseUrl() + QStringLiteral("slow.php"));
    FAIL() << "expected a time-out";
  } catch (const HttpTimeoutError& e) {
    const QString lower = e.message().toLower();
    EXPECT_TRUE(lower.contains(QStringLiteral("timed out")) || lower.contains(QStringLiteral("timeout")))
        << e.message().toStdString();
  }
}

TEST(HttpClient, RefusedConnectionIsATransportError) {
  HttpClient client({1000, 1000});
  const RefusedPort refused;
  EXPECT_THROW(client.get(refused.url()), HttpTransportError);
}

// Each exchange judges its answer's status by its policy.
TEST(PerformExchange, StatusPolicies) {
  FakeService fake;
  const struct {
    int status;
    StatusPolicy policy;
    std::optional<FailureKind> fails;
    QString message;
  } cases[] = {
      {200, StatusPolicy::MustBeOk, std::nullopt, {}},
      {503, StatusPolicy::MustBeOk, FailureKind::HttpStatus, QStringLiteral("Server returned HTTP 503")},
      {429, StatusPolicy::MustBeOk, FailureKind::HttpStatus, QStringLiteral("Server returned HTTP 429")},
      {429, StatusPolicy::RateLimitedOrMustBeOk, FailureKind::RateLimited, QStringLiteral("Server returned HTTP 429")},
      {404, StatusPolicy::RateLimitedOrMustBeOk, FailureKind::HttpStatus, QStringLiteral("Server returned HTTP 404")},
      {500, StatusPolicy::Any, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    fake.script("s.php", {c.status, "body"});
    Exchange e;
    e.script = QStringLiteral("s.php");
    e.status = c.policy;
    try {
      EXPECT_EQ(PerformExchange(fake.baseUrl(), e, {2000, 2000}), QByteArray("body")) << c.status;
      EXPECT_FALSE(c.fails.has_value()) << c.status;
    } catch (const ServiceError& error) {
      ASSERT_TRUE(c.fails.has_value()) << c.status;
      EXPECT_EQ(error.kind(), *c.fails) << c.status;
      EXPECT_EQ(error.message(), c.message) << c.status;
    }
  }
}

TEST(IsServiceReachable, AnyAnswerCountsButSilenceOrRefusalDoesNot) {
  FakeService fake;
  for (int status : {200, 404, 405, 500}) {
    fake.script("", {status, "x"});
    EXPECT_TRUE(IsServiceReachable(fake.baseUrl())) << status;
  }
  // A HEAD answer announcing a body over the size limit is an answer too: it has no body.
  fake.script("", {200, QByteArray(kMaxReplyBytes + 1, 'x')});
  EXPECT_TRUE(IsServiceReachable(fake.baseUrl()));
  const RefusedPort refused;
  EXPECT_FALSE(IsServiceReachable(refused.url()));
  // An answer held back for 10 s comes too late for the 3.5 s probe.
  fake.script("", {200, "x", 10000});
  EXPECT_FALSE(IsServiceReachable(fake.baseUrl()));
  EXPECT_EQ(fake.requests("").back().method, "HEAD");
}

TEST(HttpClient, RepliesOverTheSizeLimitAreRefused) {
  FakeService fake;
  const QByteArray huge(kMaxReplyBytes + 1, 'x');
  for (bool chunked : {false, true}) {
    FakeService::Reply reply{200, huge};
    reply.chunked = chunked;
    fake.script("big", reply);
    try {
      HttpClient(endpoints::Timeouts{5000, 20000}).get(fake.baseUrl() + QStringLiteral("big"));
      ADD_FAILURE() << "accepted a reply over the limit, chunked " << chunked;
    } catch (const ServiceError& e) {
      EXPECT_EQ(e.kind(), FailureKind::TooLarge);
      EXPECT_EQ(e.message(), QStringLiteral("The server's reply was too large."));
    }
  }
  // Right at the limit is fine.
  fake.script("edge", {200, QByteArray(kMaxReplyBytes, 'y')});
  EXPECT_EQ(HttpClient(endpoints::Timeouts{5000, 20000}).get(fake.baseUrl() + QStringLiteral("edge")).body.size(),
            kMaxReplyBytes);
}
