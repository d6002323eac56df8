#include "ui/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The name of the desktop entry and of the icon.
const QString kAppId = QStringLiteral("uk.tarnwick.Tarnwick");
// The action a server invokes when the notification itself is clicked.
const QString kDefaultAction = QStringLiteral("default");

// Most servers read the body as markup, where these three mean something; the
// summary is plain text by definition.
QString PlainBody(QString text) {
  return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
      .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
      .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* parent, std::function<QDBusConnection()> openBus)
    : QObject(parent), openBus_(std::move(openBus)) {}

bool DesktopNotifier::ensureConnected() {
  if (!bus_) {
    bus_ = openBus_ ? openBus_() : QDBusConnection::sessionBus();
    if (bus_->isConnected()) {
      // Qt D-Bus connects bus signals only to slots named by signature. Any
      // sender is heard: servers come and go, so each signal is checked
      // against the service that showed the notification.
      bus_->connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString, QDBusMessage)));
      bus_->connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint, QDBusMessage)));
    }
  }
  return bus_->isConnected();
}

void DesktopNotifier::notify(const QString& summary, const QString& body, std::function<void()> activated) {
  if (!ensureConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  const QVariantMap hints{{QStringLiteral("desktop-entry"), kAppId}};
  call << QStringLiteral("Tarnwick") << uint(0) << kAppId << summary << PlainBody(body)
       << QStringList{kDefaultAction, QStringLiteral("Open")} << hints << int(-1);  // -1: the server's own time-out
  auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, activated = std::move(activated)](QDBusPendingCallWatcher* w) mutable {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            // No service, or one that refused: nothing was shown, and nobody needs telling.
            if (reply.isError()) return;
            shown_[reply.value()] = Shown{reply.reply().service(), std::move(activated)};
          });
}

void DesktopNotifier::actionInvoked(uint id, const QString& action, const QDBusMessage& message) {
  const auto it = shown_.find(id);
  if (it == shown_.end() || it->second.service != message.service() || action != kDefaultAction) return;
  // A copy: the entry may go while the callback runs.
  const std::function<void()> activated = it->second.activated;
  if (activated) activated();
}

void DesktopNotifier::notificationClosed(uint id, uint, const QDBusMessage& message) {
  const auto it = shown_.find(id);
  if (it != shown_.end() && it->second.service == message.service()) shown_.erase(it);
}
