#include "demo_service/stock_date.h"

#include <QRegularExpression>

namespace demo {

std::optional<qint64> ReadDayShift(const QString& text, const QDate& systemToday) {
  static const QRegularExpression kDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  if (kDate.match(text).hasMatch()) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid() || date < QDate(2000, 1, 1) || date > QDate(2099, 12, 31)) return std::nullopt;
    return systemToday.daysTo(date);
  }
  static const QRegularExpression kDays(QStringLiteral("^[+-]?[0-9]{1,5}$"));
  if (!kDays.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const int days = text.toInt(&ok);
  if (!ok || days < -kMaxDayShift || days > kMaxDayShift) return std::nullopt;
  return days;
}

QString DayShiftError(const QString& text) {
  return QStringLiteral(
             "--today takes a date from 2000-01-01 to 2099-12-31 (YYYY-MM-DD) or a whole number of days from %1 to "
             "%2 (-1: yesterday), not '%3'.")
      .arg(-kMaxDayShift)
      .arg(kMaxDayShift)
      .arg(text);
}

std::function<QDate()> ShiftedDate(qint64 days) {
  return [days] { return QDate::currentDate().addDays(days); };
}

}  // namespace demo
