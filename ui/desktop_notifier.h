#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>

class QDBusMessage;

// Shows desktop notifications through the freedesktop notification service on
// the session bus. It connects to the bus on the first notification, not
// before, so a program that never notifies pays nothing for it. A notification
// is sent without waiting for the service's answer; where there is no bus or
// no notification service nothing is shown and nothing is reported.
class DesktopNotifier : public QObject {
  Q_OBJECT

 public:
  // `openBus` gives the bus when the first notification is shown; by default
  // the session bus. Tests hand in a bus of their own.
  explicit DesktopNotifier(QObject* parent = nullptr, std::function<QDBusConnection()> openBus = {});

  // Summary and body are plain text. `activated` runs on this object's thread
  // when the user activates the notification (clicks it, or its "Open").
  void notify(const QString& summary, const QString& body, std::function<void()> activated);

 private Q_SLOTS:
  // The service's signals; the message tells which connection sent them.
  void actionInvoked(uint id, const QString& action, const QDBusMessage& message);
  void notificationClosed(uint id, uint reason, const QDBusMessage& message);

 private:
  bool ensureConnected();

  // One notification the service has shown: who showed it, since ids are only
  // unique per service, and what to run when it is activated.
  struct Shown {
    QString service;
    std::function<void()> activated;
  };

  std::function<QDBusConnection()> openBus_;
  std::optional<QDBusConnection> bus_;
  std::unordered_map<uint, Shown> shown_;
};
