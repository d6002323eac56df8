#pragma once

// The valuation script "value_v2.php": what one registration is worth as a
// rendering of one word. Header-only: compiled in the server's unit.

#include "demo_service/service_core.h"

namespace demo {

class ValuationScript {
 public:
  explicit ValuationScript(ServiceCore& core) : core_(core) {}

  void value(const httplib::Request& req, httplib::Response& res) const {
    const QString plate = Param(req, "plate").toUpper();
    const QString word = Compact(Param(req, "word"));
    auto error = [&](const QString& message) {
      Xml(res, kXmlDeclaration + QStringLiteral("<valuation><error>%1</error></valuation>\n").arg(Esc(message)));
    };
    if (plate.isEmpty() || word.isEmpty()) return error(QStringLiteral("Enter a registration and a word."));
    const std::optional<Registration> reg = ParseRegistration(plate, core_.options.today);
    if (!reg) return error(QStringLiteral("%1 is not a valid UK registration.").arg(plate));
    const QString compact = Compact(reg->text);
    int subs = 0, extras = std::abs(static_cast<int>(compact.size()) - static_cast<int>(word.size()));
    for (int i = 0; i < std::min(compact.size(), word.size()); ++i) {
      if (!CharReads(compact.at(i), word.at(i))) {
        ++extras;
      } else if (compact.at(i) != word.at(i)) {
        ++subs;
      }
    }
    const int score = ReadingScore(subs, extras);
    // Comparable plates: the same format and length, priced by the same rules.
    int count = 0;
    double sum = 0, lo = 1e12, hi = 0;
    for (const Registration& p : ExpandRange(QString(compact.size(), QLatin1Char('_')), core_.options.today, 4000)) {
      if (p.format != reg->format || StableHash(p.text) % 97 != 0) continue;
      const double price = PriceOf(p, score, 'd');
      sum += price;
      lo = std::min(lo, price);
      hi = std::max(hi, price);
      if (++count == 24) break;
    }
    const double mid = PriceOf(*reg, score, 'd');
    const double low = std::round(mid * 0.8 / 10) * 10, high = std::round(mid * 1.3 / 10) * 10;
    const QString quality = score <= 1   ? QStringLiteral("an exact spelling")
                            : score == 2 ? QStringLiteral("a close reading")
                                         : QStringLiteral("a loose reading");
    Xml(res,
        kXmlDeclaration +
            QStringLiteral("<valuation>\n"
                           "  <headline>%1 is %2 of %3</headline>\n  <estimate_low>%4</estimate_low>\n"
                           "  <estimate_mid>%5</estimate_mid>\n  <estimate_high>%6</estimate_high>\n"
                           "  <plate>%1</plate>\n  <word>%3</word>\n  <format>%7</format>\n"
                           "  <comparable_count>%8</comparable_count>\n"
                           "  <basis>Reading score %9 (1 is exact); %10 comparable %11 plates averaging £%12.</basis>\n"
                           "  <disclaimer>Demo estimate from generated data; not financial advice.</disclaimer>\n"
                           "</valuation>\n")
                .arg(Esc(reg->text), quality, Esc(word), Money(low), Money(mid), Money(high), FormatName(reg->format))
                .arg(count)
                .arg(score)
                .arg(count)
                .arg(FormatName(reg->format).toLower(), Money(count ? std::round(sum / count) : mid)));
  }

 private:
  ServiceCore& core_;
};

}  // namespace demo
