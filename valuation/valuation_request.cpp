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

Exchange ValuationExchange(const ValuationRequest& request) {
  // An error page is a failed valuation, not a reply to read.
  Exchange e = PostExchange(endpoints::kValuation, ValuationRequestFields(request), endpoints::kValuationTimeouts,
                            QStringLiteral("Valuing registration..."));
  e.placement = OverlayPlacement::Wide;
  e.cancellable = true;
  return e;
}
