#include "service/connectivity.h"

#include "service/http_client.h"

bool IsServiceReachable(const QString& baseUrl, endpoints::Timeouts timeouts, CancelHandle cancel) {
  // A probe that fails is the common case off line: it is answered without an
  // exception.
  HttpClient client(timeouts);
  client.setCancelFlag(std::move(cancel));
  return client.answers(baseUrl);
}

QString NoConnectionMessage() {
  return QStringLiteral("No internet connection.\r\nPlease check your connection and try again.");
}
