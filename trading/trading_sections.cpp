#include "trading/trading_sections.h"

bool ToggleMyPlates(TradingSections& s) {
  s.FTradingMyPlatesExpanded = !s.FTradingMyPlatesExpanded;
  if (s.FTradingMyPlatesExpanded) s.FTradingSubmitExpanded = false;
  return s.FTradingMyPlatesExpanded;
}

void ToggleSell(TradingSections& s, bool verified) {
  if (!verified) return;
  s.FTradingSubmitExpanded = !s.FTradingSubmitExpanded;
  if (s.FTradingSubmitExpanded) s.FTradingMyPlatesExpanded = false;
}

void OpenSellForEditing(TradingSections& s) {
  s.FTradingMyPlatesExpanded = false;
  s.FTradingSubmitExpanded = true;
}

void CloseSellWhenUnverified(TradingSections& s) {
  s.FTradingSubmitExpanded = false;
}

QString MyPlatesTitleText(bool expanded) {
  return expanded ? QStringLiteral("\u25BC My plates") : QStringLiteral("\u25B6 My plates");
}

QString SellTitleText(bool expanded) {
  return expanded ? QStringLiteral("\u25BC Sell your registration") : QStringLiteral("\u25B6 Sell your registration");
}
