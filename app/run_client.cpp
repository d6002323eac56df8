#include "app/run_client.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThreadPool>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/tform1.h"
#include "demo_service/demo_server.h"
#include "service/command_line.h"
#include "service/curl_library.h"
#include "service/service_choice.h"
#include "tarnwick_version.h"
#include "ui/platform.h"
#include "ui/theme.h"

namespace {

// The client's own settings file, in the desktop's configuration folder.
QString SettingsFilePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
      .filePath(QStringLiteral("tarnwick.ini"));
}

struct ClientOptions {
  bool demo = false;
  std::optional<QString> service;
  demo::ServiceOptions demoOptions;
  bool demoOptionsGiven = false;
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
  if (!alias) {
    cl.addOption(service);
    cl.addOption(demo);
  }
  cl.addOption(latency);
  cl.addOption(rateLimit);
  if (const std::optional<int> done = cl.parse(argc, argv)) return done;
  if (!cl.readInt(latency, 0, 60000, options.demoOptions.latencyMs) ||
      !cl.readInt(rateLimit, 0, 1000000, options.demoOptions.rateLimit)) {
    return ProgramCommandLine::kUsageError;
  }
  options.demoOptionsGiven = cl.isSet(latency) || cl.isSet(rateLimit);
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
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwick.png")));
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
  if (options.demoOptionsGiven && !demoService) {
    PrintError(QStringLiteral("tarnwick: --latency and --rate-limit apply to the built-in demo service only; this "
                              "run uses %1 from %2.\nTry 'tarnwick --help' for more information.")
                   .arg(choice.baseUrl, DescribeSource(choice.source, inputs.settingsPath)));
    return ProgramCommandLine::kUsageError;
  }

  const std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwick.png")));
  QApplication::setDesktopFileName(QStringLiteral("uk.tarnwick.Tarnwick"));
  ApplyDarkTheme(*app);

  std::unique_ptr<demo::DemoService> demo;
  QString baseUrl = choice.baseUrl;
  if (demoService) {
    // The demo keeps its traders and its outbox in one place, whichever program started it.
    options.demoOptions.dataDir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                      .filePath(QStringLiteral("tarnwick-demo"));
    try {
      demo = std::make_unique<demo::DemoService>(options.demoOptions);
      demo->start();
    } catch (const std::exception& e) {
      const QString message =
          QStringLiteral("The built-in demo service could not start: %1").arg(QString::fromLocal8Bit(e.what()));
      PrintError(QStringLiteral("tarnwick: ") + message);
      MakeMessageBox(nullptr, message, false)->exec();
      return 1;
    }
    baseUrl = demo->baseUrl();
    PrintError(QStringLiteral("Tarnwick demo: service at %1\nTrader verification e-mails are written to %2")
                   .arg(baseUrl, demo->outboxPath()));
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
  // A request still in flight may take up to its time-out; every file is already
  // written in full, so do not wait for it on the way out.
  QThreadPool::globalInstance()->clear();
  if (QThreadPool::globalInstance()->activeThreadCount() > 0) std::_Exit(rc);
  demo.reset();
  ShutdownCurl();
  return rc;
}
