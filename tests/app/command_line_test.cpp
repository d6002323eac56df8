// The three programs run as a user runs them, as child processes. None of these
// runs gets as far as a window or a request: no display is offered, so a program
// that went on where it should have stopped fails instead of waiting.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
  int exitCode = -1;
  bool finished = false;
  QString out;
  QString err;
};

class CommandLineTest : public ::testing::Test {
 protected:
  QTemporaryDir home;

  // The user's folders are fresh temporary ones, so no real settings file is read.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TARNWICK_SERVICE_URL"}) {
      env.remove(QLatin1String(name));
    }
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    return env;
  }

  ProgramRun Start(const QString& program, const QStringList& args, const QProcessEnvironment& env) const {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    ProgramRun run;
    if (!process.waitForStarted(10000)) return run;
    run.finished = process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
      process.kill();
      process.waitForFinished(5000);
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
  }
  ProgramRun Start(const QString& program, const QStringList& args) const {
    return Start(program, args, Environment());
  }

  QString SettingsPath() const { return home.filePath(QStringLiteral("config/tarnwick/tarnwick.ini")); }
  void WriteSettings(const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(SettingsPath()).path());
    QFile f(SettingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};

const QString kClient = QStringLiteral(TARNWICK_CLIENT_PATH);
const QString kDemo = QStringLiteral(TARNWICK_DEMO_PATH);
const QString kService = QStringLiteral(TARNWICK_SERVICE_PATH);

}  // namespace

TEST_F(CommandLineTest, VersionAndHelpComeFromTheProjectAndEndTheProgram) {
  const std::pair<QString, const char*> programs[] = {
      {kClient, "tarnwick"}, {kDemo, "tarnwick-demo"}, {kService, "tarnwick-service"}};
  for (const auto& [path, name] : programs) {
    for (const char* option : {"--version", "-v"}) {
      const ProgramRun run = Start(path, {QLatin1String(option)});
      EXPECT_TRUE(run.finished) << name;
      EXPECT_EQ(run.exitCode, 0) << name << " " << option;
      EXPECT_EQ(run.out, QStringLiteral("%1 %2\n").arg(QLatin1String(name), QStringLiteral(TARNWICK_PROJECT_VERSION)))
          << name;
      EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    const ProgramRun help = Start(path, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << name;
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: %1 [options]").arg(QLatin1String(name))))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--version"))) << name;
    EXPECT_TRUE(help.out.contains(QStringLiteral("--today <DAY>"))) << name;  // every way to run the demo
  }
  // The client's help says where the service comes from.
  const ProgramRun help = Start(kClient, {QStringLiteral("--help")});
  for (const char* part : {"--service <URL>", "--demo", "TARNWICK_SERVICE_URL", "tarnwick/tarnwick.ini"}) {
    EXPECT_TRUE(help.out.contains(QLatin1String(part))) << part;
  }
}

TEST_F(CommandLineTest, UnknownOptionsAndBadValuesAreRefusedWithStatusTwo) {
  struct Case {
    QString program;
    QStringList args;
    const char* says;
  };
  const Case cases[] = {
      {kClient, {QStringLiteral("--bogus")}, "Unknown option 'bogus'"},
      {kClient,
       {QStringLiteral("--demo"), QStringLiteral("--latency"), QStringLiteral("abc")},
       "--latency takes a whole number from 0 to 60000, not 'abc'"},
      {kClient, {QStringLiteral("--demo"), QStringLiteral("--latency=-1")}, "--latency takes a whole number"},
      {kClient,
       {QStringLiteral("--demo"), QStringLiteral("--rate-limit"), QStringLiteral("2.5")},
       "--rate-limit takes a whole number"},
      {kClient,
       {QStringLiteral("--demo"), QStringLiteral("--today"), QStringLiteral("tomorrow")},
       "--today takes a date from 2000-01-01 to 2099-12-31 (YYYY-MM-DD) or a whole number of days from -3650 to 3650 "
       "(-1: yesterday), not 'tomorrow'"},
      {kClient, {QStringLiteral("--service")}, "Missing value after '--service'"},
      {kClient,
       {QStringLiteral("--demo"), QStringLiteral("--service=https://127.0.0.1:1/")},
       "--demo and --service cannot be used together"},
      {kClient, {QStringLiteral("stray")}, "unexpected argument 'stray'"},
      {kClient,
       {QStringLiteral("--service=https://127.0.0.1:1/"), QStringLiteral("--latency=5")},
       "apply to the built-in demo service only"},
      {kClient,
       {QStringLiteral("--service=https://127.0.0.1:1/"), QStringLiteral("--today=+1")},
       "--latency, --rate-limit and --today apply to the built-in demo service only"},
      {kClient,
       {QStringLiteral("--service"), QStringLiteral("http://example.org/")},
       "will not use the service address \"http://example.org/\" from --service: plain http:// is only allowed for "
       "this computer"},
      {kClient, {QStringLiteral("--service=ftp://127.0.0.1/")}, "ftp:// addresses are not used"},
      {kDemo, {QStringLiteral("--service=https://127.0.0.1:1/")}, "Unknown option 'service'"},
      {kDemo, {QStringLiteral("--latency"), QStringLiteral("abc")}, "--latency takes a whole number"},
      {kDemo, {QStringLiteral("--today=2026-02-30")}, "--today takes a date"},
      {kService, {QStringLiteral("--port"), QStringLiteral("70000")}, "--port takes a whole number from 0 to 65535"},
      {kService, {QStringLiteral("--port"), QStringLiteral("abc")}, "--port takes a whole number"},
      {kService, {QStringLiteral("--latency"), QStringLiteral("abc")}, "--latency takes a whole number"},
      {kService, {QStringLiteral("--rate-limit"), QStringLiteral("-3")}, "--rate-limit takes a whole number"},
      {kService, {QStringLiteral("--data=")}, "--data needs a folder"},
      {kService, {QStringLiteral("--today"), QStringLiteral("3651")}, "--today takes a date"},
      {kService, {QStringLiteral("--bogus")}, "Unknown option 'bogus'"},
  };
  for (const Case& c : cases) {
    const std::string what =
        (QFileInfo(c.program).fileName() + QLatin1Char(' ') + c.args.join(QLatin1Char(' '))).toStdString();
    const ProgramRun run = Start(c.program, c.args);
    EXPECT_TRUE(run.finished) << what;
    EXPECT_EQ(run.exitCode, 2) << what << "\n" << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << what << "\n" << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << what;
  }
}

TEST_F(CommandLineTest, AnAddressFromTheEnvironmentOrTheSettingsFileIsCheckedInThatOrder) {
  const QString rule = QStringLiteral("A service address must start with https://");
  // The environment comes before the settings file, which is not even read then.
  WriteSettings("Service=http://settings.example/\n");
  QProcessEnvironment env = Environment();
  env.insert(QStringLiteral("TARNWICK_SERVICE_URL"), QStringLiteral("ftp://127.0.0.1/"));
  ProgramRun run = Start(kClient, {}, env);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(
      run.err.contains(QStringLiteral("\"ftp://127.0.0.1/\" from the environment variable TARNWICK_SERVICE_URL")))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(rule));
  // Without it, the settings file in the user's configuration folder.
  run = Start(kClient, {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(
      run.err.contains(QStringLiteral("\"http://settings.example/\" from the settings file %1").arg(SettingsPath())))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(rule));
  // A settings file that is not a file stops the program rather than being passed over.
  QFile::remove(SettingsPath());
  QDir().mkpath(SettingsPath());
  run = Start(kClient, {});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(
      QStringLiteral("cannot read its settings file %1: it is not a regular file").arg(SettingsPath())))
      << run.err.toStdString();
}

// A window system that cannot be reached (a display with no server behind it,
// as when the server could not start) ends a client with a message and exit
// status 1, not with SIGABRT and nothing said.
TEST_F(CommandLineTest, AWindowSystemThatCannotBeReachedEndsTheClientWithAMessage) {
  QProcessEnvironment env = Environment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9473"));
  for (const QString& program : {kClient, kDemo}) {
    SCOPED_TRACE(program.toStdString());
    const ProgramRun run = Start(program, {QStringLiteral("--latency"), QStringLiteral("0")}, env);
    EXPECT_TRUE(run.finished) << "ended by a signal: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("tarnwick: the window system cannot be reached: ")))
        << run.err.toStdString();
    // Nothing of the demo service was started or written.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("data/tarnwick-demo"))));
  }
}
