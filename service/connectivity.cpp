#include "service/connectivity.h"

#include "service/http_client.h"

bool IsServiceReachable(const QString& baseUrl, endpoints::Timeouts timeouts, CancelHandle cancel) {
  try {
    HttpClient client(timeouts);
    client.setCancelFlag(std::move(cancel));
    client.head(baseUrl);
    return true;
  } catch (...) {
    return false;
  }
}

QString NoConnectionMessage() {
  return QStringLiteral("No internet connection.\r\nPlease check your connection and try again.");
}
