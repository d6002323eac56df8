#include "valuation/valuation_page.h"

#include "ui/page_host.h"

ValuationPage::ValuationPage(PageHost& host) : host_(host) {
  setObjectName(QStringLiteral("Valuation"));
}

void ValuationPage::ApplyLayout() {}
