#pragma once

#include <QColor>
#include <QtGlobal>

// The colours of the product, as ARGB values, each named once. Pages and widgets
// use these names; no colour literal is scattered through the window code.
namespace colours {

// Window and cards
inline constexpr quint32 kWindow = 0xFF0F1216;
inline constexpr quint32 kCardFill = 0xFF181C21;
inline constexpr quint32 kCardBorder = 0xFF3E444C;
inline constexpr quint32 kInsetFill = 0xFF101419;   // age card, fields
inline constexpr quint32 kRaisedFill = 0xFF20242A;  // valuation input and result cards
inline constexpr quint32 kRaisedBorder = 0xFF454B54;
inline constexpr quint32 kAlternateBase = 0xFF161A1F;
inline constexpr quint32 kTabStrip = 0xFF101419;
inline constexpr quint32 kTabStripLine = 0xFF2A2F36;
inline constexpr quint32 kOverlay = 0xCC0B0E12;  // the wait panel, opacity 0.8

// Choice and action buttons
inline constexpr quint32 kSelectedFill = 0xFF3E4CB8;
inline constexpr quint32 kUnselectedFill = 0xFF292E35;
inline constexpr quint32 kChoiceBorder = 0xFF505761;
inline constexpr quint32 kPrimaryFill = 0xFF3E4CB8;
inline constexpr quint32 kPrimaryBorder = 0xFF6674E8;
inline constexpr quint32 kSecondaryBorder = 0xFF5B626C;
inline constexpr quint32 kDangerFill = 0xFF3A2327;
inline constexpr quint32 kDangerBorder = 0xFF8F3E49;
inline constexpr quint32 kDangerText = 0xFFFFC8CE;

// Text
inline constexpr quint32 kWhite = 0xFFFFFFFF;
inline constexpr quint32 kBlack = 0xFF000000;
inline constexpr quint32 kTextBright = 0xFFF1F3F5;
inline constexpr quint32 kTextLabel = 0xFFDDE0E4;
inline constexpr quint32 kTextField = 0xFFD5D8DC;
inline constexpr quint32 kTextHint = 0xFFADB3BB;
inline constexpr quint32 kTextMuted = 0xFF9AA3AD;
inline constexpr quint32 kTextDim = 0xFF6A717B;
inline constexpr quint32 kTextGreen = 0xFF63D47A;

// History pop-up
inline constexpr quint32 kPopupBorder = 0xFF505761;
inline constexpr quint32 kPopupCloseBorder = 0xFF6A717B;
inline constexpr quint32 kPopupCloseText = 0xFFB8BDC5;

// Plate rows
inline constexpr quint32 kRowFill = 0xFF181818;
inline constexpr quint32 kRowBorder = 0xFF484848;
inline constexpr quint32 kPlateGold = 0xFFFFD700;
inline constexpr quint32 kPlateEdge = 0xFFB58E00;
inline constexpr quint32 kMarkRed = 0xFFFF4B4B;
inline constexpr quint32 kCountText = 0xFFE6E6E6;
inline constexpr quint32 kTemplateLowPrice = 0xFF55C96B;
inline constexpr quint32 kTemplateHighPrice = 0xFFFF5555;
inline constexpr quint32 kLowPrice = 0xFF52D273;
inline constexpr quint32 kHighPrice = 0xFFFF0000;
inline constexpr quint32 kMirrorFrame = 0xFF101010;
inline constexpr quint32 kMirrorGlass = 0xFFB8C3CC;
inline constexpr quint32 kTraderRowFill = 0xFF20252B;

// The tab strip's active underline and the spinner share the plate's gold.
inline constexpr quint32 kAccentGold = kPlateGold;

}  // namespace colours

// An ARGB value as a colour.
inline QColor Argb(quint32 argb) {
  return QColor::fromRgba(argb);
}
