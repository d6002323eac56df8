// A plate's details: its two plates drawn from the lettering's cached outlines,
// and those outlines built for a registration (the first time a plate's
// characters are met, and then from the characters already built).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "details/fair_price_band.h"
#include "details/plate_drawing.h"
#include "details/plate_lettering.h"

namespace {

const QString kMarks[] = {QStringLiteral("K1 MAA"), QStringLiteral("RO62 SEE"), QStringLiteral("808 A"),
                          QStringLiteral("1 IA")};

// Both plates of the details at phone size, repainted as a window repaints them.
void BM_DrawDetailsPlates(benchmark::State& state) {
  PlateDrawing front(PlateDrawing::Side::Front);
  PlateDrawing rear(PlateDrawing::Side::Rear);
  for (PlateDrawing* plate : {&front, &rear}) {
    plate->resize(270, 58);
    plate->setRegistration(QStringLiteral("RO62 SEE"));
  }
  QImage target(270, 58, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (PlateDrawing* plate : {&front, &rear}) {
      plate->render(&target);
    }
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_DrawDetailsPlates)->Unit(benchmark::kMicrosecond);

// The outlines of one registration laid out on the plate, from characters
// already built once.
void BM_LayOutRegistration(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlateLettering(kMarks[i++ % std::size(kMarks)]));
  }
}
BENCHMARK(BM_LayOutRegistration)->Unit(benchmark::kMicrosecond);

// A character's outline built from its skeleton: what the first details of a
// run pay once for each character its registration holds.
void BM_BuildCharacterOutline(benchmark::State& state) {
  const QString all = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  qsizetype i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildGlyphOutline(all.at(i++ % all.size())));
  }
}
BENCHMARK(BM_BuildCharacterOutline)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The price-against-valuation picture under a plate's cost, repainted.
void BM_PaintFairPriceBand(benchmark::State& state) {
  FairPriceBand band;
  band.resize(340, 34);
  band.setFairPrice(CompareWithValuation(2414, false, {1900, 2230, 2700}, QStringLiteral("ROSE"),
                                         QLocale(QLocale::English, QLocale::UnitedKingdom)));
  QImage target(340, 34, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    band.render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
}
BENCHMARK(BM_PaintFairPriceBand)->Unit(benchmark::kMicrosecond);

}  // namespace
