#include "service/plate_data.h"

#include <cmath>

namespace {
QLocale grouped(const QLocale& locale) {
  QLocale l = locale;
  l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
  return l;
}
}  // namespace

QString SourceName(SourceIcon icon) {
  switch (icon) {
    case SourceIcon::Dvla:
      return QStringLiteral("DVLA");
    case SourceIcon::Ebay:
      return QStringLiteral("eBay");
    case SourceIcon::Trader:
      return QStringLiteral("Trader");
    case SourceIcon::None:
      break;
  }
  return {};
}

SourceIcon SourceFromName(const QString& name) {
  for (SourceIcon icon : {SourceIcon::Dvla, SourceIcon::Ebay, SourceIcon::Trader}) {
    if (name.trimmed().compare(SourceName(icon), Qt::CaseInsensitive) == 0) return icon;
  }
  return SourceIcon::None;
}

QString FormatPounds(double value, const QLocale& locale) {
  return QStringLiteral("£") + grouped(locale).toString(value, 'f', 2);
}

QString FormatWholePounds(qint64 value, const QLocale& locale) {
  return QStringLiteral("£") + grouped(locale).toString(value);
}

bool ParseServiceNumber(const QString& text, double& value) {
  if (text.isEmpty()) return false;
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  value = v;
  return true;
}

QString SourcePhrase(SourceIcon icon) {
  switch (icon) {
    case SourceIcon::Dvla:
      return QStringLiteral("offered by the DVLA");
    case SourceIcon::Ebay:
      return QStringLiteral("offered on eBay");
    case SourceIcon::Trader:
      return QStringLiteral("offered by a trader");
    case SourceIcon::None:
      break;
  }
  return {};
}

QString PlateAccessibleText(const PlateData& plate) {
  // The mark as written, its free characters (the underscores of a range) left out.
  QString name = QString(plate.mark.isEmpty() ? plate.plateText : plate.mark).remove(QLatin1Char('_')).simplified();
  QStringList parts{name};
  if (plate.isGroup()) {
    parts.first() += QStringLiteral(" range");
    parts.append(QString::number(plate.groupSize) + QStringLiteral(" plates"));
    if (!plate.lowText.isEmpty()) {
      parts.append(plate.highText.isEmpty() || plate.highText == plate.lowText
                       ? QStringLiteral("from ") + plate.lowText
                       : QStringLiteral("from ") + plate.lowText + QStringLiteral(" to ") + plate.highText);
    }
  } else if (!plate.lowText.isEmpty()) {
    parts.append(QStringLiteral("buy it now for ") + plate.lowText);
  }
  const QString source = SourcePhrase(plate.icon);
  if (!source.isEmpty()) parts.append(source);
  return parts.join(QStringLiteral(", "));
}

bool FitsRegistration(const QString& text) {
  // Looked at as written first: a text of any length costs nothing to refuse.
  return text.size() <= 4 * kMaxPlateTextLength && text.simplified().size() <= kMaxRegistrationLength;
}

bool FitsPlateText(const QString& text) {
  return text.size() <= kMaxPlateTextLength;
}

bool FitsBounds(const PlateData& plate) {
  if (!FitsPlateText(plate.plateText) || !FitsPlateText(plate.mark)) return false;
  return plate.isGroup() || FitsRegistration(plate.registration());
}
