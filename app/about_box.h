#pragma once

#include <QList>
#include <QString>

class QMessageBox;
class QWidget;
struct TPlatform;

// The parts the client is built with, each with its licence; the package's
// copyright file lists the same, in the same order.
struct BundledPart {
  QString name;
  QString licence;
};
QList<BundledPart> BundledParts();

// The About box: version, the service in use, the licence and the bundled parts,
// with the whole copyright file behind "Show Details". Made over `parent`, not
// yet shown; it deletes itself when closed.
QMessageBox* MakeAboutBox(QWidget* parent, const TPlatform& platform);
