#include "valuation/valuation_layout.h"

#include <algorithm>

#include "search/search_layout.h"

namespace {

// Design tops and heights of the controls that only follow their card's width.
constexpr double kTitleTop = 9, kTitleHeight = 24;
constexpr double kCaptionTop = 37, kCaptionHeight = 18;
constexpr double kEditTop = 57, kEditHeight = 34;
constexpr double kButtonTop = 105, kButtonHeight = 39;
constexpr double kResultTop = 15, kResultHeight = 34;
constexpr double kHintTop = 48, kHintHeight = 18;
constexpr double kEstimateTop = 82, kEstimateHeight = 32;
constexpr double kCardTitleTop = 7, kCardTitleHeight = 20;
constexpr double kDetailsMemoTop = 30;
constexpr double kSmallMemoTop = 28;
constexpr double kMemoBottomGap = 10;

QRectF rect(double x, double y, double w, double h) {
  return {StoreF(x), StoreF(y), StoreF(w), StoreF(h)};
}

QRectF memo(double x, double top, double w, const QRectF& card) {
  return rect(x, top, w, card.height() - top - kMemoBottomGap);
}

}  // namespace

ValuationLayout ComputeValuationLayout(double V, double Hv) {
  ValuationLayout l;
  l.content = rect(0, 0, V, Hv);
  l.twoColumns = V >= kValuationTwoColumnWidth;
  const double half = StoreF((V - 26) / 2);
  if (!l.twoColumns) {
    const double D = Hv - 423 > 145 ? Hv - 423 : 145;
    const double M = 289 + D + 8;
    l.inputCard = rect(8, 8, V - 16, 145);
    l.resultCard = rect(8, 161, V - 16, 120);
    l.detailsCard = rect(8, 289, V - 16, D);
    l.marketCard = rect(8, M, half, Hv - M - 8);
    l.scoreCard = rect(half + 18, M, half, l.marketCard.height());
  } else {
    const double L = StoreF((V - 28) * 0.46);
    const double R = StoreF(V - L - 28);
    l.inputCard = rect(8, 8, L, 150);
    l.resultCard = rect(8, 166, L, 120);
    l.detailsCard = rect(L + 18, 8, R, 278);
    l.marketCard = rect(8, 294, half, Hv - 302);
    l.scoreCard = rect(l.marketCard.width() + 18, 294, half, Hv - 302);
  }
  l.lowerCardsShown = l.marketCard.height() > 0;
  // A widget clips its children: when the viewport is too low for the cards
  // above the hidden ones, the content grows to hold them, so that the pan can
  // bring their lower part into view.
  if (!l.lowerCardsShown) {
    const double lowest = std::max(l.detailsCard.bottom(), l.resultCard.bottom()) + 8;
    if (lowest > Hv) l.content = rect(0, 0, V, lowest);
  }

  const double inputW = l.inputCard.width();
  const double h = StoreF((inputW - 42) / 2);
  const double i = StoreF(inputW - 28);
  const double buttonW = StoreF(i * 0.64);
  l.title = rect(14, kTitleTop, inputW - 28, kTitleHeight);
  l.plateLabel = rect(14, kCaptionTop, h, kCaptionHeight);
  l.plateEdit = rect(14, kEditTop, h, kEditHeight);
  l.wordLabel = rect(h + 28, kCaptionTop, h, kCaptionHeight);
  l.wordEdit = rect(h + 28, kEditTop, h, kEditHeight);
  l.valuationButton = rect(14, kButtonTop, buttonW, kButtonHeight);
  l.suggestButton = rect(buttonW + 24, kButtonTop, i - buttonW - 10, kButtonHeight);

  const double resultW = l.resultCard.width();
  const double t = StoreF((resultW - 48) / 3);
  l.resultLabel = rect(16, kResultTop, resultW - 32, kResultHeight);
  l.estimateHint = rect(16, kHintTop, resultW - 32, kHintHeight);
  l.lowLabel = rect(16, kEstimateTop, t, kEstimateHeight);
  l.midLabel = rect(t + 16, kEstimateTop, t, kEstimateHeight);
  l.highLabel = rect(2 * t + 16, kEstimateTop, t, kEstimateHeight);

  const double detailsW = l.detailsCard.width();
  l.detailsTitle = rect(12, kCardTitleTop, detailsW - 24, kCardTitleHeight);
  l.detailsMemo = memo(12, kDetailsMemoTop, detailsW - 24, l.detailsCard);
  const double marketW = l.marketCard.width();
  l.marketTitle = rect(10, kCardTitleTop, marketW - 20, kCardTitleHeight);
  l.marketMemo = memo(10, kSmallMemoTop, marketW - 20, l.marketCard);
  const double scoreW = l.scoreCard.width();
  l.scoreTitle = rect(10, kCardTitleTop, scoreW - 20, kCardTitleHeight);
  l.scoreMemo = memo(10, kSmallMemoTop, scoreW - 20, l.scoreCard);
  return l;
}

float PanValuationScroll(float offset, double dy) {
  return static_cast<float>(std::clamp(static_cast<double>(offset) + dy, static_cast<double>(kValuationScrollBottom),
                                       static_cast<double>(kValuationScrollTop)));
}
