#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The built-in demo service, run as a program of its own (tarnwick-service)
// beside the window: the client carries none of the service's code or
// libraries, and loads none of them when it talks to another service. The
// service ends with the window, and with the client should the client die.
class DemoProcess {
 public:
  DemoProcess() = default;
  ~DemoProcess();
  DemoProcess(const DemoProcess&) = delete;
  DemoProcess& operator=(const DemoProcess&) = delete;

  // Starts the service on 127.0.0.1, on `port` when it is free, keeping its data
  // in `dataDir`, with `options` passed on (--latency, --rate-limit, --today).
  // True once it listens; else false with the reason in `error`.
  bool start(const QString& dataDir, int port, const QStringList& options, QString& error);
  const QString& baseUrl() const { return baseUrl_; }
  const QString& outboxPath() const { return outboxPath_; }

  // Asks the service to stop and waits a moment for it.
  void stop();

 private:
  QProcess process_;
  QString baseUrl_;
  QString outboxPath_;
};

// Where the service program is: beside the client (as installed), in the build
// tree's folder for it, or on the PATH. Empty when it is nowhere.
QString DemoServiceProgram();
