#pragma once

#include <QCoreApplication>
#include <QTimer>

// With TARNWICK_QUIT_AFTER_MS set, the program leaves on its own after that
// long, through the event loop's end and main's return: a heap profiler then
// sees the whole run and writes its report.
inline void QuitAfterIfAsked() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("TARNWICK_QUIT_AFTER_MS", &ok);
  if (ok && ms > 0) QTimer::singleShot(ms, qApp, &QCoreApplication::quit);
}
