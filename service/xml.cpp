#include "service/xml.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include "service/failure.h"
#include "service/service_text.h"

namespace xml {

namespace {

bool startsWithByteOrderMark(const QByteArray& body) {
  return body.startsWith("\xEF\xBB\xBF") || body.startsWith("\xFE\xFF") || body.startsWith("\xFF\xFE") ||
         body.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
}

// Encodings the XML parser reads by itself from the declaration or the bytes.
bool parserReadsItself(const QByteArray& name) {
  const QByteArray n = name.toLower();
  return n.isEmpty() || n == "utf-8" || n == "utf8" || n.startsWith("utf-16") || n.startsWith("utf-32") ||
         n == "iso-8859-1" || n == "latin1" || n == "us-ascii" || n == "ascii";
}

const QRegularExpression& declarationPattern() {
  static const QRegularExpression pattern(
      QStringLiteral(R"(^<\?xml[^>]*?\sencoding\s*=\s*(["'])([A-Za-z0-9._:\-]{1,64})\1)"));
  return pattern;
}

}  // namespace

QByteArray DeclaredEncoding(const QByteArray& body) {
  if (!body.startsWith("<?xml")) return {};
  const qsizetype end = body.indexOf("?>");
  const QString declaration = QString::fromLatin1(body.left(end < 0 ? std::min<qsizetype>(body.size(), 256) : end));
  const QRegularExpressionMatch m = declarationPattern().match(declaration);
  return m.hasMatch() ? m.captured(2).toLatin1() : QByteArray();
}

QByteArray ToUtf8Document(const QByteArray& body) {
  if (startsWithByteOrderMark(body)) return body;
  const QByteArray name = DeclaredEncoding(body);
  if (parserReadsItself(name)) return body;
  QStringDecoder decoder(name.constData());
  if (!decoder.isValid()) {
    throw ServiceError(
        QStringLiteral("The reply's character encoding \"%1\" is not supported.").arg(QString::fromLatin1(name)),
        FailureKind::UnreadableReply, QStringLiteral("XmlEncodingError"));
  }
  QString text = decoder.decode(body);
  // The text is UTF-8 from here on; the declaration says so too.
  const QRegularExpressionMatch m = declarationPattern().match(text);
  if (m.hasMatch()) text.replace(m.capturedStart(2), m.capturedLength(2), QStringLiteral("UTF-8"));
  return text.toUtf8();
}

pugi::xml_node LoadDocumentElement(pugi::xml_document& doc, const QByteArray& rawBody, unsigned options) {
  const QByteArray body = ToUtf8Document(rawBody);
  const pugi::xml_parse_result result =
      doc.load_buffer(body.constData(), static_cast<size_t>(body.size()), options, pugi::encoding_auto);
  if (result.status == pugi::status_no_document_element) return {};
  if (!result) {
    throw ServiceError(
        QString::fromUtf8(result.description()) + QStringLiteral(" at offset ") + QString::number(result.offset),
        FailureKind::UnreadableReply, QStringLiteral("XmlParseError"));
  }
  return doc.document_element();
}

QString Attr(const pugi::xml_node& node, const char* name, bool trim) {
  const QString value = WithoutDirectionControls(QString::fromUtf8(node.attribute(name).value()));
  return trim ? TrimControl(value) : value;
}

}  // namespace xml
