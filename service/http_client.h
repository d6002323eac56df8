#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

#include "service/endpoints.h"

// An error raised by a request; carries the text shown to the user and a stable,
// readable name of its kind.
class ServiceError : public std::runtime_error {
 public:
  explicit ServiceError(const QString& message, QString typeName = QStringLiteral("ServiceError"))
      : std::runtime_error(message.toStdString()), message_(message), typeName_(std::move(typeName)) {}
  const QString& message() const { return message_; }
  const QString& typeName() const { return typeName_; }

 private:
  QString message_;
  QString typeName_;
};

// Transport failure (no route, refused, TLS, name resolution).
class HttpTransportError : public ServiceError {
 public:
  explicit HttpTransportError(const QString& message)
      : ServiceError(message, QStringLiteral("HttpTransportError")) {}
};

// Connection or response time-out; the message always says "timed out".
class HttpTimeoutError : public ServiceError {
 public:
  explicit HttpTimeoutError(const QString& message)
      : ServiceError(message, QStringLiteral("HttpTimeoutError")) {}
};

using FormFields = std::vector<std::pair<QString, QString>>;

struct HttpResponse {
  long status = 0;
  QByteArray body;
};

// "Server returned HTTP " + status, for any status but 200.
void RequireHttpOk(const HttpResponse& response);

// One exchange per call over a fresh libcurl easy handle. TLS peers are verified.
// Not thread-affine, but one client serves one thread at a time.
class HttpClient {
 public:
  HttpClient() = default;
  explicit HttpClient(endpoints::Timeouts timeouts) : timeouts_(timeouts) {}

  void setTimeouts(endpoints::Timeouts timeouts) { timeouts_ = timeouts; }
  endpoints::Timeouts timeouts() const { return timeouts_; }
  // One extra request header, e.g. "Accept-Encoding: identity".
  void setHeader(const QString& name, const QString& value);

  HttpResponse get(const QString& url);
  HttpResponse head(const QString& url);
  // application/x-www-form-urlencoded; charset=UTF-8, fields in the given order.
  HttpResponse postForm(const QString& url, const FormFields& fields);
  HttpResponse postRaw(const QString& url, const QByteArray& body, const QString& contentType);

  static QByteArray EncodeForm(const FormFields& fields);

 private:
  enum class Method { Get, Head, Post };
  HttpResponse perform(Method method, const QString& url, const QByteArray* body,
                       const QString& contentType);

  endpoints::Timeouts timeouts_ = endpoints::kDefaultTimeouts;
  QString headerName_;
  QString headerValue_;
};
