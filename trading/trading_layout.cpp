#include "trading/trading_layout.h"

#include <algorithm>

#include "service/layout_units.h"

namespace {

constexpr double kMargin = 8;
constexpr double kCardGap = 10;
constexpr double kAccountHeight = 264;
constexpr double kClosedHeight = 46;
constexpr double kSectionOpenHeight = 340;
constexpr double kIntroOpenHeight = 330;
constexpr double kInset = 14;

HSpan span(double x, double w) {
  return {StoreF(x), StoreF(w)};
}

double myPlatesHeight(bool twoColumns, double height, double top, bool verified, const TradingSections& s) {
  if (!s.FTradingMyPlatesExpanded) return kClosedHeight;
  if (twoColumns) return height > 610 ? height - 290 : 320;
  const double wanted = verified ? height - top - 64 : 230;
  return std::clamp(wanted, 140.0, 230.0);
}

void placeInside(TradingLayout& l, bool verified) {
  const double account = l.accountCard.width();
  l.accountWide = span(kInset, account - 28);
  l.accountStatus = verified ? span(52, account - 66) : span(kInset, account - 28);
  const double h = StoreF((account - 42) / 2);
  l.accountLeft = span(kInset, h);
  l.accountRight = span(h + 28, h);
  const double c = StoreF((account - 48) / 3);
  l.codeEdit = span(kInset, c);
  l.sendCode = span(c + 17, c);
  l.verify = span(2 * c + 20, c);

  const double intro = l.introCard.width();
  l.sellWide = span(kInset, intro - 28);
  const double k = StoreF((intro - 42) / 2);
  l.plate = span(kInset, k);
  l.price = span(k + 28, k);

  const double plates = l.myPlatesCard.width();
  const double m = StoreF((plates - 42) * 0.6);
  l.myPlatesTitle = span(kInset, m);
  l.myPlatesStatus = span(m + 28, plates - m - 42);
}

}  // namespace

std::optional<TradingLayout> ComputeTradingLayout(double width, double height, bool verified,
                                                  const TradingSections& sections) {
  if (width <= 0) return std::nullopt;
  TradingLayout l;
  l.twoColumns = width >= kTradingTwoColumnWidth;
  const double sectionHeight = sections.FTradingSubmitExpanded ? kSectionOpenHeight : kClosedHeight;
  const double introHeight = sections.FTradingSubmitExpanded ? kIntroOpenHeight : kClosedHeight;
  if (l.twoColumns) {
    const double a = (width - 26) * 0.4;
    const double s = width - a - 26;
    l.accountCard = StoreRect(kMargin, kMargin, a, kAccountHeight);
    const double top = 282;
    l.myPlatesCard = StoreRect(kMargin, top, a, myPlatesHeight(true, height, top, verified, sections));
    l.submitSection = StoreRect(a + 18, kMargin, s, sectionHeight);
    l.introCard = StoreRect(0, 0, s, introHeight);
  } else {
    l.accountCard = StoreRect(kMargin, kMargin, width - 16, kAccountHeight);
    const double top = l.accountCard.bottom() + kCardGap;
    l.myPlatesCard = StoreRect(kMargin, top, width - 16, myPlatesHeight(false, height, top, verified, sections));
    l.submitSection = StoreRect(0, l.myPlatesCard.bottom() + kCardGap, width, sectionHeight);
    l.introCard = StoreRect(kMargin, 0, width - 16, introHeight);
  }
  // The sell section is there only for a verified trader.
  double bottom = std::max(l.accountCard.bottom(), l.myPlatesCard.bottom());
  if (verified) bottom = std::max(bottom, l.submitSection.bottom());
  l.contentHeight = StoreF(bottom + kMargin);
  placeInside(l, verified);
  return l;
}
