#include "app/about_box.h"

#include <QAbstractButton>
#include <QFile>
#include <QIcon>
#include <QMessageBox>

#include "tarnwick_version.h"
#include "ui/platform.h"

namespace {

QString CopyrightText() {
  QFile file(QStringLiteral(":/licences/copyright"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

QList<BundledPart> BundledParts() {
  return {
      {QStringLiteral("The plate font, DejaVu Sans Condensed Bold"), QStringLiteral("Bitstream-Vera")},
      {QStringLiteral("Qt 6"), QStringLiteral("LGPL-3 or GPL-2")},
      {QStringLiteral("libcurl"), QStringLiteral("curl")},
      {QStringLiteral("pugixml"), QStringLiteral("MIT")},
      {QStringLiteral("SimpleIni"), QStringLiteral("MIT")},
      {QStringLiteral("cpp-httplib"), QStringLiteral("MIT")},
      {QStringLiteral("SQLite"), QStringLiteral("public-domain")},
  };
}

QMessageBox* MakeAboutBox(QWidget* parent, const TPlatform& platform) {
  QString parts;
  for (const BundledPart& part : BundledParts()) parts += QStringLiteral("\n  %1: %2").arg(part.name, part.licence);
  const QString service = platform.demoService ? QStringLiteral("built-in demo") : platform.baseUrl;
  auto* box =
      new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About Tarnwick"),
                      QStringLiteral("Tarnwick %1").arg(QLatin1String(kTarnwickVersion)), QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("AboutBox"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setInformativeText(QStringLiteral("Personalised UK registrations that read as a word.\n\n"
                                         "Service: %1\n\n"
                                         "Licence: MIT, \u00A9 2026 The Tarnwick developers.\n\n"
                                         "Built with:%2")
                              .arg(service, parts));
  // The service address is whatever the user gave: shown as it is, never as markup.
  box->setTextFormat(Qt::PlainText);
  box->setDetailedText(CopyrightText());
  for (QAbstractButton* b : box->buttons()) b->setIcon(QIcon());  // plain buttons, as in every other box
  return box;
}
