#include "ui/desktop_notifier.h"

#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "tests/support/test_platform.h"
#include "ui/platform.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// A bus of the test's own: a dbus-daemon on a socket in a temporary folder,
// with no services to start, ended with the test.
class PrivateBus {
 public:
  static QString daemonPath() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }

  // False when the daemon did not start or did not say where it listens.
  bool start() {
    const QString config = dir_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // No <servicedir>: nothing is started on demand, so a service is there only when a test registers it.
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig>\n"
                              "  <type>session</type>\n"
                              "  <listen>unix:path=%1</listen>\n"
                              "  <auth>EXTERNAL</auth>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow send_destination=\"*\"/>\n"
                              "    <allow receive_sender=\"*\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n")
                   .arg(dir_.filePath(QStringLiteral("bus")))
                   .toUtf8());
    file.close();
    daemon_.start(daemonPath(), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                 QStringLiteral("--print-address")});
    if (!daemon_.waitForStarted()) return false;
    // The address is printed once the daemon listens.
    WaitFor([this] { return daemon_.canReadLine() || daemon_.state() == QProcess::NotRunning; });
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return !address_.isEmpty();
  }

  ~PrivateBus() { stop(); }

  void stop() {
    daemon_.kill();
    daemon_.waitForFinished();
  }

  const QString& address() const { return address_; }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
};

// What one Notify call carried, and the id it was given.
struct NotifyCall {
  uint id = 0;
  QString appName;
  uint replacesId = 0;
  QString appIcon;
  QString summary;
  QString body;
  QStringList actions;
  QVariantMap hints;
  int expireTimeout = 0;
};

// The notification service's side, recording every Notify; ids start at 7 so
// that a notification never has the id 0 that a default value would give.
class FakeNotifications : public QObject {
  Q_OBJECT

 public:
  std::vector<NotifyCall> calls;
  uint nextId = 7;
  const NotifyCall* find(const QString& summary) const {
    for (const NotifyCall& c : calls)
      if (c.summary == summary) return &c;
    return nullptr;
  }
};

class NotificationsAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  explicit NotificationsAdaptor(FakeNotifications* server) : QDBusAbstractAdaptor(server), server_(server) {}

 public Q_SLOTS:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
              const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout) {
    const uint id = server_->nextId++;
    server_->calls.push_back({id, appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    return id;
  }
  QStringList GetCapabilities() {
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
  }
  QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("Tarnwick tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-notifications");
  }

 Q_SIGNALS:
  void ActionInvoked(uint id, const QString& actionKey);
  void NotificationClosed(uint id, uint reason);

 private:
  FakeNotifications* server_;
};

// Collects what Qt would print (warnings included) while it lives.
class QtMessages {
 public:
  QtMessages() {
    const QMutexLocker lock(&mutex());
    current() = &messages_;
    previous_ = qInstallMessageHandler(&QtMessages::record);
  }
  ~QtMessages() {
    const QMutexLocker lock(&mutex());
    qInstallMessageHandler(previous_);
    current() = nullptr;
  }
  QStringList all() const {
    const QMutexLocker lock(&mutex());
    return messages_;
  }

 private:
  static QMutex& mutex() {
    static QMutex m;
    return m;
  }
  static QStringList*& current() {
    static QStringList* list = nullptr;
    return list;
  }
  static void record(QtMsgType, const QMessageLogContext&, const QString& text) {
    const QMutexLocker lock(&mutex());
    if (current()) current()->append(text);
  }
  QStringList messages_;
  QtMessageHandler previous_ = nullptr;
};

// Sets an environment variable while it lives.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~EnvironmentOverride() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// A notification's callback: how often it ran, and on which thread.
struct Activation {
  int runs = 0;
  QThread* thread = nullptr;
  std::function<void()> callback() {
    return [this] {
      ++runs;
      thread = QThread::currentThread();
    };
  }
};

class DesktopNotifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PrivateBus::daemonPath().isEmpty()) {
      GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon), so there is no bus to test against";
    }
    ASSERT_TRUE(bus_.start()) << "dbus-daemon did not start";
    server_.emplace(QDBusConnection::connectToBus(bus_.address(), QStringLiteral("fake-notifications")));
    ASSERT_TRUE(server_->isConnected()) << server_->lastError().message().toStdString();
  }
  void TearDown() override {
    server_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    for (const QString& name : std::as_const(opened_)) QDBusConnection::disconnectFromBus(name);
  }

  // A connection of its own to the test's bus, closed with the test.
  QDBusConnection open(const QString& name) {
    opened_.append(name);
    return QDBusConnection::connectToBus(bus_.address(), name);
  }
  // How a notifier under test opens its bus: a connection of its own.
  std::function<QDBusConnection()> notifierBus() {
    return [this] { return open(QStringLiteral("notifier")); };
  }

  // The notification service appears on the bus.
  void startService() {
    ASSERT_TRUE(server_->registerObject(kPath, &fake_, QDBusConnection::ExportAdaptors));
    ASSERT_TRUE(server_->registerService(kService)) << server_->lastError().message().toStdString();
  }

  // The service sends a signal, as it does when the user acts on a notification.
  void invoke(uint id, const QString& action) { Q_EMIT adaptor_->ActionInvoked(id, action); }
  void close(uint id) { Q_EMIT adaptor_->NotificationClosed(id, 2); }  // 2: dismissed by the user

  // Connections on the bus apart from the daemon itself.
  int clients() {
    int n = 0;
    for (const QString& name : server_->interface()->registeredServiceNames().value())
      n += name.startsWith(QLatin1Char(':'));
    return n;
  }

  PrivateBus bus_;
  std::optional<QDBusConnection> server_;
  QStringList opened_;
  FakeNotifications fake_;
  NotificationsAdaptor* adaptor_ = new NotificationsAdaptor(&fake_);
};

TEST_F(DesktopNotifierTest, ShowsPlainTextAndRunsTheCallbackOfTheNotificationActivated) {
  startService();
  QtMessages messages;
  DesktopNotifier notifier(nullptr, notifierBus());
  Activation rose, other;
  notifier.notify(QStringLiteral("ROSE"), QStringLiteral("2 new plates, 1 cheaper"), rose.callback());
  notifier.notify(QStringLiteral("R&B <1>"), QStringLiteral("<b>1 new</b> & \"cheaper\""), other.callback());
  ASSERT_TRUE(WaitFor([&] { return fake_.calls.size() == 2; }));

  // The summary is plain text by definition; the body would be read as markup.
  const struct {
    QString summary, body;
  } expected[] = {
      {QStringLiteral("ROSE"), QStringLiteral("2 new plates, 1 cheaper")},
      {QStringLiteral("R&B <1>"), QStringLiteral("&lt;b&gt;1 new&lt;/b&gt; &amp; \"cheaper\"")},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.summary.toStdString());
    const NotifyCall* call = fake_.find(e.summary);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->body, e.body);
    EXPECT_EQ(call->appName, QStringLiteral("Tarnwick"));
    EXPECT_EQ(call->replacesId, 0u);
    EXPECT_EQ(call->appIcon, QStringLiteral("uk.tarnwick.Tarnwick"));
    EXPECT_EQ(call->actions, QStringList({QStringLiteral("default"), QStringLiteral("Open")}));
    EXPECT_EQ(call->hints.keys(), QStringList{QStringLiteral("desktop-entry")});
    EXPECT_EQ(call->hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("uk.tarnwick.Tarnwick"));
    EXPECT_EQ(call->expireTimeout, -1);
  }
  const uint roseId = fake_.find(QStringLiteral("ROSE"))->id;
  const uint otherId = fake_.find(QStringLiteral("R&B <1>"))->id;

  // Signals that are not the user activating one of ours change nothing: the
  // same id from another connection on the bus, another action, another id.
  {
    QDBusConnection impostor = open(QStringLiteral("impostor"));
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << otherId << QStringLiteral("default");
    ASSERT_TRUE(impostor.send(signal));
    // A round trip to the daemon: the signal has been passed on before the fake's below.
    impostor.interface()->registeredServiceNames();
  }
  invoke(roseId, QStringLiteral("dismiss"));
  invoke(otherId + 100, QStringLiteral("default"));
  invoke(otherId, QStringLiteral("default"));
  ASSERT_TRUE(WaitFor([&] { return other.runs > 0; }));
  EXPECT_EQ(other.runs, 1);
  EXPECT_EQ(rose.runs, 0);
  EXPECT_EQ(other.thread, QThread::currentThread());

  // A closed notification is forgotten; the other one still answers.
  close(otherId);
  invoke(otherId, QStringLiteral("default"));
  invoke(roseId, QStringLiteral("default"));
  ASSERT_TRUE(WaitFor([&] { return rose.runs > 0; }));
  EXPECT_EQ(rose.runs, 1);
  EXPECT_EQ(other.runs, 1);
  EXPECT_EQ(messages.all(), QStringList());
}

TEST_F(DesktopNotifierTest, WithoutTheServiceNothingIsShownUntilItComes) {
  QtMessages messages;
  const QDBusConnection client = open(QStringLiteral("notifier"));
  int opened = 0;
  DesktopNotifier notifier(nullptr, [&] {
    ++opened;
    return client;
  });
  EXPECT_EQ(opened, 0) << "connected before the first notification";
  Activation first, second;
  notifier.notify(QStringLiteral("ROSE"), QStringLiteral("2 new plates"), first.callback());
  EXPECT_EQ(opened, 1);
  // A round trip on the notifier's connection: the bus's answer to the
  // notification (no such service) arrived before it ends, and is handled by
  // the events that follow.
  client.interface()->isServiceRegistered(kService);
  Pump();

  // A service started later (as a desktop may) shows the next notification.
  startService();
  notifier.notify(QStringLiteral("KIM"), QStringLiteral("1 cheaper"), second.callback());
  ASSERT_TRUE(WaitFor([&] { return fake_.find(QStringLiteral("KIM")) != nullptr; }));
  invoke(fake_.find(QStringLiteral("KIM"))->id, QStringLiteral("default"));
  ASSERT_TRUE(WaitFor([&] { return second.runs > 0; }));
  EXPECT_EQ(first.runs, 0);
  EXPECT_EQ(fake_.calls.size(), 1u);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(messages.all(), QStringList());
}

TEST_F(DesktopNotifierTest, ABusThatGoesAwayEndsNothingButTheNotifications) {
  startService();
  QtMessages messages;
  DesktopNotifier notifier(nullptr, notifierBus());
  Activation rose;
  notifier.notify(QStringLiteral("ROSE"), QStringLiteral("2 new plates"), rose.callback());
  ASSERT_TRUE(WaitFor([&] { return !fake_.calls.empty(); }));

  bus_.stop();
  ASSERT_TRUE(WaitFor([&] { return !server_->isConnected(); }));
  notifier.notify(QStringLiteral("KIM"), QStringLiteral("1 cheaper"), rose.callback());
  Pump();
  EXPECT_EQ(fake_.calls.size(), 1u);
  EXPECT_EQ(rose.runs, 0);
  EXPECT_EQ(messages.all(), QStringList());
}

TEST_F(DesktopNotifierTest, TheProgramsNotifierUsesTheSessionBusFromItsFirstNotification) {
  startService();
  const EnvironmentOverride sessionBus("DBUS_SESSION_BUS_ADDRESS", bus_.address().toUtf8());
  // The program's platform makes the user's documents folder: a temporary home.
  QTemporaryDir home;
  const EnvironmentOverride homeDir("HOME", home.path().toUtf8());
  const EnvironmentOverride config("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
  QtMessages messages;
  const int before = clients();
  const TPlatform platform = TPlatform::Production(QStringLiteral("http://127.0.0.1:9/"));
  Pump();
  EXPECT_EQ(clients(), before) << "connected before the first notification";

  Activation rose;
  platform.notify(QStringLiteral("ROSE"), QStringLiteral("2 new plates, 1 cheaper"), rose.callback());
  ASSERT_TRUE(WaitFor([&] { return !fake_.calls.empty(); }));
  EXPECT_EQ(fake_.calls[0].summary, QStringLiteral("ROSE"));
  invoke(fake_.calls[0].id, QStringLiteral("default"));
  ASSERT_TRUE(WaitFor([&] { return rose.runs > 0; }));
  EXPECT_EQ(clients(), before + 1);
  EXPECT_EQ(messages.all(), QStringList());
}

TEST(DesktopNotifierNoBus, NothingFailsWhereTheBusCannotBeReached) {
  QTemporaryDir dir;
  QtMessages messages;
  const QString address = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus"));
  DesktopNotifier notifier(nullptr, [&] { return QDBusConnection::connectToBus(address, QStringLiteral("no-bus")); });
  Activation rose;
  notifier.notify(QStringLiteral("ROSE"), QStringLiteral("2 new plates"), rose.callback());
  notifier.notify(QStringLiteral("KIM"), QStringLiteral("1 cheaper"), rose.callback());
  Pump();
  EXPECT_EQ(rose.runs, 0);
  EXPECT_EQ(messages.all(), QStringList());
  QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

}  // namespace

#include "desktop_notifier_test.moc"
