#include "ui/platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include "ui/desktop_notifier.h"

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text, bool question) {
  auto box =
      std::make_unique<QMessageBox>(question ? QMessageBox::Question : QMessageBox::NoIcon, QStringLiteral("Tarnwick"),
                                    text, question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, parent);
  // Messages carry text from the service; it is shown as it is, never as markup.
  box->setTextFormat(Qt::PlainText);
  if (question) box->setDefaultButton(QMessageBox::No);
  // Its buttons are plain text: the program's style gives dialog buttons no icons.
  return box;
}

TPlatform TPlatform::Production(const QString& baseUrl) {
  TPlatform p;
  p.baseUrl = baseUrl;
  p.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!p.documentsDir.isEmpty()) QDir().mkpath(p.documentsDir);
  p.showMessage = [](QWidget* parent, const QString& text) { MakeMessageBox(parent, text, false)->exec(); };
  p.confirm = [](QWidget* parent, const QString& text, std::function<void(bool)> answer) {
    QMessageBox* box = MakeMessageBox(parent, text, true).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [answer = std::move(answer)](int result) { answer(result == QMessageBox::Yes); });
    box->open();
  };
  p.openLink = [](const QString& link) { return QDesktopServices::openUrl(QUrl(link)); };
  p.now = [] { return QDateTime::currentDateTime(); };
  p.chooseSaveFile = [](QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export shortlist"), suggested,
                                        QStringLiteral("CSV files (*.csv)"));
  };
  p.notify = [](const QString& summary, const QString& body, std::function<void()> activated) {
    // One notifier for the program, made (and so connected to the bus) by the
    // first notification rather than at start-up; it goes with the application.
    static QPointer<DesktopNotifier> shared;
    if (!shared) shared = new DesktopNotifier(qApp);
    shared->notify(summary, body, std::move(activated));
  };
  return p;
}
