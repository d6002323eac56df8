#pragma once

#include <QRectF>
#include <optional>

#include "trading/trading_sections.h"

// A control's left edge and width inside its card; its top and height are the
// card's design and do not change.
struct HSpan {
  double x = 0;
  double width = 0;
  bool operator==(const HSpan&) const = default;
};

// Geometry of the Trading tab for a scroll area Tw wide and Th high: one column
// below 820, two from 820 (account and "My plates" on the left, the sell section
// on the right). Lengths are stored rounded to single precision.
struct TradingLayout {
  bool twoColumns = false;
  QRectF accountCard;        // TradingAccountCard
  QRectF myPlatesCard;       // TradingMyPlatesCard
  QRectF submitSection;      // TradingSubmitSection
  QRectF introCard;          // TradingIntroCard, inside the submit section
  double contentHeight = 0;  // what the scroll area scrolls through

  // Account card
  HSpan accountWide;    // title, name label and field, code label
  HSpan accountStatus;  // TradingAccountStatusLabel, with room for the tick when verified
  HSpan accountLeft;    // e-mail label and field, "Sign out"
  HSpan accountRight;   // phone label and field, "Delete account & data"
  HSpan codeEdit;
  HSpan sendCode;
  HSpan verify;
  // Sell card
  HSpan sellWide;  // title, keyword, link, submit button, status line
  HSpan plate;     // registration label and field
  HSpan price;     // price label and field
  // "My plates" card
  HSpan myPlatesTitle;
  HSpan myPlatesStatus;
};

inline constexpr double kTradingTwoColumnWidth = 820;

// Nothing when the scroll area has no width yet.
std::optional<TradingLayout> ComputeTradingLayout(double width, double height, bool verified,
                                                  const TradingSections& sections);
