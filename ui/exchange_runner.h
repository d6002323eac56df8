#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <vector>

#include "service/cancel_flag.h"
#include "service/exchange.h"
#include "service/failure.h"

class PageHost;

// What a feature does with the course of one exchange. Every step runs on the UI
// thread; `reply` or `failure` runs at most once, and neither when the service
// could not be reached or the exchange was cancelled.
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
  // The user stopped the exchange (Cancel, Esc), or it was stopped by its
  // feature: what the feature set up for it is put back. Not run when the
  // exchange's context has gone.
  std::function<void()> cancelled;
  // Asked before each step: false drops it unseen, e.g. a trader reply for an
  // account that has signed out since the request went out.
  std::function<bool()> wanted;
};

class ExchangeRunner;
struct ExchangeRun;

// One exchange in flight, for its feature to stop it. Copies refer to the same
// exchange; an empty ticket, or one whose exchange has ended, does nothing.
class ExchangeTicket {
 public:
  ExchangeTicket() = default;
  // Stops the exchange as Cancel would: its `cancelled` step runs, nothing of
  // its reply is applied.
  void cancel() const;
  bool running() const;

 private:
  friend class ExchangeRunner;
  ExchangeTicket(ExchangeRunner* runner, std::weak_ptr<ExchangeRun> run) : runner_(runner), run_(std::move(run)) {}
  QPointer<ExchangeRunner> runner_;
  std::weak_ptr<ExchangeRun> run_;
};

// The one way the window talks to the service; the window owns it. Shows the
// wait overlay when the exchange has a caption (taking a share of it); then, on
// a thread of its own pool with a client of its own, probes the service (unless
// the exchange says not to), sends and reads; and queues the steps to the UI
// thread. Nothing here blocks the UI thread.
//
// A step whose `context` has been destroyed meanwhile is dropped: the context
// going away cancels its exchanges and gives back their share of the overlay. A
// failed probe leaves the window as it was: the overlay and its caption as
// before, the message "No internet connection…", nothing sent. A cancellable
// exchange under the overlay offers Cancel (and Esc): the transfer stops at
// once, the overlay and the keyboard focus return to what they were, and the
// exchange's `cancelled` step runs instead of its reply.
//
// The runner's threads start with the first exchange. Destroying it cancels
// every exchange in flight and waits for its threads, which a cancel ends at
// once.
class ExchangeRunner : public QObject {
  Q_OBJECT
 public:
  ExchangeRunner(PageHost& host, QObject* parent = nullptr);
  ~ExchangeRunner() override;

  ExchangeTicket run(QObject* context, const Exchange& exchange, ExchangeSteps steps);

  // Exchanges started and not yet ended (replied, failed, cancelled).
  int inFlight() const { return static_cast<int>(runs_.size()); }
  // Threads still carrying a transfer; a cancelled one ends at once.
  int busyThreads() const { return pool_.activeThreadCount(); }
  // Stops every exchange in flight, cancellable or not, and waits up to
  // `waitMs` for the threads: for a window that closes.
  void shutdown(int waitMs);

 private:
  friend class ExchangeTicket;
  void cancelRun(const std::shared_ptr<ExchangeRun>& run, bool runStep);
  void finish(const std::shared_ptr<ExchangeRun>& run);

  PageHost& host_;
  QThreadPool pool_;
  std::vector<std::shared_ptr<ExchangeRun>> runs_;
};

// The host's runner runs the exchange: the form every feature uses.
ExchangeTicket RunExchange(PageHost& host, QObject* context, const Exchange& exchange, ExchangeSteps steps);
