#pragma once

#include <QLocale>
#include <QString>

// Where a plate is offered.
enum class SourceIcon { None, Dvla, Ebay, Trader };

// The source as the saved files and the export write it: "DVLA", "eBay",
// "Trader" or "".
QString SourceName(SourceIcon icon);
SourceIcon SourceFromName(const QString& name);

// One plate row as the replies describe it: what its painting shows and what a
// tap on it acts upon.
struct PlateData {
  QString plateText;  // the characters drawn on the plate
  QString mark;       // the registration as the service writes it
  QString countText;  // "Buy it now for:", "14 plates" or empty
  QString emode;      // the service's source code, sent back when a range opens
  QString link;       // purchase or contact link of a single plate
  int groupSize = 0;  // more than 1: a range of plates, opened by a tap; 0 when not given
  SourceIcon icon = SourceIcon::None;
  QString lowText;   // first price line, "£…"
  QString highText;  // second price line of a range; empty for a single plate
  bool mirror = false;

  bool isGroup() const { return groupSize > 1; }
  bool operator==(const PlateData&) const = default;
  // The registration the row stands for: the mark as the service writes it, or
  // the plate's characters when it sent none.
  QString registration() const { return (mark.trimmed().isEmpty() ? plateText : mark).trimmed(); }
};

// A registration is at most seven characters and a space ("AB12 CDE"). The
// texts of ranges and marks ("R0SE __", a plate as the service writes it) and
// words are held to 32 characters. An entry of a reply or a file beyond these is
// no plate: it is dropped as other invalid entries are, so no list, drawing or
// file ever holds a text that long.
inline constexpr qsizetype kMaxRegistrationLength = 8;
inline constexpr qsizetype kMaxPlateTextLength = 32;
// A registration within its bound once its spacing is tidied ("  ROS  3 " is "ROS 3").
bool FitsRegistration(const QString& text);
bool FitsPlateText(const QString& text);
// A row of a reply within the bounds: its texts, and for a single plate its registration.
bool FitsBounds(const PlateData& plate);

// "£" followed by the value with two decimals and the locale's separators
// ("#,##0.00").
QString FormatPounds(double value, const QLocale& locale);

// "£" followed by a whole number with the locale's separators ("#,##0").
QString FormatWholePounds(qint64 value, const QLocale& locale);

// A number written with "." as the decimal separator, as the service writes
// prices; false for anything else, also for infinities and NaN.
bool ParseServiceNumber(const QString& text, double& value);

// What a screen reader says for a plate row: "ROS 3, buy it now for £2,600.00,
// offered by a trader", or for a range "RO 5E range, 24 plates, from £411.00 to
// £547.00, offered by the DVLA".
QString PlateAccessibleText(const PlateData& plate);

// The words for where a plate is offered ("offered by the DVLA" …); empty for none.
QString SourcePhrase(SourceIcon icon);
