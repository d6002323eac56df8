#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "valuation/valuation_reply.h"

// Is it a fair price? A plate's price set against its valuation for the word it
// was found for: where the price sits on the valuation's low-to-high band, and
// the sentence that says so.

// The valuation's three estimates, in pounds.
struct ValuationFigures {
  double low = 0;
  double typical = 0;  // the mid estimate
  double high = 0;
  bool operator==(const ValuationFigures&) const = default;
};

// The estimates of a reply as numbers ("2,230" is 2230); none when any is
// missing, not a number, zero or less, or out of order (low, mid, high).
std::optional<ValuationFigures> FiguresOf(const ValuationReply& reply);

// How far a price sits from the typical price, in whole percent (+8, -12).
int PercentFromTypical(double price, const ValuationFigures& figures);

// The price and the band on one scale from 0 (left) to 1 (right), with room
// around both, for the picture.
struct FairPriceScale {
  double low = 0;
  double typical = 0;
  double high = 0;
  double price = 0;
};

struct FairPrice {
  // "£2,414 is 8% above the typical price for ROSE (£2,230; £1,900–£2,700)",
  // "… is below the low estimate …", "… is above the high estimate …"; a
  // seller's price says "as listed" after the figure.
  QString sentence;
  FairPriceScale scale;
  enum class Where { Below, Inside, Above } where = Where::Inside;
};

// `price` is the cost to own as the details state it: a DVLA price as listed
// (VAT and the fee are in it), or a seller's price `asListed` (its terms are
// not known).
FairPrice CompareWithValuation(double price, bool asListed, const ValuationFigures& figures, const QString& word,
                               const QLocale& locale);

// The quiet line when there is nothing to compare with.
QString NoValuationLine();
