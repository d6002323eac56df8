#include "valuation/valuation_reply.h"

#include <pugixml.hpp>

#include "service/service_text.h"
#include "service/xml.h"

namespace {

std::optional<QString> elementText(const pugi::xml_node& root, const char* name) {
  const pugi::xml_node element = root.child(name);
  if (!element) return std::nullopt;
  return TrimControl(WithoutDirectionControls(QString::fromUtf8(element.text().get())));
}

// "Low\r\n£" and the value when the element came, "Low\r\n-" when it did not.
QString estimateLabel(const QString& name, const std::optional<QString>& value) {
  return name + QStringLiteral("\r\n") + (value ? QStringLiteral("£") + *value : QStringLiteral("-"));
}

}  // namespace

ValuationReply ParseValuationReply(const QByteArray& body) {
  pugi::xml_document doc;
  const pugi::xml_node root = xml::LoadDocumentElement(doc, body, pugi::parse_default);
  if (!root) throw ServiceError(QStringLiteral("The valuation server returned no XML document."));

  ValuationReply reply;
  reply.error = elementText(root, "error");
  if (reply.error) return reply;
  reply.headline = elementText(root, "headline");
  reply.estimateLow = elementText(root, "estimate_low");
  reply.estimateMid = elementText(root, "estimate_mid");
  reply.estimateHigh = elementText(root, "estimate_high");
  reply.plate = elementText(root, "plate");
  reply.word = elementText(root, "word");
  reply.format = elementText(root, "format");
  reply.comparableCount = elementText(root, "comparable_count");
  reply.basis = elementText(root, "basis");
  reply.disclaimer = elementText(root, "disclaimer");
  return reply;
}

ValuationView BuildValuationView(const ValuationReply& r) {
  // In the memos an absent element reads as empty text: its line keeps only its fixed words.
  auto text = [](const std::optional<QString>& v) { return v.value_or(QString()); };
  ValuationView view;
  view.headline = text(r.headline);
  view.lowLabel = estimateLabel(QStringLiteral("Low"), r.estimateLow);
  view.midLabel = estimateLabel(QStringLiteral("Mid"), r.estimateMid);
  view.highLabel = estimateLabel(QStringLiteral("High"), r.estimateHigh);
  view.details = {
      QStringLiteral("Plate: ") + text(r.plate),
      QStringLiteral("Represents: ") + text(r.word),
      QStringLiteral("Format: ") + text(r.format),
      QStringLiteral("Midpoint: £") + text(r.estimateMid),
      QStringLiteral("Comparable prices used: ") + text(r.comparableCount),
      QString(),
      text(r.basis),
      QString(),
      text(r.disclaimer),
  };
  view.market = {
      QStringLiteral("Comparables: ") + text(r.comparableCount),
      QStringLiteral("Low: £") + text(r.estimateLow),
      QStringLiteral("Mid: £") + text(r.estimateMid),
      QStringLiteral("High: £") + text(r.estimateHigh),
  };
  view.score = {
      QStringLiteral("Format: ") + text(r.format),
      QString(),
      text(r.basis),
  };
  return view;
}

QString MemoText(const QStringList& lines) {
  return lines.join(QLatin1Char('\n'));
}

QString ValuationFailureMessage(const ServiceFailure& failure) {
  return QStringLiteral("Unable to get valuation:\r\n") + failure.message;
}
