#pragma once

#include <QPointF>
#include <QWidget>
#include <memory>

#include "service/failure.h"

class DragScroll;
class PageHost;
class QGestureEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class RoundedCard;
struct ValuationReply;

// The Valuation tab: one registration valued as a rendering of one word. The
// input, result, details, market and score cards lie on `ValuationContent`,
// which moves up and down inside the clipping `ValuationViewport` under a pan,
// a drag from an empty part of the content or the mouse wheel.
class ValuationPage : public QWidget {
  Q_OBJECT
 public:
  explicit ValuationPage(PageHost& host);
  ~ValuationPage() override;

  // The Valuation step of the layout pass.
  void ApplyLayout();
  // The content's vertical position in the viewport: 0 down to -250.
  float valuationScrollY() const { return FValuationScrollY; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void valuationButtonClick();
  void valuationSuggestClick();
  // Keeps an entry's text in capitals while the user types, caret in place.
  void valuationEditChange(QLineEdit* sender);
  // Pan gestures move the content; any other gesture is left unhandled. True
  // when the event carried a pan.
  bool valuationLayoutGesture(QGestureEvent* event);
  void BuildInputCard();
  void BuildResultCard();
  void BuildTextCards();
  void ShowValuation(const ValuationReply& reply);
  void ShowValuationFailure(const ServiceFailure& failure);
  void FitValuationTexts();
  void MoveValuationContent(float offset);

  PageHost& host_;
  QWidget* ValuationViewport;
  QWidget* ValuationContent;
  RoundedCard* Rectangle1;
  QLabel* ValuationTitle;
  QLabel* Platelabel;
  QLabel* Wordlabel;
  QLineEdit* valuationPlateEdit;
  QLineEdit* valuationWordEdit;
  RoundedCard* valuationButtonCard;
  RoundedCard* SuggestCard;
  RoundedCard* Rectangle2;
  QLabel* valuationResultLabel;
  QLabel* EstimateHint;
  QLabel* valuationLowLbl;
  QLabel* valuationMidLbl;
  QLabel* valuationHighLbl;
  RoundedCard* DetailsCard;
  QLabel* DetailsTitle;
  QPlainTextEdit* valuationDetailsMemo;
  RoundedCard* MarketCard;
  QLabel* MarketTitle;
  QPlainTextEdit* valuationMarketMemo;
  RoundedCard* ScoreCard;
  QLabel* ScoreTitle;
  QPlainTextEdit* valuationScoreMemo;
  float FValuationScrollY = 0;
  // A drag that begins on an empty part of the content moves it.
  std::unique_ptr<DragScroll> drag_;
};
