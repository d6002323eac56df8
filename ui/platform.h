#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "service/endpoints.h"

class QMessageBox;
class QWidget;

// Everything the window needs from the outside world, handed in at construction
// so that tests can replace each piece without a display or a network.
struct TPlatform {
  QString baseUrl;  // ends in "/"
  // The service is the demo built into this program: its data is made up, and
  // the window says so.
  bool demoService = false;
  QString documentsDir;  // where the two INI files live
  // A modal message with one OK button.
  std::function<void(QWidget* parent, const QString& text)> showMessage;
  // An asynchronous Yes/No question; No is the default answer.
  std::function<void(QWidget* parent, const QString& text, std::function<void(bool yes)> answer)> confirm;
  // Asks the system to open a link with its default handler; true when accepted.
  std::function<bool(const QString& link)> openLink;
  std::function<QDateTime()> now;
  // A Save dialog: the path chosen for a new file, starting at `suggested`;
  // empty when the user cancelled.
  std::function<QString(QWidget* parent, const QString& suggested)> chooseSaveFile;
  // A desktop notification, its summary and body plain text; `activated` runs
  // on the UI thread when the user activates it. Where the desktop has no
  // notification service nothing is shown and nothing fails.
  std::function<void(const QString& summary, const QString& body, std::function<void()> activated)> notify;
  // Every request time-out is multiplied by this; 1 in the product. Tests shrink
  // it so that a time-out can be seen in milliseconds rather than a minute.
  double timeoutScale = 1.0;
  // How long after the first frame the start-up load begins; tests use 0.
  int startDelayMs = 150;
  // Watched searches are checked one at a time this far apart, and a round
  // every this often; tests shorten both.
  int watchSpacingMs = 10 * 1000;
  int watchRoundMs = 60 * 60 * 1000;

  endpoints::Timeouts scaled(endpoints::Timeouts t) const {
    return {static_cast<int>(t.connectMs * timeoutScale), static_cast<int>(t.responseMs * timeoutScale)};
  }

  // The real thing for the service at `baseUrl`: the user's documents folder,
  // QMessageBox, QDesktopServices, the system clock and the desktop's
  // notification service.
  static TPlatform Production(const QString& baseUrl);
};

// The product's message box: one OK button, or Yes and No with No the default;
// the text is plain text.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text, bool question);
