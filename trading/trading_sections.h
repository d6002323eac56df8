#pragma once

#include <QString>

// The open or closed state of the two collapsible sections of the Trading tab.
// They are never both open: whatever opens one closes the other.
struct TradingSections {
  bool FTradingMyPlatesExpanded = true;
  bool FTradingSubmitExpanded = false;
};

// A click on "My plates": toggles it; opening it closes the sell section. True
// when it was opened (the list is then reloaded for a usable account).
bool ToggleMyPlates(TradingSections& sections);

// A click on "Sell your registration": toggles it for a verified trader (opening
// it closes "My plates"); nothing happens otherwise.
void ToggleSell(TradingSections& sections, bool verified);

// "Edit" on a plate row: the sell section opens, "My plates" closes.
void OpenSellForEditing(TradingSections& sections);

// The account is shown as unverified: the sell section closes.
void CloseSellWhenUnverified(TradingSections& sections);

QString MyPlatesTitleText(bool expanded);  // "▼ My plates" / "▶ My plates"
QString SellTitleText(bool expanded);      // "▼ Sell your registration" / "▶ Sell your registration"
