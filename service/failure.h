#pragma once

#include <QString>
#include <stdexcept>
#include <utility>

// What went wrong with an exchange with the service, as a kind each feature can
// choose its message by, plus the text that describes it.
enum class FailureKind {
  Transport,        // no route, refused, TLS, name resolution
  Timeout,          // connection or response time-out
  HttpStatus,       // a status other than the one expected
  RateLimited,      // the search was answered 429
  UnreadableReply,  // the body is not what the endpoint answers (not XML, no document)
  TooLarge,         // the body is over the size every reply is held to
  Cancelled,        // stopped on the user's word, or because the window went away
};

struct ServiceFailure {
  FailureKind kind = FailureKind::Transport;
  QString message;   // the text shown after a feature's own words
  QString typeName;  // a stable, readable name of the error's type
  long httpStatus = 0;
};

// An error raised by a request on its way to a feature's failure step.
class ServiceError : public std::runtime_error {
 public:
  explicit ServiceError(const QString& message, FailureKind kind = FailureKind::UnreadableReply,
                        QString typeName = QStringLiteral("ServiceError"), long httpStatus = 0)
      : std::runtime_error(message.toStdString()), failure_{kind, message, std::move(typeName), httpStatus} {}
  const QString& message() const { return failure_.message; }
  const QString& typeName() const { return failure_.typeName; }
  FailureKind kind() const { return failure_.kind; }
  const ServiceFailure& failure() const { return failure_; }

 private:
  ServiceFailure failure_;
};

class HttpTransportError : public ServiceError {
 public:
  explicit HttpTransportError(const QString& message)
      : ServiceError(message, FailureKind::Transport, QStringLiteral("HttpTransportError")) {}
};

class HttpTimeoutError : public ServiceError {
 public:
  explicit HttpTimeoutError(const QString& message)
      : ServiceError(message, FailureKind::Timeout, QStringLiteral("HttpTimeoutError")) {}
};

// The exchange was stopped before it ended; nothing of it is to be shown.
class CancelledError : public ServiceError {
 public:
  CancelledError() : ServiceError(QStringLiteral("Cancelled"), FailureKind::Cancelled, QStringLiteral("CancelledError")) {}
};

// "Server returned HTTP " followed by the status number.
class HttpStatusError : public ServiceError {
 public:
  explicit HttpStatusError(long status)
      : ServiceError(QStringLiteral("Server returned HTTP ") + QString::number(status), FailureKind::HttpStatus,
                     QStringLiteral("HttpStatusError"), status) {}
};

// The failure value of any exception a request may raise.
ServiceFailure FailureOf(const std::exception& error);
