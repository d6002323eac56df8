#include "service/exchange.h"

#include "service/failure.h"

ServiceError RateLimitedError() {
  return ServiceError(QStringLiteral("Server returned HTTP 429"), FailureKind::RateLimited,
                      QStringLiteral("RateLimitError"), 429);
}

Exchange PostExchange(const char* script, FormFields fields, endpoints::Timeouts timeouts, QString caption) {
  Exchange e;
  e.script = QLatin1String(script);
  e.fields = std::move(fields);
  e.timeouts = timeouts;
  e.caption = std::move(caption);
  return e;
}

QByteArray PerformExchange(const QString& baseUrl, const Exchange& exchange, endpoints::Timeouts timeouts,
                           CancelHandle cancel) {
  HttpClient client(timeouts);
  client.setCancelFlag(std::move(cancel));
  if (!exchange.headerName.isEmpty()) client.setHeader(exchange.headerName, exchange.headerValue);
  const QString url = baseUrl + exchange.script;
  HttpResponse response;
  switch (exchange.method) {
    case ExchangeMethod::Get:
      response = client.get(url);
      break;
    case ExchangeMethod::Head:
      response = client.head(url);
      break;
    case ExchangeMethod::PostForm:
      response = client.postForm(url, exchange.fields);
      break;
  }
  switch (exchange.status) {
    case StatusPolicy::RateLimitedOrMustBeOk:
      if (response.status == 429) throw RateLimitedError();
      [[fallthrough]];
    case StatusPolicy::MustBeOk:
      if (response.status != 200) throw HttpStatusError(response.status);
      break;
    case StatusPolicy::Any:
      break;
  }
  return response.body;
}
