#include "ui/source_icons.h"

#include <QSize>
#include <QString>

namespace {
QPixmap loadIcon(const QString& path, QSize logical) {
  QPixmap pm(path);
  // The pictures are drawn at a higher resolution than they are shown.
  if (!pm.isNull() && pm.width() > 0) pm.setDevicePixelRatio(static_cast<double>(pm.width()) / logical.width());
  return pm;
}
}  // namespace

const QPixmap& SourcePixmap(SourceIcon icon) {
  static const QPixmap none;
  static const QPixmap dvla = loadIcon(QStringLiteral(":/icons/icondvla.png"), QSize(32, 16));
  static const QPixmap ebay = loadIcon(QStringLiteral(":/icons/iconebay.png"), QSize(39, 16));
  static const QPixmap trader = loadIcon(QStringLiteral(":/icons/icontrader.png"), QSize(32, 17));
  switch (icon) {
    case SourceIcon::Dvla:
      return dvla;
    case SourceIcon::Ebay:
      return ebay;
    case SourceIcon::Trader:
      return trader;
    case SourceIcon::None:
      break;
  }
  return none;
}
