#include "ui/exchange_runner.h"

#include <QCoreApplication>
#include <optional>
#include <utility>

#include "service/connectivity.h"
#include "ui/page_host.h"
#include "ui/wait_overlay.h"

namespace {

// Exchanges mostly wait on the network: a slow one must not hold back the next
// on a machine with few cores.
constexpr int kExchangeThreads = 8;
// An idle thread of the pool ends after this long.
constexpr int kThreadExpiryMs = 30000;

}  // namespace

// One exchange as the UI thread sees it; only the UI thread touches it, except
// the cancel flag, which the transfer reads.
struct ExchangeRun {
  QPointer<QObject> context;
  ExchangeSteps steps;
  CancelHandle cancel = std::make_shared<CancelFlag>();
  int overlayShare = 0;
  WaitOverlay::Release releaseAfterReply = WaitOverlay::Release::ResetCaption;
  QMetaObject::Connection contextGone;
  bool ended = false;

  bool wanted() const { return !steps.wanted || steps.wanted(); }
};

void ExchangeTicket::cancel() const {
  const std::shared_ptr<ExchangeRun> run = run_.lock();
  if (runner_ && run) runner_->cancelRun(run, true);
}

bool ExchangeTicket::running() const {
  const std::shared_ptr<ExchangeRun> run = run_.lock();
  return runner_ && run && !run->ended;
}

ExchangeRunner::ExchangeRunner(PageHost& host, QObject* parent) : QObject(parent), host_(host) {
  pool_.setMaxThreadCount(kExchangeThreads);
  pool_.setExpiryTimeout(kThreadExpiryMs);
}

ExchangeRunner::~ExchangeRunner() {
  shutdown(-1);
}

void ExchangeRunner::shutdown(int waitMs) {
  // A copy: each cancel takes its run off the list.
  const auto runs = runs_;
  for (const auto& run : runs) cancelRun(run, false);
  pool_.waitForDone(waitMs);
}

ExchangeTicket ExchangeRunner::run(QObject* context, const Exchange& exchange, ExchangeSteps steps) {
  auto run = std::make_shared<ExchangeRun>();
  run->context = context;
  run->steps = std::move(steps);
  run->releaseAfterReply =
      exchange.resetCaptionAfter ? WaitOverlay::Release::ResetCaption : WaitOverlay::Release::KeepCaption;
  runs_.push_back(run);
  const std::weak_ptr<ExchangeRun> weak = run;
  if (!exchange.caption.isEmpty()) {
    std::function<void()> stop;
    if (exchange.cancellable) {
      stop = [this, weak] {
        if (const auto r = weak.lock()) cancelRun(r, true);
      };
    }
    run->overlayShare = host_.waitOverlay().acquire(exchange.caption, exchange.placement, std::move(stop));
  }
  // A context that goes away takes its exchanges with it, and their share of the overlay.
  if (context) {
    run->contextGone = connect(context, &QObject::destroyed, this, [this, weak] {
      if (const auto r = weak.lock()) cancelRun(r, false);
    });
  }
  if (!exchange.probeFirst && run->steps.sending) run->steps.sending();

  const TPlatform& platform = host_.platform();
  const QString baseUrl = platform.baseUrl;
  const endpoints::Timeouts probeTimeouts = platform.scaled(endpoints::kProbeTimeouts);
  const endpoints::Timeouts timeouts = platform.scaled(exchange.timeouts);
  const CancelHandle cancel = run->cancel;
  QPointer<ExchangeRunner> self(this);
  // Steps are queued to the runner: one that arrives after the runner has gone
  // is dropped with it.
  const auto toUi = [self](auto step) {
    if (self) QMetaObject::invokeMethod(self.data(), std::move(step), Qt::QueuedConnection);
  };
  pool_.start([this, weak, baseUrl, exchange, probeTimeouts, timeouts, cancel, toUi]() {
    if (exchange.probeFirst) {
      const bool reachable = IsServiceReachable(baseUrl, probeTimeouts, cancel);
      if (cancel->isCancelled()) return;
      if (!reachable) {
        toUi([this, weak, quiet = exchange.background] {
          const auto run = weak.lock();
          if (!run || run->ended) return;
          run->ended = true;
          std::erase(runs_, run);
          disconnect(run->contextGone);
          // As if the overlay had never been shown.
          if (run->overlayShare) host_.waitOverlay().release(run->overlayShare, WaitOverlay::Release::AsBefore);
          if (!run->context || !run->wanted()) return;
          if (run->steps.unreachable) run->steps.unreachable();
          if (!quiet) host_.showMessage(NoConnectionMessage());
          if (run->steps.offline) run->steps.offline();
        });
        return;
      }
      toUi([weak] {
        const auto run = weak.lock();
        if (run && !run->ended && run->context && run->wanted() && run->steps.sending) run->steps.sending();
      });
    }
    std::optional<QByteArray> body;
    ServiceFailure failure;
    try {
      body = PerformExchange(baseUrl, exchange, timeouts, cancel);
    } catch (const std::exception& e) {
      failure = FailureOf(e);
    } catch (...) {
      failure = {FailureKind::Transport, QStringLiteral("Unknown error"), QStringLiteral("UnknownError"), 0};
    }
    if (failure.kind == FailureKind::Cancelled) return;
    toUi([this, weak, body = std::move(body), failure = std::move(failure)] {
      const auto run = weak.lock();
      if (!run || run->ended) return;
      finish(run);
      if (!run->context || !run->wanted()) return;
      if (body) {
        if (run->steps.reply) run->steps.reply(*body);
      } else if (run->steps.failure) {
        run->steps.failure(failure);
      }
    });
  });
  return ExchangeTicket(this, weak);
}

void ExchangeRunner::finish(const std::shared_ptr<ExchangeRun>& run) {
  run->ended = true;
  std::erase(runs_, run);
  disconnect(run->contextGone);
  if (run->overlayShare) host_.waitOverlay().release(run->overlayShare, run->releaseAfterReply);
}

void ExchangeRunner::cancelRun(const std::shared_ptr<ExchangeRun>& run, bool runStep) {
  if (run->ended) return;
  run->ended = true;
  run->cancel->cancel();
  std::erase(runs_, run);
  disconnect(run->contextGone);
  if (run->overlayShare) host_.waitOverlay().release(run->overlayShare, WaitOverlay::Release::AsBefore);
  if (runStep && run->context && run->steps.cancelled) run->steps.cancelled();
}

ExchangeTicket RunExchange(PageHost& host, QObject* context, const Exchange& exchange, ExchangeSteps steps) {
  return host.exchanges().run(context, exchange, std::move(steps));
}
