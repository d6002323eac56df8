#include "valuation/valuation_layout.h"

#include <algorithm>

#include "service/layout_units.h"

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

QRectF memo(double x, double top, double w, const QRectF& card) {
  return StoreRect(x, top, w, card.height() - top - kMemoBottomGap);
}

}  // namespace

ValuationLayout ComputeValuationLayout(double V, double Hv) {
  ValuationLayout l;
  l.content = StoreRect(0, 0, V, Hv);
  l.twoColumns = V >= kValuationTwoColumnWidth;
  const double half = StoreF((V - 26) / 2);
  if (!l.twoColumns) {
    const double D = Hv - 423 > 145 ? Hv - 423 : 145;
    const double M = 289 + D + 8;
    l.inputCard = StoreRect(8, 8, V - 16, 145);
    l.resultCard = StoreRect(8, 161, V - 16, 120);
    l.detailsCard = StoreRect(8, 289, V - 16, D);
    l.marketCard = StoreRect(8, M, half, Hv - M - 8);
    l.scoreCard = StoreRect(half + 18, M, half, l.marketCard.height());
  } else {
    const double L = StoreF((V - 28) * 0.46);
    const double R = StoreF(V - L - 28);
    l.inputCard = StoreRect(8, 8, L, 150);
    l.resultCard = StoreRect(8, 166, L, 120);
    l.detailsCard = StoreRect(L + 18, 8, R, 278);
    l.marketCard = StoreRect(8, 294, half, Hv - 302);
    l.scoreCard = StoreRect(l.marketCard.width() + 18, 294, half, Hv - 302);
  }
  l.lowerCardsShown = l.marketCard.height() > 0;
  // A widget clips its children: when the viewport is too low for the cards
  // above the hidden ones, the content grows to hold them, so that the pan can
  // bring their lower part into view.
  if (!l.lowerCardsShown) {
    const double lowest = std::max(l.detailsCard.bottom(), l.resultCard.bottom()) + 8;
    if (lowest > Hv) l.content = StoreRect(0, 0, V, lowest);
  }

  const double inputW = l.inputCard.width();
  const double h = StoreF((inputW - 42) / 2);
  const double i = StoreF(inputW - 28);
  const double buttonW = StoreF(i * 0.64);
  l.title = StoreRect(14, kTitleTop, inputW - 28, kTitleHeight);
  l.plateLabel = StoreRect(14, kCaptionTop, h, kCaptionHeight);
  l.plateEdit = StoreRect(14, kEditTop, h, kEditHeight);
  l.wordLabel = StoreRect(h + 28, kCaptionTop, h, kCaptionHeight);
  l.wordEdit = StoreRect(h + 28, kEditTop, h, kEditHeight);
  l.valuationButton = StoreRect(14, kButtonTop, buttonW, kButtonHeight);
  l.suggestButton = StoreRect(buttonW + 24, kButtonTop, i - buttonW - 10, kButtonHeight);

  const double resultW = l.resultCard.width();
  const double t = StoreF((resultW - 48) / 3);
  l.resultLabel = StoreRect(16, kResultTop, resultW - 32, kResultHeight);
  l.estimateHint = StoreRect(16, kHintTop, resultW - 32, kHintHeight);
  l.lowLabel = StoreRect(16, kEstimateTop, t, kEstimateHeight);
  l.midLabel = StoreRect(t + 16, kEstimateTop, t, kEstimateHeight);
  l.highLabel = StoreRect(2 * t + 16, kEstimateTop, t, kEstimateHeight);

  const double detailsW = l.detailsCard.width();
  l.detailsTitle = StoreRect(12, kCardTitleTop, detailsW - 24, kCardTitleHeight);
  l.detailsMemo = memo(12, kDetailsMemoTop, detailsW - 24, l.detailsCard);
  const double marketW = l.marketCard.width();
  l.marketTitle = StoreRect(10, kCardTitleTop, marketW - 20, kCardTitleHeight);
  l.marketMemo = memo(10, kSmallMemoTop, marketW - 20, l.marketCard);
  const double scoreW = l.scoreCard.width();
  l.scoreTitle = StoreRect(10, kCardTitleTop, scoreW - 20, kCardTitleHeight);
  l.scoreMemo = memo(10, kSmallMemoTop, scoreW - 20, l.scoreCard);
  return l;
}

float PanValuationScroll(float offset, double dy) {
  return static_cast<float>(std::clamp(static_cast<double>(offset) + dy, static_cast<double>(kValuationScrollBottom),
                                       static_cast<double>(kValuationScrollTop)));
}
