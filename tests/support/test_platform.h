#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

#include "ui/platform.h"

// A platform for TForm1 under test: messages, confirmations and opened links are
// recorded, the documents folder is a fresh temporary folder and the clock is set
// by the test.
struct TestPlatform {
  QTemporaryDir docs;
  QStringList messages;
  // A real message box runs an event loop until it is closed; tests that care
  // let events through while a message is "shown".
  bool messagesRunEventLoop = false;
  QStringList opened;
  bool openAccepted = true;
  QDateTime clock = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
  QStringList questions;
  std::vector<std::function<void(bool)>> pendingAnswers;
  // What the Save dialog answers (empty: cancelled) and the paths it was offered.
  QString savePath;
  QStringList saveDialogs;
  // Desktop notifications shown ("summary / body"), and how to activate each.
  QStringList notifications;
  std::vector<std::function<void()>> activations;
  // Watched searches are checked this far apart, a round this often.
  int watchSpacingMs = 20;
  int watchRoundMs = 60 * 60 * 1000;

  TPlatform make(const QString& baseUrl, double timeoutScale = 1.0) {
    TPlatform p;
    p.baseUrl = baseUrl;
    p.documentsDir = docs.path();
    p.showMessage = [this](QWidget*, const QString& text) {
      messages.append(text);
      if (messagesRunEventLoop) {
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      }
    };
    p.confirm = [this](QWidget*, const QString& text, std::function<void(bool)> answer) {
      questions.append(text);
      pendingAnswers.push_back(std::move(answer));
    };
    p.openLink = [this](const QString& link) {
      opened.append(link);
      return openAccepted;
    };
    p.now = [this] { return clock; };
    p.chooseSaveFile = [this](QWidget*, const QString& suggested) {
      saveDialogs.append(suggested);
      return savePath;
    };
    p.watchSpacingMs = watchSpacingMs;
    p.watchRoundMs = watchRoundMs;
    p.notify = [this](const QString& summary, const QString& body, std::function<void()> activated) {
      notifications.append(summary + QStringLiteral(" / ") + body);
      activations.push_back(std::move(activated));
    };
    p.timeoutScale = timeoutScale;
    p.startDelayMs = 0;
    return p;
  }
};

// Runs the event loop until `done` holds or `timeoutMs` passes.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// Lets queued steps run for a while.
inline void Pump(int ms = 50) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
}
