#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <string>

// The demo web service: every script the client calls, answered from the
// registration rules, the curated categories and a SQLite trader store.
namespace demo {

struct ServiceOptions {
  QString dataDir;    // trader database and code outbox live here, for the owner's eyes only
  int latencyMs = 0;  // added before every search, range and list reply
  int rateLimit = 0;  // searches allowed per client in 10 s; 0: no limit
  QDate today = QDate::currentDate();
  // The demo's date: whose stock is offered (plates sold, listed and cut in
  // price day by day); the system's date when empty. Age identifiers follow
  // `today` whatever it says.
  std::function<QDate()> stockDate;
  bool quiet = false;                           // no log lines at all
  std::function<void(const QString&)> logLine;  // where log lines go; standard error when empty
  std::function<QDateTime()> clock;             // when codes are sent and checked; the system clock when empty
  int requestDeadlineMs = 10000;                // a request must arrive whole, and its reply be taken, within this
};

class DemoService {
 public:
  explicit DemoService(ServiceOptions options);
  ~DemoService();
  DemoService(const DemoService&) = delete;
  DemoService& operator=(const DemoService&) = delete;

  // Listens on host:port (port 0: any free port) in a thread of its own and
  // returns the port; throws std::runtime_error when it cannot.
  int start(const std::string& host = "127.0.0.1", int port = 0);
  // The same on `port` when it is free, and on any free port when it is taken.
  int startPreferring(int port, const std::string& host = "127.0.0.1");
  void stop();
  QString baseUrl() const;
  QString outboxPath() const;
  // The operator's secret for the admin routes, sent in the "X-Admin-Secret"
  // header. A new one is made for every service and written to this file in the
  // data folder, readable by its owner only.
  QString adminSecretPath() const;

 private:
  int run();  // after binding: serves in a thread of its own
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace demo
