#pragma once

// What every script of the demo service may use: the options, the trader store,
// the log, the configured latency and the links to plate pages.

#include <QDateTime>
#include <QDir>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "demo_service/demo_server.h"
#include "demo_service/registrations.h"
#include "demo_service/replies.h"
#include "demo_service/stock.h"
#include "demo_service/trader_store.h"

namespace demo {

struct ServiceCore {
  ServiceOptions options;
  std::unique_ptr<TraderStore> store;
  int port = 0;
  std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;

  void log(const QString& line) const {
    if (options.quiet) return;
    if (options.logLine) return options.logLine(line);
    std::fprintf(stderr, "[tarnwick-service] %s\n", line.toLocal8Bit().constData());
  }

  // The configured latency; cut short when the service stops.
  void delay() {
    if (options.latencyMs <= 0) return;
    std::unique_lock<std::mutex> lock(mutex);
    stopping.wait_for(lock, std::chrono::milliseconds(options.latencyMs), [this] { return stopped; });
  }

  QDateTime now() const { return options.clock ? options.clock() : QDateTime::currentDateTimeUtc(); }

  // The demo's date, and its day number: whose stock a reply offers.
  QDate stockDate() const { return options.stockDate ? options.stockDate() : QDate::currentDate(); }
  qint64 stockDay() const { return StockDay(stockDate()); }

  QString outboxPath() const { return QDir(options.dataDir).filePath(QStringLiteral("outbox.txt")); }

  QString link(const QString& plate, char source) const {
    return QStringLiteral("http://127.0.0.1:%1/plate/%2?source=%3")
        .arg(port)
        .arg(Compact(plate))
        .arg(QLatin1Char(source));
  }
};

}  // namespace demo
