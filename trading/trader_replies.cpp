#include "trading/trader_replies.h"

#include "service/http_client.h"
#include "service/plate_data.h"
#include "service/service_text.h"

namespace {
const QString kOk = QStringLiteral("OK|");
const QString kError = QStringLiteral("ERROR|");
}  // namespace

TraderReplyKind ClassifyTraderReply(const QString& reply) {
  if (reply.startsWith(kOk)) return TraderReplyKind::Ok;
  if (reply.startsWith(kError)) return TraderReplyKind::Error;
  return TraderReplyKind::Unexpected;
}

QString TraderReplyRest(const QString& reply) {
  switch (ClassifyTraderReply(reply)) {
    case TraderReplyKind::Ok:
      return reply.mid(kOk.size());
    case TraderReplyKind::Error:
      return reply.mid(kError.size());
    case TraderReplyKind::Unexpected:
      break;
  }
  return {};
}

TraderReplyReading ReadTraderReply(const QString& reply, UnexpectedReplyText unexpected) {
  switch (ClassifyTraderReply(reply)) {
    case TraderReplyKind::Ok:
      return {true, TraderReplyRest(reply), {}};
    case TraderReplyKind::Error:
      return {false, {}, TraderReplyRest(reply)};
    case TraderReplyKind::Unexpected:
      break;
  }
  return {false,
          {},
          unexpected == UnexpectedReplyText::WithReply ? QStringLiteral("Unexpected server reply:\r\n") + reply
                                                       : QStringLiteral("Unexpected server reply.")};
}

QString ExtractTraderToken(const QString& reply) {
  constexpr qsizetype kStart = 3;  // just after "OK|"
  const qsizetype bar = reply.indexOf(QLatin1Char('|'), kStart);
  if (bar > kStart) return reply.mid(kStart, bar - kStart);
  return reply.mid(kStart);
}

PlateListReplyKind ClassifyPlateListReply(const QString& text) {
  if (text.startsWith(kError, Qt::CaseInsensitive)) return PlateListReplyKind::Error;
  if (text.startsWith(QLatin1Char('<'))) return PlateListReplyKind::Plates;
  return PlateListReplyKind::Unexpected;
}

QString PlateListText(const QString& decoded) {
  if (decoded.startsWith(QChar(0xFEFF))) return TrimControl(decoded.mid(1));
  return decoded;
}

QString PlateListErrorMessage(const QString& text) {
  return TrimControl(text.mid(kError.size()));
}

bool SaysNotVerified(const QString& message) {
  return message.contains(QStringLiteral("not verified"), Qt::CaseInsensitive);
}

std::vector<TraderPlate> ParseTraderPlateList(const QString& text) {
  const QString open = QStringLiteral("<plate ");
  const QString close = QStringLiteral("/>");
  std::vector<TraderPlate> plates;
  qsizetype a = text.indexOf(open);
  while (a >= 0) {
    const qsizetype b = text.indexOf(close, a);
    if (b < 0) break;
    const QString element = text.mid(a, b + close.size() - a);
    TraderPlate plate;
    bool ok = false;
    plate.id = ExtractAttribute(element, QStringLiteral("id")).toInt(&ok);
    if (!ok) plate.id = 0;
    plate.vrm = ExtractAttribute(element, QStringLiteral("vrm"));
    plate.price = ExtractAttribute(element, QStringLiteral("price"));
    plate.keyword = ExtractAttribute(element, QStringLiteral("keyword"));
    plate.url = ExtractAttribute(element, QStringLiteral("url"));
    plate.status = ExtractAttribute(element, QStringLiteral("status"));
    if (plate.id > 0 && !plate.vrm.isEmpty() && FitsRegistration(plate.vrm) && FitsPlateText(plate.keyword)) {
      plates.push_back(std::move(plate));
    }
    if (plates.size() == static_cast<size_t>(kMaxReplyRows)) break;
    a = text.indexOf(open, b + close.size());
  }
  return plates;
}

QString PlateCountText(qsizetype count) {
  if (count == 0) return QStringLiteral("No plates listed yet.");
  return QString::number(count) + QStringLiteral(" plate(s)");
}
