#include "app/run_client.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <exception>
#include <memory>

#include "app/demo_process.h"
#include "app/tform1.h"
#include "demo_service/stock_date.h"
#include "service/command_line.h"
#include "service/curl_library.h"
#include "service/service_choice.h"
#include "tarnwick_version.h"
#include "ui/platform.h"
#include "ui/theme.h"
#include "ui/window_icon.h"

namespace {

// The built-in demo's port when it is free, so that the plate links it gives
// (kept in the shortlist, say) still open after a restart. Below the range the
// system hands out to outgoing connections, so those never hold it.
constexpr int kBuiltInDemoPort = 28417;

// The client's own settings file, in the desktop's configuration folder.
QString SettingsFilePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(QStringLiteral("tarnwick.ini"));
}

struct ClientOptions {
  bool demo = false;
  std::optional<QString> service;
  // What the demo service is started with (--latency, --rate-limit, --today), checked here.
  QStringList demoOptions;
};

// Reads the command line; an exit status when the program is done already.
std::optional<int> ReadCommandLine(int argc, char* argv[], ClientProgram program, ClientOptions& options) {
  const bool alias = program == ClientProgram::Demo;
  ProgramCommandLine cl(
      alias ? QStringLiteral("tarnwick-demo") : QStringLiteral("tarnwick"),
      alias ? QStringLiteral("Tarnwick with its built-in demo service and made-up data (the same as tarnwick --demo).")
            : QStringLiteral("Finds personalised UK registrations that read as a word.\n\n"
                             "The service is the first of: --service; the environment variable %1; the %2 key "
                             "of %3; the build's default. With none of them, or with --demo, the built-in demo "
                             "service runs inside the program, and the window says \"demo data\".")
                  .arg(QLatin1String(kServiceEnvironmentVariable), QLatin1String(kServiceSettingsKey),
                       SettingsFilePath()));
  const QCommandLineOption service(QStringLiteral("service"),
                                   QStringLiteral("Use the web service at URL: https://…/, or http://…/ on this "
                                                  "computer only (localhost, 127.0.0.0/8, ::1)."),
                                   QStringLiteral("URL"));
  const QCommandLineOption demo(QStringLiteral("demo"),
                                QStringLiteral("Use the built-in demo service and its made-up data."));
  const QCommandLineOption latency(QStringLiteral("latency"),
                                   QStringLiteral("Demo only: wait MS milliseconds before each search, range and list "
                                                  "reply (0 to 60000)."),
                                   QStringLiteral("MS"));
  const QCommandLineOption rateLimit(QStringLiteral("rate-limit"),
                                     QStringLiteral("Demo only: allow N searches in 10 seconds, then answer \"too many "
                                                    "requests\" (0: no limit)."),
                                     QStringLiteral("N"));
  const QCommandLineOption today(QStringLiteral("today"),
                                 QStringLiteral("Demo only: offer the stock of DAY, a date (YYYY-MM-DD) or a number "
                                                "of days from today (-1: yesterday), and go on from there day by day."),
                                 QStringLiteral("DAY"));
  if (!alias) {
    cl.addOption(service);
    cl.addOption(demo);
  }
  cl.addOption(latency);
  cl.addOption(rateLimit);
  cl.addOption(today);
  if (const std::optional<int> done = cl.parse(argc, argv)) return done;
  int latencyMs = 0;
  int rateLimitPerTen = 0;
  if (!cl.readInt(latency, 0, 60000, latencyMs) || !cl.readInt(rateLimit, 0, 1000000, rateLimitPerTen)) {
    return ProgramCommandLine::kUsageError;
  }
  if (cl.isSet(today) && !demo::ReadDayShift(cl.value(today), QDate::currentDate())) {
    return cl.usageError(demo::DayShiftError(cl.value(today)));
  }
  for (const QCommandLineOption* option : {&latency, &rateLimit, &today}) {
    if (cl.isSet(*option))
      options.demoOptions << QStringLiteral("--") + option->names().constFirst() << cl.value(*option);
  }
  options.demo = alias || cl.isSet(demo);
  if (!alias && cl.isSet(service)) {
    if (options.demo) return cl.usageError(QStringLiteral("--demo and --service cannot be used together."));
    options.service = cl.value(service);
  }
  return std::nullopt;
}

// Whether a window can be shown at all; without one, a message goes to standard
// error only (a QApplication with no display would end the program).
bool CanShowWindows() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

// Qt ends a program with abort() when it cannot reach the window system it was
// pointed at (a $DISPLAY with no X server behind it, say, as when the server
// itself could not start): SIGABRT, and nothing said where standard error goes
// nowhere. While the application object is being made, that end is a plain one
// instead: the reason on standard error and exit status 1. Nothing has been
// started or written yet that would need an orderly way out.
class WindowSystemGuard {
 public:
  WindowSystemGuard() { previous_ = qInstallMessageHandler(&Handle); }
  ~WindowSystemGuard() { qInstallMessageHandler(previous_); }
  WindowSystemGuard(const WindowSystemGuard&) = delete;
  WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
      PrintError(QStringLiteral("tarnwick: the window system cannot be reached: ") + message.simplified());
      std::_Exit(1);
    }
    if (previous_) {
      previous_(type, context, message);
    } else {
      PrintError(qFormatLogMessage(type, context, message));
    }
  }
  static inline QtMessageHandler previous_ = nullptr;
};

// The application object, made under the guard above.
std::unique_ptr<QApplication> MakeApplication(int& argc, char* argv[]) {
  const WindowSystemGuard guard;
  return std::make_unique<QApplication>(argc, argv);
}

// Refuses to start: on standard error, and in a box for whoever started the
// program from a menu.
int Refuse(int argc, char* argv[], const QString& message, int status) {
  PrintError(QStringLiteral("tarnwick: ") + message);
  if (!CanShowWindows()) return status;
  const std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
  QApplication::setWindowIcon(WindowIcon());
  ApplyDarkTheme(*app);
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(nullptr, message, false);
  box->setIcon(QMessageBox::Critical);
  box->exec();
  return status;
}

}  // namespace

int RunClient(int argc, char* argv[], ClientProgram program, const std::function<void(TPlatform&)>& adjust) {
  // One name for the client and its alias: one settings folder, one taskbar entry.
  QCoreApplication::setApplicationName(QStringLiteral("tarnwick"));
  QCoreApplication::setApplicationVersion(QLatin1String(kTarnwickVersion));
  ClientOptions options;
  if (const std::optional<int> done = ReadCommandLine(argc, argv, program, options)) return *done;

  ServiceInputs inputs;
  inputs.demoRequested = options.demo;
  inputs.commandLine = options.service;
  if (qEnvironmentVariableIsSet(kServiceEnvironmentVariable)) {
    inputs.environment = qEnvironmentVariable(kServiceEnvironmentVariable);
  }
  inputs.settingsPath = SettingsFilePath();
  inputs.settingsFile = [path = inputs.settingsPath] { return ReadServiceSetting(path); };
  inputs.buildTime = BuildTimeServiceAddress();
  const ServiceChoice choice = ChooseService(inputs);
  if (!choice.refusal.isEmpty()) {
    return Refuse(argc, argv, choice.refusal,
                  choice.source == ServiceSource::CommandLine ? ProgramCommandLine::kUsageError : 1);
  }
  const bool demoService = choice.source == ServiceSource::BuiltInDemo;
  if (!options.demoOptions.isEmpty() && !demoService) {
    PrintError(QStringLiteral("tarnwick: --latency, --rate-limit and --today apply to the built-in demo service "
                              "only; this run uses %1 from %2.\nTry 'tarnwick --help' for more information.")
                   .arg(choice.baseUrl, DescribeSource(choice.source, inputs.settingsPath)));
    return ProgramCommandLine::kUsageError;
  }

  const std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
  QApplication::setWindowIcon(WindowIcon());
  QApplication::setDesktopFileName(QStringLiteral("uk.tarnwick.Tarnwick"));
  ApplyDarkTheme(*app);

  DemoProcess demo;
  QString baseUrl = choice.baseUrl;
  if (demoService) {
    // The demo keeps its traders and its outbox in one place, whichever program started it.
    const QString dataDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                .filePath(QStringLiteral("tarnwick-demo"));
    QString error;
    if (!demo.start(dataDir, kBuiltInDemoPort, options.demoOptions, error)) {
      const QString message = QStringLiteral("The built-in demo service could not start: %1").arg(error);
      PrintError(QStringLiteral("tarnwick: ") + message);
      MakeMessageBox(nullptr, message, false)->exec();
      return 1;
    }
    baseUrl = demo.baseUrl();
    PrintError(QStringLiteral("Tarnwick demo: service at %1\nTrader verification e-mails are written to %2")
                   .arg(baseUrl, demo.outboxPath()));
  }

  int rc = 0;
  {
    TPlatform platform = TPlatform::Production(baseUrl);
    platform.demoService = demoService;
    if (adjust) adjust(platform);
    TForm1 form(platform);
    form.show();
    rc = QApplication::exec();
  }
  // The window has gone, and with it every exchange: closing cancelled them and
  // waited for their threads. The demo, if it ran, stops now.
  demo.stop();
  ShutdownCurl();
  return rc;
}
