#pragma once

#include <QString>

// Whether a tab change or a click on a tab reloads the trader's plates: when the
// Trading tab is the sender or the active tab, for a verified trader with a token.
bool ShouldReloadTraderPlates(bool senderIsTradingTab, bool tradingIsActive, bool verified, const QString& token);
