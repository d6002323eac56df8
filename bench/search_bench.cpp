// Speed of the hot paths of a search reply:
//   a) parsing and filtering a reply of 100 entries;
//   b) building and laying out 100 result rows in the result list, painted once;
//   c) a reply of the full 8 MiB a reply may be (about 100,000 entries), shown.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLocale>

#include "app/tform1.h"
#include "bench/bench_support.h"
#include "search/search_page.h"
#include "search/search_results.h"
#include "search/watches.h"
#include "service/http_client.h"
#include "ui/plate_list.h"
#include "ui/platform.h"

namespace {

QByteArray hundredEntries() {
  QByteArray doc = "<?xml version=\"1.0\"?>\n<results>\n<q w=\"ROSE\"/>\n<n c=\"100\"/>\n";
  const char* sources[] = {"d", "e", "t"};
  for (int i = 0; i < 100; ++i) {
    const bool group = i % 4 == 0;
    doc += "<p a=\"-1\" s=\"" + QByteArray::number(1 + i % 2) + "\" n=\"" + QByteArray::number(group ? 12 : 1) +
           "\" l=\"" + QByteArray::number(250 + i * 7) + ".50\" h=\"" + QByteArray::number(900 + i * 9) + "\" e=\"" +
           sources[i % 3] + "\" c=\"R0S " + QByteArray::number(i) + (group ? "__" : "") + "\" m=\"R0S " +
           QByteArray::number(i) + (group ? "__" : "") + "\" d=\"https://example.com/" + QByteArray::number(i) + "\"" +
           (i % 10 == 0 ? " v=\"1\"" : "") + "/>\n";
  }
  return doc + "</results>\n";
}

const SearchRequest kSent{QStringLiteral("ROSE"), 999999, 20, 0};

void BM_ParseAndFilter100(benchmark::State& state) {
  const QByteArray body = hundredEntries();
  const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
  for (auto _ : state) {
    SearchResultData data = ParseSearchResults(body, kSent, locale);
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_ParseAndFilter100)->Unit(benchmark::kMicrosecond);

// The window's Search page and its result list, as the benchmarks drive them.
SearchPage& PageOf(TForm1& form) {
  return *form.findChild<SearchPage*>();
}
PlateList& ResultsOf(TForm1& form) {
  return *form.findChild<PlateList*>(QStringLiteral("ListBox1"));
}

void BM_Build100Rows(benchmark::State& state) {
  TForm1 form(BenchPlatform());
  form.show();
  QCoreApplication::processEvents();
  const QByteArray body = hundredEntries();
  for (auto _ : state) {
    state.PauseTiming();
    ResultsOf(form).clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    PageOf(form).ShowSearchResults(body, kSent);
    form.repaint();  // lay out and paint the visible rows once
  }
  state.counters["rows"] = ResultsOf(form).count();
}
BENCHMARK(BM_Build100Rows)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// About 100,000 entries in the 8 MiB every reply is held to: the search reads
// the 100 it asked for. Run alone (--benchmark_filter=OversizedReply) for the
// peak memory to mean this reply.
void BM_OversizedReply(benchmark::State& state) {
  TForm1 form(BenchPlatform());
  form.show();
  QCoreApplication::processEvents();
  QByteArray body = "<?xml version=\"1.0\"?>\n<results>\n<q w=\"ROSE\"/>\n<n c=\"1\"/>\n";
  const QByteArray entry =
      "<p a=\"-1\" s=\"1\" n=\"1\" l=\"250.50\" h=\"900\" e=\"t\" c=\"R0S 1\" m=\"R0S 1\" d=\"x\"/>\n";
  while (body.size() + entry.size() + 11 < kMaxReplyBytes) body += entry;
  body += "</results>\n";
  const long before = PeakResidentKiB();
  for (auto _ : state) {
    PageOf(form).ShowSearchResults(body, kSent);
    form.repaint();
    state.PauseTiming();
    ResultsOf(form).clear();
    Settle();
    state.ResumeTiming();
  }
  state.counters["reply_MiB"] = static_cast<double>(body.size()) / (1024 * 1024);
  state.counters["peak_growth_MiB"] = static_cast<double>(PeakResidentKiB() - before) / 1024;
}
BENCHMARK(BM_OversizedReply)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// One round of the watched searches as it compares: 20 watches of 100 plates
// each, every reply with 10 plates new, 10 cheaper and 10 gone.
void BM_WatchRoundComparison(benchmark::State& state) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  const auto plates = [&](int first, double cut) {
    std::vector<PlateData> rows;
    for (int i = first; i < first + 100; ++i) {
      PlateData d;
      d.mark = QStringLiteral("A%1 BC").arg(i);
      d.plateText = QStringLiteral("A%1BC").arg(i);
      d.groupSize = 1;
      d.icon = SourceIcon::Dvla;
      d.lowText = FormatPounds(1000 + i - (i % 10 == 0 ? cut : 0), uk);
      rows.push_back(d);
    }
    return WatchedPlatesOf(rows, uk);
  };
  std::vector<Watch> watches(20);
  for (int w = 0; w < 20; ++w) {
    watches[w].search = {QStringLiteral("WORD%1").arg(w), 3000, 2, 0};
    watches[w].plates = plates(0, 0);
  }
  const std::vector<WatchedPlate> reply = plates(10, 50);  // 0–9 gone, 100–109 new, every tenth cheaper
  const QDateTime now = QDateTime::currentDateTime();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Watch> round = watches;
    state.ResumeTiming();
    for (Watch& w : round) benchmark::DoNotOptimize(CompareRound(w, reply, now));
  }
}
BENCHMARK(BM_WatchRoundComparison)->Unit(benchmark::kMicrosecond);

}  // namespace
