#include "trading/trading_rules.h"

bool ShouldReloadTraderPlates(bool senderIsTradingTab, bool tradingIsActive, bool verified, const QString& token) {
  return (senderIsTradingTab || tradingIsActive) && verified && !token.isEmpty();
}
