#include "demo_service/stock.h"

#include <cmath>

namespace demo {

namespace {
// Seeds of their own, so that the cycle, the seller and the source are chosen
// independently of one another.
constexpr uint64_t kCycleSeed = 23;
constexpr uint64_t kCutterSeed = 29;

// A choice from the plate's text. FNV-1a's low bits follow the characters' own
// (its lowest bit is their parity), so the hash is mixed before it is reduced:
// otherwise plates that cut their prices would all start their cycles on days of
// one parity, and cut all on the same days. The mix is MurmurHash3's 64-bit
// finalizer.
uint64_t Choice(const QString& plateText, uint64_t seed) {
  uint64_t h = StableHash(plateText, seed);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}
}  // namespace

qint64 StockDay(const QDate& date) {
  return QDate(2000, 1, 1).daysTo(date);
}

int CycleDay(const QString& plateText, qint64 day) {
  const qint64 start = static_cast<qint64>(Choice(plateText, kCycleSeed) % kStockCycleDays);
  const qint64 at = (day + start) % kStockCycleDays;
  return static_cast<int>(at < 0 ? at + kStockCycleDays : at);
}

bool OnOffer(const QString& plateText, qint64 day) {
  return CycleDay(plateText, day) >= kSoldDays;
}

bool SellerCuts(const QString& plateText) {
  return SourceOf(plateText) != 'd' && Choice(plateText, kCutterSeed) % 2 == 0;
}

int PriceCuts(const QString& plateText, qint64 day) {
  if (!SellerCuts(plateText) || !OnOffer(plateText, day)) return 0;
  return std::min(kMaxCuts, (CycleDay(plateText, day) - kSoldDays) / kCutEveryDays);
}

double AskingPrice(const Registration& r, qint64 day) {
  double price = ListedPrice(r);
  const char source = SourceOf(r.text);
  for (int cut = PriceCuts(r.text, day); cut > 0; --cut) {
    price = source == 'e' ? std::floor(price * 0.95) + 0.99 : std::floor(price * 0.95 / 10) * 10;
  }
  return price;
}

}  // namespace demo
