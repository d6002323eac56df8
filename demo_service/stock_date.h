#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// The day an operator runs the demo's stock on ("--today"): a date, or a number
// of days from the system's date. The demo's days then pass as the system's do,
// so a demonstration left running overnight still moves on.
namespace demo {

// How far a number of days may reach either way.
inline constexpr int kMaxDayShift = 3650;

// How many days the demo's calendar runs ahead of the system's (behind when
// negative), for a value given on `systemToday`: a date from 2000-01-01 to
// 2099-12-31 written YYYY-MM-DD, or a whole number of days from -kMaxDayShift
// to kMaxDayShift ("-1", "+1"). Nothing for anything else.
std::optional<qint64> ReadDayShift(const QString& text, const QDate& systemToday);

// The usage error for a value ReadDayShift refuses.
QString DayShiftError(const QString& text);

// The system's date moved by `days`, read at every call.
std::function<QDate()> ShiftedDate(qint64 days);

}  // namespace demo
