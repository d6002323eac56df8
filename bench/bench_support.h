#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <algorithm>
#include <vector>

#include "ui/platform.h"

// A window platform for benchmarks: a loopback port nothing listens on (so no
// request leaves the machine and every probe fails at once), no documents
// folder (nothing is read or written), and messages that do not block.
inline TPlatform BenchPlatform() {
  TPlatform p;
  p.baseUrl = QStringLiteral("http://127.0.0.1:9/");
  p.showMessage = [](QWidget*, const QString&) {};
  p.confirm = [](QWidget*, const QString&, std::function<void(bool)> answer) { answer(false); };
  p.openLink = [](const QString&) { return false; };
  p.now = [] { return QDateTime::currentDateTime(); };
  return p;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Resident memory of this process in KiB, from /proc.
inline long ResidentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

// The most resident memory this process has had, in KiB (VmHWM).
inline long PeakResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return 0;
}

inline void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}
