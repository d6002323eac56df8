// How quickly a cancel stops a transfer: from Esc (the ticket's cancel, which is
// what Esc and the overlay's Cancel run) to the thread that carried the request
// being free again, against a loopback service that holds every request
// unanswered. The figures are recorded, not judged.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/overlay_host.h"
#include "tests/support/silent_service.h"
#include "ui/exchange_runner.h"

namespace {

void BM_EscToTransferEnd(benchmark::State& state) {
  SilentService silent;
  TPlatform platform = BenchPlatform();
  platform.baseUrl = silent.baseUrl();
  OverlayHost host(std::move(platform));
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
