#include "ui/exchange_runner.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QThread>
#include <QWidget>
#include <memory>

#include "service/connectivity.h"
#include "service/http_client.h"
#include "tests/support/fake_service.h"
#include "tests/support/test_platform.h"
#include "ui/page_host.h"
#include "ui/wait_overlay.h"

namespace {

// A window with the overlay and nothing else, hosting the exchanges.
class TestHost : public PageHost {
 public:
  explicit TestHost(const QString& baseUrl) : overlay_(&window_) {
    platform_ = test.make(baseUrl, 0.05);  // the probe's 3.5 s become 175 ms
    window_.resize(394, 566);
    window_.show();
    SetNetworkForbiddenOnUiThread(true);
  }
  ~TestHost() override { SetNetworkForbiddenOnUiThread(false); }

  const TPlatform& platform() const override { return platform_; }
  void showMessage(const QString& text) override { test.messages.append(text); }
  WaitOverlay& waitOverlay() override { return overlay_; }
  bool startupLoading() const override { return false; }
  void searchForWord(const QString&) override {}
  void ApplyAdaptiveLayout() override {}
  void showPlateDetails(const PlateData&, const QString&) override {}
  bool isShortlisted(const QString&) const override { return false; }

  TestPlatform test;

 private:
  TPlatform platform_;
  QWidget window_;
  WaitOverlay overlay_;
};

Exchange Script(const char* script, const QString& caption = {}) {
  Exchange e;
  e.script = QLatin1String(script);
  e.caption = caption;
  e.timeouts = {2000, 2000};
  return e;
}

// What became of one exchange, as its steps saw it.
struct Seen {
  std::vector<std::string> steps;
  int offUiThread = 0;
  QByteArray body;
  ServiceFailure failure;

  ExchangeSteps record() {
    ExchangeSteps s;
    const auto note = [this](const char* step) {
      steps.push_back(step);
      offUiThread += QThread::currentThread() != qApp->thread();
    };
    s.sending = [note] { note("sending"); };
    s.reply = [this, note](const QByteArray& b) {
      note("reply");
      body = b;
    };
    s.failure = [this, note](const ServiceFailure& f) {
      note("failure");
      failure = f;
    };
    s.offline = [note] { note("offline"); };
    return s;
  }
  bool done() const {
    return !steps.empty() && (steps.back() == "reply" || steps.back() == "failure" || steps.back() == "offline");
  }
};

}  // namespace

TEST(RunExchange, ProbesSendsAndHandsBackExactlyOneOutcomeOnTheUiThread) {
  FakeService fake;
  fake.script("ok.php", {200, "fine"});
  fake.script("bad.php", {500, "broken"});
  TestHost host(fake.baseUrl());
  QObject context;
  Seen ok;
  Seen bad;
  RunExchange(host, &context, Script("ok.php", QStringLiteral("Working...")), ok.record());
  EXPECT_TRUE(host.waitOverlay().isShown());
  EXPECT_EQ(host.waitOverlay().caption(), QStringLiteral("Working..."));
  RunExchange(host, &context, Script("bad.php"), bad.record());
  ASSERT_TRUE(WaitFor([&] { return ok.done() && bad.done(); }));
  Pump(50);

  EXPECT_EQ(ok.steps, (std::vector<std::string>{"sending", "reply"}));
  EXPECT_EQ(ok.body, QByteArray("fine"));
  EXPECT_EQ(bad.steps, (std::vector<std::string>{"sending", "failure"}));
  EXPECT_EQ(bad.failure.kind, FailureKind::HttpStatus);
  EXPECT_EQ(bad.failure.message, QStringLiteral("Server returned HTTP 500"));
  EXPECT_EQ(ok.offUiThread + bad.offUiThread, 0);
  // Each exchange probed first: a HEAD of the base URL before its request.
  EXPECT_EQ(fake.count(""), 2u);
  EXPECT_FALSE(host.waitOverlay().isShown());
  EXPECT_EQ(host.waitOverlay().caption(), LoadingCaption());
  EXPECT_TRUE(host.test.messages.isEmpty());
}

// Offline, nothing is sent and the window is as it was, but for the one message.
TEST(RunExchange, AFailedProbeSendsNothingAndLeavesTheOverlayAsItWas) {
  FakeService fake;
  fake.script("", {200, "", 3000});  // no answer within the probe's time
  TestHost host(fake.baseUrl());
  host.waitOverlay().setCaption(QStringLiteral("Searching registrations..."));
  QObject context;
  Seen seen;
  ExchangeSteps steps = seen.record();
  // A spinner stops before the message goes up, not behind it.
  qsizetype messagesWhenUnreachable = -1;
  steps.unreachable = [&] { messagesWhenUnreachable = host.test.messages.size(); };
  RunExchange(host, &context, Script("list.php", QStringLiteral("Loading...")), std::move(steps));
  ASSERT_TRUE(WaitFor([&] { return seen.done(); }));
  EXPECT_EQ(seen.steps, std::vector<std::string>{"offline"});
  EXPECT_EQ(messagesWhenUnreachable, 0);
  EXPECT_EQ(host.test.messages, QStringList{NoConnectionMessage()});
  EXPECT_FALSE(host.waitOverlay().isShown());
  EXPECT_EQ(host.waitOverlay().caption(), QStringLiteral("Searching registrations..."));
  EXPECT_EQ(fake.count("list.php"), 0u);
}

TEST(RunExchange, StepsForAGoneContextOrAnUnwantedReplyAreDropped) {
  FakeService fake;
  fake.script("slow.php", {200, "late", 300});
  TestHost host(fake.baseUrl());
  Seen gone;
  {
    QObject context;
    RunExchange(host, &context, Script("slow.php"), gone.record());
  }
  QObject context;
  Seen unwanted;
  bool stillWanted = true;
  ExchangeSteps steps = unwanted.record();
  steps.wanted = [&stillWanted] { return stillWanted; };
  RunExchange(host, &context, Script("slow.php", QStringLiteral("Submitting...")), std::move(steps));
  ASSERT_TRUE(WaitFor([&] { return fake.count("slow.php") == 2 && unwanted.steps.size() == 1; }));
  stillWanted = false;  // e.g. the trader signed out meanwhile
  Pump(800);
  EXPECT_TRUE(gone.steps.empty());
  EXPECT_EQ(unwanted.steps, std::vector<std::string>{"sending"});
  // The overlay the exchange showed is taken down all the same.
  EXPECT_FALSE(host.waitOverlay().isShown());
}
