#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

#include "service/plate_data.h"

// What the details of one plate say: how it must be displayed, which vehicles it
// fits and what it costs to put on a car. Built from the row's plate and the word
// it was found for; nothing here is invented beyond the DVLA's fixed fee.

inline constexpr int kDvlaAssignmentFee = 80;  // whole pounds

struct PlateDetails {
  QString registration;  // as issued, with its legal spacing: "ROS 3"
  QString word;          // the word the plate was found for; may be empty
  QString formatLine;    // "Dateless", "Current format, age identifier 62", …
  QString fitLine;       // "Fits any vehicle" or "Fits vehicles first registered on or after …"; empty if unknown
  QString costLine;      // see CostLine
  QString misSpacing;    // the warning line, empty when the word reads as issued
  QString accessibleSummary;  // "ROS 3, dateless, fits any vehicle, £2,600.00 including VAT and the DVLA fee"
};

// A registration (or a word) as its characters alone: no spaces, in capitals.
// Rows may write a registration without its legal space ("ROS3").
QString RegistrationKey(const QString& text);

PlateDetails DescribePlate(const PlateData& plate, const QString& word, const QDate& today, const QLocale& locale);

// The price a row shows ("£2,600.00") as a number; nullopt when it holds none.
std::optional<double> RowPrice(const QString& priceText, const QLocale& locale);

// For a DVLA plate "£2,600.00, including VAT and the £80 DVLA assignment fee" (the
// DVLA's prices are what a plate costs to own); for a trader
// or eBay plate "£2,600.00 as listed: the seller's terms say whether VAT and the
// £80 DVLA fee are included"; empty when the row shows no price.
QString CostLine(const PlateData& plate, const QLocale& locale);

// The warning shown when reading the registration as the word needs its gap
// closed or moved ("205 E" or "R05 EEE" for ROSE). It says first that the plate
// as drawn is legal. Empty when the word reads inside one group or as the groups
// in order ("808 A" for BOB), and when it does not read forwards at all (a
// mirror reading).
QString MisSpacingWarning(const QString& registration, const QString& word);
