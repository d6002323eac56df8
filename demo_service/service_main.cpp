// tarnwick-service [--port N | --prefer-port N] [--data DIR] [--latency MS] [--rate-limit N] [--today DAY]
//                  [--quiet] [--announce]
// The demo web service on 127.0.0.1 until interrupted.
#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>

#include "demo_service/demo_server.h"
#include "demo_service/stock_date.h"
#include "service/command_line.h"
#include "tarnwick_version.h"

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("tarnwick-service"));
  QCoreApplication::setApplicationVersion(QLatin1String(kTarnwickVersion));
  ProgramCommandLine cl(QStringLiteral("tarnwick-service"),
                        QStringLiteral("The Tarnwick demo web service, on 127.0.0.1 until interrupted. Point a client "
                                       "at it with: tarnwick --service http://127.0.0.1:PORT/"));
  const QCommandLineOption portOption(QStringLiteral("port"),
                                      QStringLiteral("Listen on this port (default 8080; 0: any free port)."),
                                      QStringLiteral("N"));
  const QCommandLineOption dataOption(
      QStringLiteral("data"),
      QStringLiteral("Keep the trader database and the verification e-mails in DIR (default: the current folder), "
                     "which is made readable by its owner only."),
      QStringLiteral("DIR"));
  const QCommandLineOption latencyOption(
      QStringLiteral("latency"),
      QStringLiteral("Wait MS milliseconds before each search, range and list reply (0 to 60000)."),
      QStringLiteral("MS"));
  const QCommandLineOption rateLimitOption(
      QStringLiteral("rate-limit"),
      QStringLiteral("Allow N searches per client in 10 seconds, then answer \"too many requests\" (0: no limit)."),
      QStringLiteral("N"));
  const QCommandLineOption todayOption(
      QStringLiteral("today"),
      QStringLiteral("Offer the stock of DAY, a date (YYYY-MM-DD) or a number of days from today (-1: yesterday), "
                     "and go on from there day by day: each day some plates are sold, some listed and some cheaper. "
                     "Age identifiers follow the real date."),
      QStringLiteral("DAY"));
  const QCommandLineOption preferPortOption(
      QStringLiteral("prefer-port"), QStringLiteral("Listen on this port when it is free, else on any free port."),
      QStringLiteral("N"));
  const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Write no log lines."));
  const QCommandLineOption announceOption(
      QStringLiteral("announce"),
      QStringLiteral("Once listening, write one line to standard output: \"listening\", the base URL and the "
                     "verification e-mails' file, separated by tabs (for the client that starts the demo)."));
  for (const auto* option : {&portOption, &preferPortOption, &dataOption, &latencyOption, &rateLimitOption,
                             &todayOption, &quietOption, &announceOption}) {
    cl.addOption(*option);
  }
  if (const std::optional<int> done = cl.parse(argc, argv)) return *done;
  demo::ServiceOptions options;
  int port = 8080;
  int preferredPort = 0;
  if (!cl.readInt(portOption, 0, 65535, port) || !cl.readInt(preferPortOption, 1, 65535, preferredPort) ||
      !cl.readInt(latencyOption, 0, 60000, options.latencyMs) ||
      !cl.readInt(rateLimitOption, 0, 1000000, options.rateLimit)) {
    return ProgramCommandLine::kUsageError;
  }
  if (cl.isSet(portOption) && cl.isSet(preferPortOption)) {
    return cl.usageError(QStringLiteral("--port and --prefer-port cannot be used together."));
  }
  if (cl.isSet(dataOption)) {
    options.dataDir = cl.value(dataOption);
    if (options.dataDir.isEmpty()) return cl.usageError(QStringLiteral("--data needs a folder."));
  }
  if (cl.isSet(todayOption)) {
    const std::optional<qint64> shift = demo::ReadDayShift(cl.value(todayOption), QDate::currentDate());
    if (!shift) return cl.usageError(demo::DayShiftError(cl.value(todayOption)));
    options.stockDate = demo::ShiftedDate(*shift);
  }
  options.quiet = cl.isSet(quietOption);

  QCoreApplication app(argc, argv);
  if (options.dataDir.isEmpty()) options.dataDir = QDir::currentPath();
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts
  try {
    demo::DemoService service(options);
    if (cl.isSet(preferPortOption)) {
      service.startPreferring(preferredPort);
    } else {
      service.start("127.0.0.1", port);
    }
    std::fprintf(stderr, "[tarnwick-service] base URL %s; verification codes go to %s\n",
                 service.baseUrl().toLocal8Bit().constData(), service.outboxPath().toLocal8Bit().constData());
    if (cl.isSet(announceOption)) {
      std::printf("listening\t%s\t%s\n", service.baseUrl().toUtf8().constData(),
                  service.outboxPath().toUtf8().constData());
      std::fflush(stdout);
    }
    int received = 0;
    sigwait(&signals, &received);
    service.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick-service: %s\n", e.what());
    return 1;
  }
  return 0;
}
