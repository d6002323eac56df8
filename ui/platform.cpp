#include "ui/platform.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

#include "service/service_text.h"

TPlatform TPlatform::Production() {
  TPlatform p;
  p.baseUrl = BaseUrl();
  p.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!p.documentsDir.isEmpty()) QDir().mkpath(p.documentsDir);
  p.showMessage = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarnwick"), text, QMessageBox::Ok, parent);
    for (QAbstractButton* b : box.buttons()) b->setIcon(QIcon());  // plain buttons, whatever the desktop theme
    box.exec();
  };
  p.confirm = [](QWidget* parent, const QString& text, std::function<void(bool)> answer) {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Tarnwick"), text,
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::No);
    for (QAbstractButton* b : box->buttons()) b->setIcon(QIcon());
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [answer = std::move(answer)](int result) { answer(result == QMessageBox::Yes); });
    box->open();
  };
  p.openLink = [](const QString& link) { return QDesktopServices::openUrl(QUrl(link)); };
  p.now = [] { return QDateTime::currentDateTime(); };
  return p;
}
