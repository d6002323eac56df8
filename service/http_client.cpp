#include "service/http_client.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <memory>

#include "service/curl_library.h"
#include "service/service_text.h"

namespace {

struct BodySink {
  QByteArray* body;
  bool tooLarge = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t bytes = size * count;
  // A reply without a length (or lying about it) is cut off here; returning
  // less than was handed in makes the transfer fail.
  if (static_cast<size_t>(sink->body->size()) + bytes > static_cast<size_t>(kMaxReplyBytes)) {
    sink->tooLarge = true;
    return 0;
  }
  sink->body->append(data, static_cast<qsizetype>(bytes));
  return bytes;
}

std::atomic<bool> g_forbiddenOnUiThread{false};

struct CurlDeleter {
  void operator()(CURL* handle) const { Curl()->easy_cleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { Curl()->slist_free_all(list); }
};

// How long one wait on the network lasts at most before the flag is read again;
// a cancel wakes the wait at once, this only bounds a missed wake-up.
constexpr int kPollMs = 50;

// libcurl asks this as the transfer goes: a set flag stops it.
int stopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const CancelFlag*>(user);
  return cancel && cancel->isCancelled() ? 1 : 0;
}

// Runs the transfer on a multi handle of its own, waiting on the network in
// short polls that a cancel wakes. Returns the transfer's result; sets
// `cancelled` when the flag stopped it.
CURLcode PerformCancellable(const CurlLibrary* lib, CURL* h, CancelFlag* cancel, bool& cancelled) {
  CURLM* multi = lib->multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  lib->multi_add_handle(multi, h);
  if (cancel) cancel->setWaker([lib, multi] { lib->multi_wakeup(multi); });
  CURLcode result = CURLE_OK;
  for (;;) {
    if (cancel && cancel->isCancelled()) {
      cancelled = true;
      break;
    }
    int running = 0;
    if (lib->multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = lib->multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
      }
      break;
    }
    lib->multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  // From here on nothing wakes this multi handle: it can go.
  if (cancel) cancel->setWaker({});
  lib->multi_remove_handle(multi, h);
  lib->multi_cleanup(multi);
  if (result == CURLE_ABORTED_BY_CALLBACK && cancel && cancel->isCancelled()) cancelled = true;
  return result;
}

}  // namespace

void SetNetworkForbiddenOnUiThread(bool forbidden) {
  g_forbiddenOnUiThread.store(forbidden, std::memory_order_relaxed);
}

void HttpClient::setHeader(const QString& name, const QString& value) {
  headerName_ = name;
  headerValue_ = value;
}

QByteArray HttpClient::EncodeForm(const FormFields& fields) {
  QString text;
  for (const auto& [name, value] : fields) {
    if (!text.isEmpty()) text += QLatin1Char('&');
    text += UrlEncode(name) + QLatin1Char('=') + UrlEncode(value);
  }
  return text.toLatin1();  // UrlEncode yields ASCII only
}

HttpResponse HttpClient::get(const QString& url) {
  return perform(Method::Get, url, nullptr, {});
}

HttpResponse HttpClient::head(const QString& url) {
  return perform(Method::Head, url, nullptr, {});
}

HttpResponse HttpClient::postForm(const QString& url, const FormFields& fields) {
  const QByteArray body = EncodeForm(fields);
  return perform(Method::Post, url, &body, QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
}

HttpResponse HttpClient::postRaw(const QString& url, const QByteArray& body, const QString& contentType) {
  return perform(Method::Post, url, &body, contentType);
}

HttpResponse HttpClient::perform(Method method, const QString& url, const QByteArray* body,
                                 const QString& contentType) {
  Attempt attempt = attemptExchange(method, url, body, contentType);
  switch (attempt.outcome) {
    case Outcome::Answered:
      return std::move(attempt.response);
    case Outcome::Cancelled:
      throw CancelledError();
    case Outcome::TooLarge:
      throw ServiceError(QStringLiteral("The server's reply was too large."), FailureKind::TooLarge,
                         QStringLiteral("ReplyTooLargeError"));
    case Outcome::TimedOut:
      throw HttpTimeoutError(attempt.message);
    case Outcome::Failed:
      break;
  }
  throw HttpTransportError(attempt.message);
}

bool HttpClient::answers(const QString& url) {
  return attemptExchange(Method::Head, url, nullptr, QString()).outcome == Outcome::Answered;
}

HttpClient::Attempt HttpClient::attemptExchange(Method method, const QString& url, const QByteArray* body,
                                                const QString& contentType) {
  if (g_forbiddenOnUiThread.load(std::memory_order_relaxed)) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
      qFatal("A network exchange ran on the UI thread: %s", qPrintable(url));
    }
  }
  // Everything the handle points at is declared before it, so it outlives the
  // handle's clean-up.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Attempt attempt;
  HttpResponse& response = attempt.response;
  const QByteArray urlBytes = url.toUtf8();
  BodySink sink{&response.body};
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  const CurlLibrary* lib = Curl();
  if (!lib) return Attempt::Failure(QStringLiteral("The HTTP library (libcurl) could not be loaded"));
  std::unique_ptr<CURL, CurlDeleter> curl(lib->easy_init());
  if (!curl) return Attempt::Failure(QStringLiteral("Unable to create an HTTP session"));
  CURL* h = curl.get();
  lib->easy_setopt(h, CURLOPT_URL, urlBytes.constData());
  lib->easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  lib->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  lib->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  lib->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  lib->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connectMs));
  // The response time-out bounds the whole exchange; it is never shorter than the
  // connection time-out, so an unanswered request fails within it.
  lib->easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.responseMs));
  lib->easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
  lib->easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  // A reply that announces a larger body is refused before it is read. A HEAD
  // answer has no body, whatever size its headers announce.
  if (method != Method::Head) {
    lib->easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  }
  lib->easy_setopt(h, CURLOPT_USERAGENT, "Tarnwick/0.1");
  lib->easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  lib->easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &stopWhenCancelled);
  lib->easy_setopt(h, CURLOPT_XFERINFODATA, static_cast<void*>(cancel_.get()));

  auto addHeader = [&headers, lib](const QString& line) {
    const QByteArray bytes = line.toUtf8();
    headers.reset(lib->slist_append(headers.release(), bytes.constData()));
  };
  if (!headerName_.isEmpty()) addHeader(headerName_ + QStringLiteral(": ") + headerValue_);
  // No "Expect: 100-continue" round trip on larger bodies.
  addHeader(QStringLiteral("Expect:"));

  switch (method) {
    case Method::Get:
      lib->easy_setopt(h, CURLOPT_HTTPGET, 1L);
      break;
    case Method::Head:
      lib->easy_setopt(h, CURLOPT_NOBODY, 1L);
      break;
    case Method::Post:
      lib->easy_setopt(h, CURLOPT_POST, 1L);
      lib->easy_setopt(h, CURLOPT_POSTFIELDS, body->constData());
      lib->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
      if (!contentType.isEmpty()) addHeader(QStringLiteral("Content-Type: ") + contentType);
      break;
  }
  lib->easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

  bool cancelled = false;
  const CURLcode rc = PerformCancellable(lib, h, cancel_.get(), cancelled);
  if (cancelled) {
    response.body.clear();
    attempt.outcome = Outcome::Cancelled;
    return attempt;
  }
  if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    response.body.clear();
    attempt.outcome = Outcome::TooLarge;
    return attempt;
  }
  if (rc != CURLE_OK) {
    QString message = QString::fromUtf8(errorBuffer).trimmed();
    if (message.isEmpty()) message = QString::fromUtf8(lib->easy_strerror(rc));
    Attempt failed = Attempt::Failure(message);
    if (rc == CURLE_OPERATION_TIMEDOUT) failed.outcome = Outcome::TimedOut;
    return failed;
  }
  lib->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  attempt.outcome = Outcome::Answered;
  return attempt;
}

ServiceFailure FailureOf(const std::exception& error) {
  if (const auto* service = dynamic_cast<const ServiceError*>(&error)) return service->failure();
  ServiceFailure failure;
  failure.kind = FailureKind::Transport;
  failure.message = QString::fromUtf8(error.what());
  failure.typeName = QStringLiteral("Exception");
  return failure;
}
