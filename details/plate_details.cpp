#include "details/plate_details.h"

#include <QStringList>

#include "registration/registration_rules.h"

namespace {

QString FormatLine(const registration::Registration& r) {
  const QString id = registration::AgeIdentifier(r);
  switch (r.format) {
    case registration::Format::Dateless:
      return QStringLiteral("Dateless");
    case registration::Format::NorthernIreland:
      return QStringLiteral("Northern Ireland");
    case registration::Format::Suffix:
      return QStringLiteral("Suffix format, year letter %1").arg(id);
    case registration::Format::Prefix:
      return QStringLiteral("Prefix format, year letter %1").arg(id);
    case registration::Format::Current:
      return QStringLiteral("Current format, age identifier %1").arg(id);
  }
  return {};
}

}  // namespace

QString RegistrationKey(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (!c.isSpace()) out.append(c.toUpper());
  }
  return out;
}

std::optional<double> RowPrice(const QString& priceText, const QLocale& locale) {
  QString text = priceText.trimmed();
  if (!text.startsWith(QChar(0x00A3))) return std::nullopt;
  text.remove(0, 1);
  bool ok = false;
  const double value = locale.toDouble(text, &ok);
  if (!ok || !(value >= 0) || value > 1e12) return std::nullopt;
  return value;
}

QString CostLine(const PlateData& plate, const QLocale& locale) {
  const std::optional<double> price = RowPrice(plate.lowText, locale);
  if (!price) return {};
  const QString listed = FormatPounds(*price, locale);
  const QString fee = FormatWholePounds(kDvlaAssignmentFee, locale);
  // The DVLA states its prices as the whole cost: VAT and its own fee are in them.
  if (plate.icon == SourceIcon::Dvla) {
    return QStringLiteral("%1, including VAT and the %2 DVLA assignment fee").arg(listed, fee);
  }
  return QStringLiteral("%1 as listed: the seller's terms say whether VAT and the %2 DVLA fee are included")
      .arg(listed, fee);
}

QString MisSpacingWarning(const QString& registration, const QString& word) {
  const QString issued = registration.simplified().toUpper();
  const registration::WordReading reading = registration::ReadWord(issued, word);
  QString change;
  switch (reading.span) {
    case registration::ReadingSpan::None:
    case registration::ReadingSpan::WithinGroup:
      return {};
    case registration::ReadingSpan::ClosesGap:
      change = QStringLiteral("Closing");
      break;
    case registration::ReadingSpan::MovesGap:
      change = QStringLiteral("Moving");
      break;
  }
  return QStringLiteral(
             "%1 as drawn here is legal. %2 its gap to read %3 (%4) would be mis-spacing: an offence with a fine "
             "of up to \u00A31,000, and the registration can be withdrawn.")
      .arg(issued, change, RegistrationKey(word), reading.shown);
}

PlateDetails DescribePlate(const PlateData& plate, const QString& word, const QDate& today, const QLocale& locale) {
  PlateDetails d;
  const QString written = plate.registration();
  const std::optional<registration::Registration> parsed = registration::ParseRegistration(written, today);
  d.registration = parsed ? parsed->text : written.simplified().toUpper();
  d.word = RegistrationKey(word);
  if (parsed) {
    d.formatLine = FormatLine(*parsed);
    d.fitLine = registration::VehicleFit(*parsed);
  } else {
    d.formatLine = QStringLiteral("Format not recognised");
  }
  d.costLine = CostLine(plate, locale);
  d.misSpacing = MisSpacingWarning(d.registration, word);

  QStringList parts{d.registration};
  if (parsed) {
    parts << registration::FormatName(parsed->format).toLower();
    parts << d.fitLine.left(1).toLower() + d.fitLine.mid(1);
  }
  if (const std::optional<double> price = RowPrice(plate.lowText, locale)) {
    parts << (plate.icon == SourceIcon::Dvla
                  ? QStringLiteral("%1 including VAT and the DVLA fee").arg(FormatPounds(*price, locale))
                  : QStringLiteral("%1 as listed").arg(FormatPounds(*price, locale)));
  }
  d.accessibleSummary = parts.join(QStringLiteral(", "));
  return d;
}
