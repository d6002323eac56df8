#pragma once

#include <QRectF>

// Geometry of the Valuation tab for a viewport V wide and Hv high. Below 760 the
// five cards stand in one column; from 760 the input and result cards share the
// left column with the details card on the right, and the market and score cards
// split the width below them. Inside the cards the controls follow their card's
// width; their tops and heights are the design's, except the memos, which fill
// their card down to 10 above its bottom.
struct ValuationLayout {
  bool twoColumns = false;
  // ValuationContent: V x Hv, or taller when the viewport is too low for the
  // cards (see lowerCardsShown); its top is the scroll offset, not set here.
  QRectF content;

  QRectF inputCard;  // Rectangle1
  QRectF title;      // ValuationTitle
  QRectF plateLabel;
  QRectF wordLabel;
  QRectF plateEdit;
  QRectF wordEdit;
  QRectF valuationButton;  // valuationButtonCard
  QRectF suggestButton;    // SuggestCard

  QRectF resultCard;  // Rectangle2
  QRectF resultLabel;
  QRectF estimateHint;
  QRectF lowLabel;
  QRectF midLabel;
  QRectF highLabel;

  QRectF detailsCard;
  QRectF detailsTitle;
  QRectF detailsMemo;
  QRectF marketCard;
  QRectF marketTitle;
  QRectF marketMemo;
  QRectF scoreCard;
  QRectF scoreTitle;
  QRectF scoreMemo;

  // A low viewport leaves the market and score cards no height (one column below
  // 450, two columns up to 302): they are then hidden rather than drawn inside
  // out. A memo without height is hidden likewise.
  bool lowerCardsShown = true;
};

// The width from which the tab has two columns.
inline constexpr double kValuationTwoColumnWidth = 760;

// Computes the layout; V and Hv must be greater than 0. Every number is rounded
// to single precision as it is stored.
ValuationLayout ComputeValuationLayout(double width, double height);

// The content moves between these offsets: 0 shows its top, -250 its lowest.
inline constexpr float kValuationScrollTop = 0;
inline constexpr float kValuationScrollBottom = -250;

// The offset after moving the content by `dy` from `offset`, kept within the limits.
float PanValuationScroll(float offset, double dy);
