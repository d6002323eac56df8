#include "search/age_typing.h"

#include "registration/registration_rules.h"

std::optional<int> AgeRowForTyped(const QString& typed, const std::vector<AgeRow>& rows, const QDate& today) {
  const std::optional<registration::TypedPeriod> period = registration::PeriodTyped(typed, today);
  if (!period) return std::nullopt;
  QString kind;
  if (period->format == registration::Format::Suffix) kind = QStringLiteral("suffix");
  if (period->format == registration::Format::Prefix) kind = QStringLiteral("prefix");
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].code.compare(period->code, Qt::CaseInsensitive) != 0) continue;
    if (!kind.isEmpty() && !rows[i].label.contains(kind, Qt::CaseInsensitive)) continue;
    return static_cast<int>(i);
  }
  return std::nullopt;
}
