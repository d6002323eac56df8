#include "details/fair_price.h"

#include <algorithm>
#include <cmath>

#include "service/plate_data.h"

namespace {

std::optional<double> Pounds(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  // The service writes thousands with commas ("2,230") and decimals with a point.
  QString digits = text->trimmed();
  digits.remove(QLatin1Char(','));
  if (digits.startsWith(QChar(0x00A3))) digits.remove(0, 1);
  double value = 0;
  if (!ParseServiceNumber(digits, value) || !(value > 0) || value > 1e12) return std::nullopt;
  return value;
}

QString Whole(double pounds, const QLocale& locale) {
  return FormatWholePounds(static_cast<qint64>(std::llround(pounds)), locale);
}

}  // namespace

std::optional<ValuationFigures> FiguresOf(const ValuationReply& reply) {
  if (reply.error) return std::nullopt;
  const std::optional<double> low = Pounds(reply.estimateLow);
  const std::optional<double> mid = Pounds(reply.estimateMid);
  const std::optional<double> high = Pounds(reply.estimateHigh);
  if (!low || !mid || !high || *low > *mid || *mid > *high) return std::nullopt;
  return ValuationFigures{*low, *mid, *high};
}

int PercentFromTypical(double price, const ValuationFigures& figures) {
  return static_cast<int>(std::lround((price - figures.typical) / figures.typical * 100));
}

FairPrice CompareWithValuation(double price, bool asListed, const ValuationFigures& figures, const QString& word,
                               const QLocale& locale) {
  FairPrice fair;
  const QString shown = Whole(price, locale) + (asListed ? QStringLiteral(" as listed") : QString());
  const QString band =
      QStringLiteral("(%1; %2\u2013%3)")
          .arg(Whole(figures.typical, locale), Whole(figures.low, locale), Whole(figures.high, locale));
  QString where;
  if (price < figures.low) {
    fair.where = FairPrice::Where::Below;
    where = QStringLiteral("below the low estimate");
  } else if (price > figures.high) {
    fair.where = FairPrice::Where::Above;
    where = QStringLiteral("above the high estimate");
  } else {
    const int percent = PercentFromTypical(price, figures);
    where = percent == 0 ? QStringLiteral("the typical price")
                         : QStringLiteral("%1% %2 the typical price")
                               .arg(std::abs(percent))
                               .arg(percent > 0 ? QStringLiteral("above") : QStringLiteral("below"));
  }
  fair.sentence = QStringLiteral("%1 is %2 for %3 %4").arg(shown, where, word, band);

  // One scale for the band and the price, with a tenth of their span to spare on each side.
  const double from = std::min(figures.low, price);
  const double to = std::max(figures.high, price);
  const double span = std::max(to - from, figures.typical * 0.1);
  const double left = from - span * 0.1;
  const double width = span * 1.2;
  const auto at = [&](double v) { return std::clamp((v - left) / width, 0.0, 1.0); };
  fair.scale = {at(figures.low), at(figures.typical), at(figures.high), at(price)};
  return fair;
}

QString NoValuationLine() {
  return QStringLiteral("No valuation is available for this plate.");
}
