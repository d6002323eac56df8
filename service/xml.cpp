#include "service/xml.h"

#include "service/failure.h"
#include "service/service_text.h"

namespace xml {

pugi::xml_node LoadDocumentElement(pugi::xml_document& doc, const QByteArray& body, unsigned options) {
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
  const QString value = QString::fromUtf8(node.attribute(name).value());
  return trim ? TrimControl(value) : value;
}

}  // namespace xml
