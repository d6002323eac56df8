#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "service/cancel_flag.h"
#include "service/endpoints.h"
#include "service/failure.h"

// Every reply is held to this size; a larger one is a failure, not a document.
inline constexpr qsizetype kMaxReplyBytes = 8 * 1024 * 1024;
// A list reply whose request names no number of rows is read no further than
// this: far above what the service sends, far below what would hold the window.
inline constexpr int kMaxReplyRows = 1000;

using FormFields = std::vector<std::pair<QString, QString>>;

struct HttpResponse {
  long status = 0;
  QByteArray body;
};

// While set, a request made on the application's UI thread stops the program
// with a message: the window tests set it, so that no exchange can slip back
// onto the UI thread and freeze the window unnoticed.
void SetNetworkForbiddenOnUiThread(bool forbidden);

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
  // A flag that stops the exchange at once when set: it then throws CancelledError.
  void setCancelFlag(CancelHandle cancel) { cancel_ = std::move(cancel); }

  HttpResponse get(const QString& url);
  HttpResponse head(const QString& url);
  // A HEAD request that only says whether any HTTP answer came back, whatever
  // its status: false on a refused or broken connection, a time-out or a
  // cancel. It throws nothing, so a failed probe costs no unwinding.
  bool answers(const QString& url);
  // application/x-www-form-urlencoded; charset=UTF-8, fields in the given order.
  HttpResponse postForm(const QString& url, const FormFields& fields);
  HttpResponse postRaw(const QString& url, const QByteArray& body, const QString& contentType);

  static QByteArray EncodeForm(const FormFields& fields);

 private:
  enum class Method { Get, Head, Post };
  enum class Outcome { Answered, Cancelled, TooLarge, TimedOut, Failed };
  struct Attempt {
    Outcome outcome = Outcome::Failed;
    HttpResponse response;
    QString message;
    static Attempt Failure(QString message) {
      Attempt attempt;
      attempt.message = std::move(message);
      return attempt;
    }
  };
  // One exchange, its outcome reported rather than thrown.
  Attempt attemptExchange(Method method, const QString& url, const QByteArray* body, const QString& contentType);
  // One exchange; anything but an answer is thrown as the matching error.
  HttpResponse perform(Method method, const QString& url, const QByteArray* body, const QString& contentType);

  endpoints::Timeouts timeouts_ = endpoints::kDefaultTimeouts;
  QString headerName_;
  QString headerValue_;
  CancelHandle cancel_;
};
