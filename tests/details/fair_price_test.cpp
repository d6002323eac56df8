// A plate's price against its valuation: the sentence, where the marker sits,
// and the valuation figures as a reply gives them.
#include "details/fair_price.h"

#include <gtest/gtest.h>

#include "details/shortlist.h"

namespace {
const QLocale kUk(QLocale::English, QLocale::UnitedKingdom);
const ValuationFigures kRose{1900, 2230, 2700};
}  // namespace

TEST(FairPrice, WhereAPriceSitsOnTheBandAndWhatIsSaid) {
  const struct {
    double price;
    bool asListed;
    const char* sentence;
    FairPrice::Where where;
  } cases[] = {
      {2414, false, "£2,414 is 8% above the typical price for ROSE (£2,230; £1,900–£2,700)", FairPrice::Where::Inside},
      {2000, false, "£2,000 is 10% below the typical price for ROSE (£2,230; £1,900–£2,700)", FairPrice::Where::Inside},
      {2230, false, "£2,230 is the typical price for ROSE (£2,230; £1,900–£2,700)", FairPrice::Where::Inside},
      // The band's edges are inside it.
      {1900, false, "£1,900 is 15% below the typical price for ROSE (£2,230; £1,900–£2,700)", FairPrice::Where::Inside},
      {2700, false, "£2,700 is 21% above the typical price for ROSE (£2,230; £1,900–£2,700)", FairPrice::Where::Inside},
      {1850, false, "£1,850 is below the low estimate for ROSE (£2,230; £1,900–£2,700)", FairPrice::Where::Below},
      {9000, false, "£9,000 is above the high estimate for ROSE (£2,230; £1,900–£2,700)", FairPrice::Where::Above},
      // A seller's price, its terms unknown, is compared as listed and says so.
      {2414, true, "£2,414 as listed is 8% above the typical price for ROSE (£2,230; £1,900–£2,700)",
       FairPrice::Where::Inside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    const FairPrice fair = CompareWithValuation(c.price, c.asListed, kRose, QStringLiteral("ROSE"), kUk);
    EXPECT_EQ(fair.sentence, QString::fromUtf8(c.sentence));
    EXPECT_EQ(fair.where, c.where);
    // On the picture: the band in order, the marker where the price is.
    const FairPriceScale& s = fair.scale;
    EXPECT_LT(s.low, s.typical);
    EXPECT_LT(s.typical, s.high);
    EXPECT_GE(s.low, 0);
    EXPECT_LE(s.high, 1);
    if (c.where == FairPrice::Where::Inside) {
      EXPECT_GE(s.price, s.low);
      EXPECT_LE(s.price, s.high);
      EXPECT_EQ(s.price < s.typical, c.price < kRose.typical);
    } else {
      EXPECT_EQ(s.price < s.low, c.where == FairPrice::Where::Below);
      EXPECT_EQ(s.price > s.high, c.where == FairPrice::Where::Above);
    }
  }
  // The price at the typical price sits on its tick.
  const FairPrice typical = CompareWithValuation(2230, false, kRose, QStringLiteral("ROSE"), kUk);
  EXPECT_DOUBLE_EQ(typical.scale.price, typical.scale.typical);
}

TEST(FairPrice, OnlyThreeUsableEstimatesMakeAValuation) {
  const auto reply = [](const char* low, const char* mid, const char* high) {
    ValuationReply r;
    if (low) r.estimateLow = QString::fromLatin1(low);
    if (mid) r.estimateMid = QString::fromLatin1(mid);
    if (high) r.estimateHigh = QString::fromLatin1(high);
    return r;
  };
  EXPECT_EQ(FiguresOf(reply("1,900", "2,230", "2,700")), kRose);
  EXPECT_EQ(FiguresOf(reply("1,200", "1,650.50", "2,100")), (ValuationFigures{1200, 1650.5, 2100}));
  EXPECT_EQ(FiguresOf(reply("", "2,230", "2,700")), std::nullopt);
  EXPECT_EQ(FiguresOf(reply(nullptr, "2,230", "2,700")), std::nullopt);
  EXPECT_EQ(FiguresOf(reply("0", "2,230", "2,700")), std::nullopt);  // a zero estimate is no estimate
  EXPECT_EQ(FiguresOf(reply("1,900", "0", "2,700")), std::nullopt);
  EXPECT_EQ(FiguresOf(reply("1,900", "-", "2,700")), std::nullopt);
  EXPECT_EQ(FiguresOf(reply("2,800", "2,230", "2,700")), std::nullopt);  // out of order
  ValuationReply error = reply("1", "2", "3");
  error.error = QStringLiteral("No such plate");
  EXPECT_EQ(FiguresOf(error), std::nullopt);
}

TEST(ShortlistOrder, KeptCostOrValueWithTheUnvaluedLast) {
  const auto entry = [](const char* registration, const char* price, std::optional<ValuationFigures> v) {
    ShortlistEntry e;
    e.registration = QLatin1String(registration);
    e.price = QString::fromUtf8(price);
    e.valuation = v;
    return e;
  };
  // Newest first, as kept.
  const std::vector<ShortlistEntry> kept{
      entry("ROS 1", "£3,000.00", ValuationFigures{2000, 2500, 3000}),  // +20%
      entry("ROS 2", "£900.00", std::nullopt),                          // never valued
      entry("ROS 3", "£1,500.00", ValuationFigures{1000, 2000, 2500}),  // -25%
      entry("ROS 4", "POA", ValuationFigures{1000, 2000, 2500}),        // no price
  };
  const auto order = [&](ShortlistOrder o) {
    QStringList out;
    for (const ShortlistEntry& e : SortedShortlist(kept, o)) out << e.registration;
    return out.join(QLatin1Char(' '));
  };
  EXPECT_EQ(order(ShortlistOrder::Kept), QStringLiteral("ROS 1 ROS 2 ROS 3 ROS 4"));
  EXPECT_EQ(order(ShortlistOrder::Cost), QStringLiteral("ROS 2 ROS 3 ROS 1 ROS 4"));
  EXPECT_EQ(order(ShortlistOrder::VsTypical), QStringLiteral("ROS 3 ROS 1 ROS 2 ROS 4"));
  EXPECT_EQ(SignedPercent(kept[0].percentFromTypical()), QStringLiteral("+20%"));
  EXPECT_EQ(SignedPercent(kept[2].percentFromTypical()), QStringLiteral("-25%"));
  EXPECT_EQ(SignedPercent(kept[1].percentFromTypical()), QString());
}
