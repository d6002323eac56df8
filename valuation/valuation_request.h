#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include "service/endpoints.h"
#include "service/exchange.h"
#include "service/http_client.h"

// What a valuation sends: the registration and the word it is read as, both
// trimmed and upper-cased on the UI thread, then owned by the task.
struct ValuationRequest {
  QString plate;
  QString word;
};

// The entries' texts as they are sent: trimmed of white space at both ends and
// upper-cased with `locale`'s rules. Either may come out empty.
ValuationRequest MakeValuationRequest(const QString& plateText, const QString& wordText, const QLocale& locale);

// The two fields of "value_v2.php", in the order the service expects.
FormFields ValuationRequestFields(const ValuationRequest& request);

// Performs the valuation exchange (pool thread) and returns the body bytes.
// Throws the transport's error, or HttpStatusError for any status but 200.
// The valuation exchange, under "Valuing registration..." set as wide as the window.
Exchange ValuationExchange(const ValuationRequest& request);
