// How quickly a cancel stops a transfer: from Esc (the ticket's cancel, which is
// what Esc and the overlay's Cancel run) to the thread that carried the request
// being free again, against a loopback service that holds every request
// unanswered. The figures are recorded, not judged.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/silent_service.h"
#include "ui/exchange_runner.h"
#include "ui/page_host.h"
#include "ui/wait_overlay.h"

namespace {

// The overlay and the runner, and nothing else of the window.
class BenchHost : public PageHost {
 public:
  explicit BenchHost(const QString& baseUrl) : overlay_(&window_) {
    platform_ = BenchPlatform();
    platform_.baseUrl = baseUrl;
    window_.resize(394, 566);
  }
  const TPlatform& platform() const override { return platform_; }
  void showMessage(const QString&) override {}
  WaitOverlay& waitOverlay() override { return overlay_; }
  ExchangeRunner& exchanges() override { return runner_; }
  bool startupLoading() const override { return false; }
  void searchForWord(const QString&) override {}
  void ApplyAdaptiveLayout() override {}
  void showPlateDetails(const PlateData&, const QString&) override {}
  bool isShortlisted(const QString&) const override { return false; }

 private:
  TPlatform platform_;
  QWidget window_;
  WaitOverlay overlay_;
  ExchangeRunner runner_{*this};
};

void BM_EscToTransferEnd(benchmark::State& state) {
  SilentService silent;
  BenchHost host(silent.baseUrl());
  Exchange search;
  search.script = QStringLiteral("rmsearch_beta.php");
  search.caption = QStringLiteral("Searching registrations...");
  search.cancellable = true;
  search.timeouts = {10000, 60000};
  std::vector<double> ms;
  for (auto _ : state) {
    QObject context;
    const size_t before = silent.held().size();
    const ExchangeTicket ticket = RunExchange(host, &context, search, {});
    // Out and held by the service: what a user waits on before pressing Esc.
    while (silent.held().size() == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QElapsedTimer clock;
    clock.start();
    ticket.cancel();
    while (host.exchanges().busyThreads() > 0) {
    }
    const double took = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    state.SetIterationTime(took / 1000);
    ms.push_back(took);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = Median(ms);
  state.counters["p95_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}
BENCHMARK(BM_EscToTransferEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
