#pragma once

#include <QByteArray>
#include <QString>

#include "service/endpoints.h"
#include "service/http_client.h"

// One exchange with the service, described as data: which script, how it is
// asked, how long it may take, how its answer's status is judged, and what the
// window shows meanwhile. The window's request runner carries it out off the UI
// thread; PerformExchange is the part that touches the network.

enum class ExchangeMethod {
  Get,       // no body, no query
  Head,      // the status line only
  PostForm,  // the fields, form-encoded as UTF-8
};

// How the status of an answer is judged.
enum class StatusPolicy {
  MustBeOk,               // anything but 200 fails with "Server returned HTTP n"
  RateLimitedOrMustBeOk,  // 429 fails as rate limited, then as MustBeOk
  Any,                    // the body is the reply, whatever the status
};

// Where the wait overlay puts its spinner and caption.
enum class OverlayPlacement {
  Centred,  // a short caption under the spinner
  Search,   // the search's wrapping caption under a raised spinner
  Wide,     // centred, the caption as wide as the window allows
};

struct Exchange {
  QString script;  // appended to the base URL; empty for the base URL itself
  ExchangeMethod method = ExchangeMethod::PostForm;
  FormFields fields;
  QString headerName;  // one extra request header, if any
  QString headerValue;
  endpoints::Timeouts timeouts = endpoints::kDefaultTimeouts;
  StatusPolicy status = StatusPolicy::MustBeOk;
  // Whether the service is probed first; a failed probe ends the exchange with
  // "No internet connection." before anything is sent.
  bool probeFirst = true;
  // The wait overlay while the exchange runs: shown with this caption, input
  // blocked; none when empty. Afterwards the caption returns to "Loading..."
  // when `resetCaptionAfter` is set.
  QString caption;
  OverlayPlacement placement = OverlayPlacement::Centred;
  bool resetCaptionAfter = true;
  // A read the user may stop (Esc, or Cancel on the overlay): nothing of it is
  // applied. A write the service may already have carried out is never
  // cancellable; its time-outs bound it.
  bool cancellable = false;
  // Asked for by the program, not by the user (a watched search checked in the
  // background): an unreachable service is not told to the user.
  bool background = false;
};

// A form posted to `script`, its status required to be 200, probed first, under
// the overlay when `caption` is not empty: what most exchanges are.
Exchange PostExchange(const char* script, FormFields fields, endpoints::Timeouts timeouts, QString caption = {});

// Sends the exchange with a client of its own (on a pool thread), judges the
// status and returns the body. Throws ServiceError: a transport failure or
// time-out, an HTTP status the policy refuses, a reply that is too large, or
// CancelledError when `cancel` is set meanwhile. `timeouts` are the exchange's
// own, already scaled by the caller.
QByteArray PerformExchange(const QString& baseUrl, const Exchange& exchange, endpoints::Timeouts timeouts,
                           CancelHandle cancel = {});

// The failure of a 429 answer to a request that is rate limited.
ServiceError RateLimitedError();
