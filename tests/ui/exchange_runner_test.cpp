#include "ui/exchange_runner.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QWidget>
#include <memory>

#include "service/connectivity.h"
#include "service/http_client.h"
#include "tests/support/fake_service.h"
#include "tests/support/overlay_host.h"
#include "tests/support/silent_service.h"
#include "tests/support/test_platform.h"
#include "ui/page_host.h"
#include "ui/wait_overlay.h"

namespace {

// The test platform, made before the host that uses it.
struct Recorder {
  TestPlatform test;
};

// The overlay host, shown, with the test platform's record of what was said.
class TestHost : public Recorder, public OverlayHost {
 public:
  explicit TestHost(const QString& baseUrl)
      : OverlayHost(test.make(baseUrl, 0.05)) {  // the probe's 3.5 s become 175 ms
    window().show();
    SetNetworkForbiddenOnUiThread(true);
  }
  ~TestHost() override { SetNetworkForbiddenOnUiThread(false); }
};

Exchange Script(const char* script, const QString& caption = {}) {
  Exchange e;
  e.script = QLatin1String(script);
  e.caption = caption;
  e.timeouts = {40000, 40000};  // 2 s once the test platform has scaled them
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
    s.cancelled = [note] { note("cancelled"); };
    return s;
  }
  bool done() const {
    return !steps.empty() && (steps.back() == "reply" || steps.back() == "failure" || steps.back() == "offline" ||
                              steps.back() == "cancelled");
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
  QObject context;
  Seen unwanted;
  bool stillWanted = true;
  ExchangeSteps steps = unwanted.record();
  steps.wanted = [&stillWanted] { return stillWanted; };
  RunExchange(host, &context, Script("slow.php", QStringLiteral("Submitting...")), std::move(steps));
  ASSERT_TRUE(WaitFor([&] { return fake.count("slow.php") == 1 && unwanted.steps.size() == 1; }));
  stillWanted = false;  // e.g. the trader signed out meanwhile
  Pump(800);
  EXPECT_EQ(unwanted.steps, std::vector<std::string>{"sending"});
  // The overlay the exchange showed is taken down all the same.
  EXPECT_FALSE(host.waitOverlay().isShown());
  EXPECT_EQ(host.exchanges().inFlight(), 0);
}

// A page that goes away while its exchange waits takes the exchange with it:
// the transfer stops, no step runs, and its share of the overlay is given back.
TEST(RunExchange, AContextThatGoesAwayStopsItsExchangeAndLeavesNoOverlay) {
  SilentService silent;
  TestHost host(silent.baseUrl());
  Seen gone;
  auto context = std::make_unique<QObject>();
  RunExchange(host, context.get(), Script("list.php", QStringLiteral("Loading...")), gone.record());
  ASSERT_TRUE(WaitFor([&] { return silent.held().size() == 1 && gone.steps.size() == 1; }));
  ASSERT_TRUE(host.waitOverlay().isShown());
  context.reset();
  EXPECT_FALSE(host.waitOverlay().isShown());
  EXPECT_EQ(host.exchanges().inFlight(), 0);
  // The client hangs up on the service, long before any time-out.
  EXPECT_TRUE(WaitFor([&] { return silent.abandoned() == 1; }, 2000));
  Pump(100);
  EXPECT_EQ(gone.steps, std::vector<std::string>{"sending"});
  EXPECT_TRUE(host.test.messages.isEmpty());
}

// Cancel (or Esc) on the overlay stops a read at once; nothing of it is applied
// and the overlay, its caption and the keyboard focus are as they were.
TEST(RunExchange, CancelOrEscStopsAReadAndPutsTheOverlayBack) {
  enum class How { CancelButton, Esc };
  for (How how : {How::CancelButton, How::Esc}) {
    SCOPED_TRACE(how == How::Esc ? "Esc" : "Cancel");
    SilentService silent;
    TestHost host(silent.baseUrl());
    host.waitOverlay().setCaption(QStringLiteral("Before"));
    QObject context;
    Seen seen;
    Exchange read = Script("list.php", QStringLiteral("Loading..."));
    read.cancellable = true;
    RunExchange(host, &context, read, seen.record());
    ASSERT_TRUE(WaitFor([&] { return silent.held().size() == 1 && seen.steps.size() == 1; }));
    ASSERT_TRUE(host.waitOverlay().isCancellable());
    QWidget* panel = host.window().findChild<QWidget*>(QStringLiteral("waitBox"));
    QWidget* cancel = host.window().findChild<QWidget*>(QStringLiteral("WaitCancelCard"));
    ASSERT_TRUE(cancel && cancel->isVisible());
    if (how == How::Esc) {
      QTest::keyClick(panel, Qt::Key_Escape);
    } else {
      QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    }
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"sending", "cancelled"}));
    EXPECT_FALSE(host.waitOverlay().isShown());
    EXPECT_EQ(host.waitOverlay().caption(), QStringLiteral("Before"));
    EXPECT_TRUE(WaitFor([&] { return silent.abandoned() == 1; }, 2000));
    Pump(100);
    EXPECT_EQ(seen.steps.size(), 2u);
    EXPECT_EQ(host.exchanges().inFlight(), 0);
  }
}

// A write the service may already have carried out offers no Cancel, and Esc
// does not stop it.
TEST(RunExchange, AWriteCannotBeCancelled) {
  FakeService fake;
  fake.script("submit.php", {200, "OK|1", 400});
  TestHost host(fake.baseUrl());
  QObject context;
  Seen seen;
  RunExchange(host, &context, Script("submit.php", QStringLiteral("Submitting...")), seen.record());
  ASSERT_TRUE(host.waitOverlay().isShown());
  EXPECT_FALSE(host.waitOverlay().isCancellable());
  EXPECT_FALSE(host.window().findChild<QWidget*>(QStringLiteral("WaitCancelCard"))->isVisible());
  QTest::keyClick(host.window().findChild<QWidget*>(QStringLiteral("waitBox")), Qt::Key_Escape);
  EXPECT_TRUE(host.waitOverlay().isShown());
  ASSERT_TRUE(WaitFor([&] { return seen.done(); }));
  EXPECT_EQ(seen.steps, (std::vector<std::string>{"sending", "reply"}));
}

// Two exchanges that overlap keep the overlay up until both have ended; a read
// next to a write cannot be cancelled while the write runs.
TEST(RunExchange, OverlappingExchangesShareTheOverlay) {
  FakeService fake;
  fake.script("quick.php", {200, "1", 100});
  fake.script("slow.php", {200, "2", 700});
  TestHost host(fake.baseUrl());
  QObject context;
  Seen quick;
  Seen slow;
  Exchange read = Script("quick.php", QStringLiteral("Loading..."));
  read.cancellable = true;
  RunExchange(host, &context, read, quick.record());
  EXPECT_TRUE(host.waitOverlay().isCancellable());
  RunExchange(host, &context, Script("slow.php", QStringLiteral("Submitting...")), slow.record());
  EXPECT_FALSE(host.waitOverlay().isCancellable());
  EXPECT_EQ(host.waitOverlay().shares(), 2);
  ASSERT_TRUE(WaitFor([&] { return quick.done(); }));
  EXPECT_TRUE(host.waitOverlay().isShown());
  ASSERT_TRUE(WaitFor([&] { return slow.done(); }));
  EXPECT_FALSE(host.waitOverlay().isShown());
  EXPECT_EQ(quick.steps, (std::vector<std::string>{"sending", "reply"}));
  EXPECT_EQ(slow.steps, (std::vector<std::string>{"sending", "reply"}));
}

// The runner has its own threads: the application's shared pool is left as Qt set it.
TEST(RunExchange, TheSharedThreadPoolIsLeftAlone) {
  const int before = QThreadPool::globalInstance()->maxThreadCount();
  FakeService fake;
  fake.script("ok.php", {200, "fine"});
  TestHost host(fake.baseUrl());
  QObject context;
  Seen seen;
  RunExchange(host, &context, Script("ok.php"), seen.record());
  ASSERT_TRUE(WaitFor([&] { return seen.done(); }));
  EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), before);
  EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
}
