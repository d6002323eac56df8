#pragma once

#include <QWidget>

#include "details/plate_details.h"
#include "service/plate_data.h"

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

 private:
  void OpenListingClick();
  void CopyRegistrationClick();
  void ShortlistClick();
  void ShowShortlistState();

  PageHost& host_;
  ShortlistStore& shortlist_;
  PlateData plate_;
  PlateDetails details_;

  QScrollArea* scroll_;
  QLabel* PlateDetailsTitle;
  PlateDrawing* FrontPlate;
  PlateDrawing* RearPlate;
  QLabel* PlateDetailsMisSpacing;
  QLabel* PlateDetailsFormat;
  QLabel* PlateDetailsFit;
  QLabel* PlateDetailsCost;
  RoundedCard* PlateDetailsOpenListingCard;
  RoundedCard* PlateDetailsCopyCard;
  RoundedCard* PlateDetailsShortlistCard;
};
