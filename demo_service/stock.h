#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include "demo_service/registrations.h"

// What the demo offers on a given day, and for how much. The stock moves with
// the demo's calendar and the same day always brings the same stock, so a
// buyer who looks again tomorrow finds plates sold, plates newly listed and
// prices cut, and a test or a demonstration can name the day it wants.
//
// Every plate goes round a cycle of kStockCycleDays days of its own, started at
// a point chosen from its registration: it is sold on the first kSoldDays days
// of the cycle and listed again on the day after. So on any day one plate in
// kStockCycleDays is sold, as many are newly listed, and kSoldDays in
// kStockCycleDays are not offered. The DVLA keeps its prices; of the plates
// offered on the marketplace and by traders, one in two has a seller who cuts
// the price by a twentieth every kCutEveryDays days it stays unsold, at most
// kMaxCuts times, and it is listed again at its full price.
namespace demo {

inline constexpr int kStockCycleDays = 20;
inline constexpr int kSoldDays = 2;
inline constexpr int kCutEveryDays = 4;
inline constexpr int kMaxCuts = 4;

// The demo's day number: days since 1 January 2000 (negative before it).
qint64 StockDay(const QDate& date);

// Where the plate stands in its cycle on the day, from 0 to kStockCycleDays - 1.
int CycleDay(const QString& plateText, qint64 day);

// Whether the plate is offered on the day, rather than sold.
bool OnOffer(const QString& plateText, qint64 day);

// Whether the plate's seller cuts its price while it stays unsold.
bool SellerCuts(const QString& plateText);

// The cuts its price has had by the day; 0 while it is sold.
int PriceCuts(const QString& plateText, qint64 day);

// What a plate is listed for before any cut, whichever word it was found for.
inline double ListedPrice(const Registration& r) {
  return PriceOf(r, 2, SourceOf(r.text));
}

// What a plate is offered for on the day: the same in search rows, range pages
// and lists. Each cut takes a twentieth off, rounded down in the seller's own
// way (marketplace prices end in .99, traders' in whole tens of pounds), so
// every cut is a lower price.
double AskingPrice(const Registration& r, qint64 day);

}  // namespace demo
