#include "valuation/valuation_request.h"

ValuationRequest MakeValuationRequest(const QString& plateText, const QString& wordText, const QLocale& locale) {
  return {locale.toUpper(plateText.trimmed()), locale.toUpper(wordText.trimmed())};
}

FormFields ValuationRequestFields(const ValuationRequest& request) {
  return {
      {QStringLiteral("plate"), request.plate},
      {QStringLiteral("word"), request.word},
  };
}

QByteArray PerformValuation(const QString& baseUrl, const ValuationRequest& request, endpoints::Timeouts timeouts) {
  // An error page is a failed valuation, not a reply to read.
  return PostFormForBody(baseUrl + QLatin1String(endpoints::kValuation), ValuationRequestFields(request), timeouts);
}
