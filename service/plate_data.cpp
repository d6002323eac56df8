#include "service/plate_data.h"

#include <cmath>

namespace {
QLocale grouped(const QLocale& locale) {
  QLocale l = locale;
  l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
  return l;
}
}  // namespace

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
