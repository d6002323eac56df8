#include "ui/exchange_runner.h"

#include <QApplication>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "service/connectivity.h"
#include "ui/page_host.h"
#include "ui/wait_overlay.h"

namespace {

constexpr int kMinExchangeThreads = 8;

// What the overlay looked like before an exchange showed it, to put back when
// the exchange ends before it began.
struct OverlayBefore {
  bool shownByUs = false;
  QString caption;
  QPointer<QWidget> focus;
};

void showOverlay(WaitOverlay& overlay, const Exchange& exchange) {
  overlay.show(exchange.caption);
  switch (exchange.placement) {
    case OverlayPlacement::Centred:
      overlay.placeCentred();
      break;
    case OverlayPlacement::Search:
      overlay.placeForSearch();
      break;
    case OverlayPlacement::Wide:
      overlay.placeWide();
      break;
  }
}

// Runs `step` on the UI thread after everything queued before it.
template <typename Step>
void queueToUi(Step step) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(step), Qt::QueuedConnection);
}

struct Run {
  PageHost* host;
  QPointer<QObject> context;
  ExchangeSteps steps;
  OverlayBefore overlay;
  bool resetCaptionAfter = true;

  // The window is still there and the step still concerns it.
  bool alive() const { return !context.isNull(); }
  bool wanted() const { return !steps.wanted || steps.wanted(); }

  void endOverlay() {
    if (!overlay.shownByUs) return;
    overlay.shownByUs = false;
    host->waitOverlay().hide(resetCaptionAfter);
  }
};

}  // namespace

void RunExchange(PageHost& host, QObject* context, const Exchange& exchange, ExchangeSteps steps) {
  auto run = std::make_shared<Run>();
  run->host = &host;
  run->context = context;
  run->steps = std::move(steps);
  run->resetCaptionAfter = exchange.resetCaptionAfter;
  if (!exchange.caption.isEmpty()) {
    WaitOverlay& overlay = host.waitOverlay();
    run->overlay = {true, overlay.caption(), QApplication::focusWidget()};
    showOverlay(overlay, exchange);
  }

  if (!exchange.probeFirst && run->steps.sending) run->steps.sending();

  const TPlatform& platform = host.platform();
  const QString baseUrl = platform.baseUrl;
  const endpoints::Timeouts probeTimeouts = platform.scaled(endpoints::kProbeTimeouts);
  const endpoints::Timeouts timeouts = platform.scaled(exchange.timeouts);
  QThreadPool* pool = QThreadPool::globalInstance();
  // Exchanges mostly wait on the network: a slow one must not hold back the next
  // on a machine with few cores.
  if (pool->maxThreadCount() < kMinExchangeThreads) pool->setMaxThreadCount(kMinExchangeThreads);
  pool->start([run, baseUrl, exchange, probeTimeouts, timeouts]() mutable {
    if (exchange.probeFirst && !IsServiceReachable(baseUrl, probeTimeouts)) {
      queueToUi([run = std::move(run)] {
        if (!run->alive()) return;
        if (run->overlay.shownByUs) {
          // As if the overlay had never been shown.
          run->overlay.shownByUs = false;
          WaitOverlay& overlay = run->host->waitOverlay();
          overlay.hide(false);
          overlay.restoreCaption(run->overlay.caption);
          if (run->overlay.focus) run->overlay.focus->setFocus(Qt::OtherFocusReason);
        }
        if (!run->wanted()) return;
        if (run->steps.unreachable) run->steps.unreachable();
        run->host->showMessage(NoConnectionMessage());
        if (run->steps.offline) run->steps.offline();
      });
      return;
    }
    if (exchange.probeFirst) {
      queueToUi([run] {
        if (run->alive() && run->wanted() && run->steps.sending) run->steps.sending();
      });
    }
    std::optional<QByteArray> body;
    ServiceFailure failure;
    try {
      body = PerformExchange(baseUrl, exchange, timeouts);
    } catch (const std::exception& e) {
      failure = FailureOf(e);
    } catch (...) {
      failure = {FailureKind::Transport, QStringLiteral("Unknown error"), QStringLiteral("UnknownError"), 0};
    }
    queueToUi([run = std::move(run), body = std::move(body), failure = std::move(failure)] {
      if (!run->alive()) return;
      run->endOverlay();
      if (!run->wanted()) return;
      if (body) {
        if (run->steps.reply) run->steps.reply(*body);
      } else if (run->steps.failure) {
        run->steps.failure(failure);
      }
    });
  });
}
