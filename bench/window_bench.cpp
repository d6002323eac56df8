// The window's own costs:
//   a) start-up: a bare four-tab window and the product's window, each created,
//      shown and painted once, side by side, with their medians and ratio;
//   b) one layout pass at three window sizes, and a window resized through 300
//      sizes in a row (the slowest size is what a user would feel);
//   c) a long range: 20 pages of 100 plates appended to the range list, then
//      scrolled through.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "app/tform1.h"
#include "bench/bench_support.h"
#include "ranges/range_pages.h"
#include "ranges/range_view.h"
#include "search/criteria.h"
#include "search/search_page.h"
#include "ui/plate_list.h"

namespace {

std::unique_ptr<QWidget> BareWindow() {
  auto window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tabs = new QTabWidget;
  for (const char* name : {"Search", "Dictionary", "Valuation", "Trading"}) {
    tabs->addTab(new QLabel(QLatin1String(name)), QLatin1String(name));
  }
  layout->addWidget(tabs);
  window->resize(394, 566);
  return window;
}

// Created, shown, its first events handled and painted once.
template <typename Make>
double TimeFirstFrame(Make make) {
  QElapsedTimer timer;
  timer.start();
  auto window = make();
  window->show();
  QCoreApplication::processEvents();
  window->grab();
  const double ms = timer.nsecsElapsed() / 1e6;
  window.reset();
  Settle();
  return ms;
}

void BM_StartupSideBySide(benchmark::State& state) {
  std::vector<double> bare;
  std::vector<double> form;
  for (auto _ : state) {
    bare.push_back(TimeFirstFrame(BareWindow));
    form.push_back(TimeFirstFrame([] { return std::make_unique<TForm1>(BenchPlatform()); }));
    state.SetIterationTime((bare.back() + form.back()) / 1000);
  }
  state.counters["bare_ms"] = Median(bare);
  state.counters["tarnwick_ms"] = Median(form);
  state.counters["ratio"] = Median(form) / std::max(1e-9, Median(bare));
}
BENCHMARK(BM_StartupSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// Every page built, as after a user has visited each tab: the window builds a
// page the first time its tab is shown.
void BuildEveryPage(TForm1& form) {
  form.show();
  auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("mainTabWindow"));
  if (!tabs) qFatal("no tab strip");
  for (int i : {1, 2, 3, 0}) {
    tabs->setCurrentIndex(i);
    Settle();
  }
  if (!form.dictionaryPage() || !form.valuationPage() || !form.tradingPage()) qFatal("a page was not built");
}

void BM_LayoutPass(benchmark::State& state) {
  TForm1 form(BenchPlatform());
  BuildEveryPage(form);
  form.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  form.show();
  Settle();
  for (auto _ : state) form.ApplyAdaptiveLayout();
}
BENCHMARK(BM_LayoutPass)->Args({394, 566})->Args({800, 700})->Args({1400, 1000})->Unit(benchmark::kMicrosecond);

void BM_ResizeSweep(benchmark::State& state) {
  TForm1 form(BenchPlatform());
  BuildEveryPage(form);
  form.show();
  Settle();
  double slowest = 0;
  std::vector<double> each;
  for (auto _ : state) {
    for (int i = 0; i < 300; ++i) {
      QElapsedTimer timer;
      timer.start();
      form.resize(333 + (i * 7) % 1100, 480 + (i * 13) % 600);
      QCoreApplication::processEvents();
      form.repaint();
      each.push_back(timer.nsecsElapsed() / 1e6);
      slowest = std::max(slowest, each.back());
    }
  }
  state.counters["slowest_ms"] = slowest;
  state.counters["median_ms"] = Median(each);
}
BENCHMARK(BM_ResizeSweep)->Unit(benchmark::kMillisecond)->Iterations(1);

QByteArray RangePageOf(int page) {
  QByteArray doc = "<range><a/><b/>";
  const char* sources[] = {"d", "e", "t"};
  for (int i = 0; i < 100; ++i) {
    const int n = page * 100 + i;
    // Registrations as long as a real one may be: 2,000 of them, R0SE 000 to R9SE 199.
    doc += "<p m=\"R" + QByteArray::number(n % 10) + "SE " + QByteArray::number(n / 10).rightJustified(3, '0') +
           "\" h=\"" + QByteArray::number(250 + n) + ".50\" e=\"" + sources[n % 3] + "\" d=\"https://x/" +
           QByteArray::number(n) + "\"/>";
  }
  return doc + "</range>";
}

void BM_LongRange(benchmark::State& state) {
  std::vector<QByteArray> pages;
  for (int p = 0; p < 20; ++p) pages.push_back(RangePageOf(p));
  std::vector<double> append;
  std::vector<double> scroll;
  double kibPerRow = 0;
  for (auto _ : state) {
    TForm1 form(BenchPlatform());
    form.show();
    Settle();
    RangeView& range = *form.findChild<RangeView*>();
    PlateList* list = form.findChild<PlateList*>(QStringLiteral("rangeList"));
    PlateData group;
    group.mark = QStringLiteral("R_SE ___");
    group.plateText = QStringLiteral("R_SE ___");
    group.emode = QStringLiteral("d");
    group.groupSize = 2000;
    range.Seed(group, kBudgetUnlimited, 20);
    form.findChild<SearchPage*>()->Navigate(NavigationEvent::RangeOpened);
    Settle();
    const long before = ResidentKiB();
    for (int p = 0; p < 20; ++p) {
      RangeRequest sent;
      sent.page = p;
      sent.mark = group.mark;
      sent.chars = group.plateText;
      QElapsedTimer timer;
      timer.start();
      range.ShowRangePage(pages[static_cast<size_t>(p)], sent);
      form.repaint();
      append.push_back(timer.nsecsElapsed() / 1e6);
    }
    Settle();
    kibPerRow = static_cast<double>(ResidentKiB() - before) / std::max(1, list->count());
    for (double y = 0; y < list->contentHeight() - list->visibleHeight(); y += 120) {
      QElapsedTimer timer;
      timer.start();
      list->setViewportY(y);
      list->repaint();
      scroll.push_back(timer.nsecsElapsed() / 1e6);
    }
    state.counters["rows"] = list->count();
    // A page the parser refuses would make every figure here a figure for nothing.
    if (list->count() != 2000) state.SkipWithError("the range did not fill with 2,000 plates");
  }
  state.counters["append_page_median_ms"] = Median(append);
  state.counters["append_page_max_ms"] = *std::max_element(append.begin(), append.end());
  state.counters["scroll_step_median_ms"] = Median(scroll);
  state.counters["scroll_step_max_ms"] = scroll.empty() ? 0 : *std::max_element(scroll.begin(), scroll.end());
  state.counters["KiB_per_row"] = kibPerRow;
}
BENCHMARK(BM_LongRange)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
