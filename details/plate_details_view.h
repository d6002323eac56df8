#pragma once

#include <QWidget>
#include <optional>

#include "details/fair_price.h"
#include "details/plate_details.h"
#include "service/plate_data.h"
#include "ui/exchange_runner.h"

class FairPriceBand;
class PageHost;
class PlateDrawing;
class QLabel;
class QScrollArea;
class RoundedCard;
class ShortlistStore;

// The details of one plate: the registration drawn as the law says it must be
// displayed (front and rear), what it is and which vehicles it fits, what it
// costs to put on a car, and what can be done with it.
class PlateDetailsView : public QWidget {
  Q_OBJECT
 public:
  PlateDetailsView(PageHost& host, ShortlistStore& shortlist, QWidget* parent = nullptr);

  // Shows `plate`, found for `word` (empty when it was found for none).
  void ShowPlate(const PlateData& plate, const QString& word);

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  // Asks for the plate's valuation for its word, in the background, and sets
  // the price against it when it comes.
  void AskValuation();
  void ShowValuation(const std::optional<ValuationFigures>& figures);
  void OpenListingClick();
  void CopyRegistrationClick();
  void ShortlistClick();
  void ShowShortlistState();

  PageHost& host_;
  ShortlistStore& shortlist_;
  PlateData plate_;
  PlateDetails details_;
  // The valuation asked for the plate on show, and what it said.
  ExchangeTicket valuation_;
  std::optional<ValuationFigures> figures_;

  QScrollArea* scroll_;
  QLabel* PlateDetailsTitle;
  PlateDrawing* FrontPlate;
  PlateDrawing* RearPlate;
  QLabel* PlateDetailsMisSpacing;
  QLabel* PlateDetailsFormat;
  QLabel* PlateDetailsFit;
  QLabel* PlateDetailsCost;
  FairPriceBand* PlateDetailsFairPriceBand;
  QLabel* PlateDetailsFairPrice;
  RoundedCard* PlateDetailsOpenListingCard;
  RoundedCard* PlateDetailsCopyCard;
  RoundedCard* PlateDetailsShortlistCard;
};
