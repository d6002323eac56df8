#pragma once

#include <QByteArray>
#include <functional>

#include "service/exchange.h"
#include "service/failure.h"

class PageHost;
class QObject;

// What a feature does with the course of one exchange. Every step runs on the UI
// thread; `reply` or `failure` runs at most once, and neither when the service
// could not be reached.
struct ExchangeSteps {
  // The service answered the probe: what the window shows while the request
  // is out (lists emptied, a status line).
  std::function<void()> sending;
  std::function<void(const QByteArray& body)> reply;
  std::function<void(const ServiceFailure& failure)> failure;
  // The probe found no service, just before "No internet connection." is said:
  // what shows work in progress stops here, not behind the message.
  std::function<void()> unreachable;
  // "No internet connection." has been said; nothing was sent.
  std::function<void()> offline;
  // Asked before each step: false drops it unseen, e.g. a trader reply for an
  // account that has signed out since the request went out.
  std::function<bool()> wanted;
};

// The one way the window talks to the service. Shows the wait overlay when the
// exchange has a caption; then, on a pool thread with a client of its own,
// probes the service (unless the exchange says not to), sends and reads; and
// queues the steps to the UI thread. Nothing here blocks the UI thread. A step
// whose `context` has been destroyed meanwhile is dropped. A failed probe
// leaves the window as it was: the overlay and its caption as before, the
// message "No internet connection…", nothing sent.
void RunExchange(PageHost& host, QObject* context, const Exchange& exchange, ExchangeSteps steps);
