// The product's benchmarks, run offscreen with no display:
//   build/bench/tarnwick_bench [--benchmark_filter=…]
// scripts/bench runs them all, and bench/startup.sh measures whole processes.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "ui/theme.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ApplyDarkTheme(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
