#include "trading/trading_page.h"

#include "ui/page_host.h"

TradingPage::TradingPage(PageHost& host) : host_(host) {
  setObjectName(QStringLiteral("Trading"));
}

void TradingPage::LoadMyTraderPlates() {}

void TradingPage::ApplyLayout() {}
