#pragma once

// The valuation script "value_v2.php": what one registration is worth as a
// rendering of one word. The reply's root holds either one "error" element or
// the elements the client shows: headline, estimate_low, estimate_mid,
// estimate_high (pounds as display text, no pound sign), plate, word, format,
// comparable_count, basis and disclaimer. Header-only: compiled in the
// server's unit.

#include "demo_service/service_core.h"

namespace demo {

class ValuationScript {
 public:
  explicit ValuationScript(ServiceCore& core) : core_(core) {}

  // How many plates of the same kind an estimate rests on, at most.
  static constexpr int kComparables = 24;

  void value(const httplib::Request& req, httplib::Response& res) const {
    const QString plate = Param(req, "plate").toUpper();
    const QString word = Letters(Param(req, "word").toUpper());
    auto error = [&](const QString& message) {
      Xml(res, kXmlDeclaration + QStringLiteral("<valuation>\n  <error>%1</error>\n</valuation>\n").arg(Esc(message)));
    };
    if (plate.isEmpty() || word.isEmpty()) {
      return error(QStringLiteral("Enter a registration and the word or name it represents."));
    }
    const std::optional<Registration> reg = ParseRegistration(plate, core_.options.today);
    if (!reg) return error(QStringLiteral("%1 is not a valid UK registration.").arg(plate.left(20)));

    // A plate is worth at least what it is worth as a plate; spelling the word
    // exactly adds to that.
    const std::optional<Reading> reading = ReadingOfPlate(*reg, word, core_.options.today);
    const double alone = PriceOf(*reg, 2, 'd');
    const double mid = RoundTen(reading ? std::max(alone, PriceOf(*reg, reading->score(), 'd')) : alone);
    const double low = RoundTen(mid * 0.8), high = RoundTen(mid * 1.3);

    // The similar plates offered today, at today's prices.
    const qint64 day = core_.stockDay();
    double sum = 0;
    int count = 0;
    for (const Registration& p : Neighbours(*reg, core_.options.today, 2 * kComparables)) {
      if (count == kComparables) break;
      if (!OnOffer(p.text, day)) continue;
      sum += AskingPrice(p, day);
      ++count;
    }
    const QString format = FormatName(reg->format);
    const QString kind = reg->format == Format::NorthernIreland ? format : format.toLower();
    QString basis =
        reading
            ? QStringLiteral("Reads as %1 with a score of %2 (1 is an exact spelling).").arg(word).arg(reading->score())
            : QStringLiteral("Does not read as %1, so it is valued as a %2 plate alone.").arg(word, kind);
    if (count > 0) {
      basis += QStringLiteral(" %1 similar %2 plates are offered at £%3 on average.")
                   .arg(count)
                   .arg(kind)
                   .arg(Money(std::round(sum / count)));
    }

    Xml(res, kXmlDeclaration + QStringLiteral("<valuation>\n") +
                 Element("headline", Headline(reg->text, word, reading)) + Element("estimate_low", Money(low)) +
                 Element("estimate_mid", Money(mid)) + Element("estimate_high", Money(high)) +
                 Element("plate", reg->text) + Element("word", word) + Element("format", format) +
                 Element("comparable_count", QString::number(count)) + Element("basis", basis) +
                 Element("disclaimer", QStringLiteral("A demo estimate from generated prices, not an offer to buy or "
                                                      "sell, and not financial advice.")) +
                 QStringLiteral("</valuation>\n"));
  }

 private:
  // Letters and digits only: a plate cannot show anything else.
  static QString Letters(const QString& text) {
    QString out;
    for (const QChar c : text) {
      if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
        out += c;
    }
    return out.left(20);
  }

  static double RoundTen(double pounds) { return std::max(10.0, std::round(pounds / 10) * 10); }

  static QString Element(const char* name, const QString& text) {
    return QStringLiteral("  <%1>%2</%1>\n").arg(QLatin1String(name), Esc(text));
  }

  static QString Headline(const QString& plate, const QString& word, const std::optional<Reading>& reading) {
    if (!reading) return QStringLiteral("%1 does not read as %2").arg(plate, word);
    if (reading->mirror) return QStringLiteral("%1 reads as %2 in a mirror").arg(plate, word);
    const int score = reading->score();
    const QString how = score <= 1   ? QStringLiteral("an exact spelling")
                        : score == 2 ? QStringLiteral("a close reading")
                        : score <= 5 ? QStringLiteral("a fair reading")
                                     : QStringLiteral("a loose reading");
    return QStringLiteral("%1 is %2 of %3").arg(plate, how, word);
  }

  ServiceCore& core_;
};

}  // namespace demo
