// The XML loading every reply goes through: the declared encoding, the change
// to UTF-8 for encodings the parser does not read itself, and the parse.

#include <pugixml.hpp>

#include "fuzz/fuzz_support.h"
#include "service/failure.h"
#include "service/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body = fuzz::Bytes(data, size);
  const QByteArray encoding = xml::DeclaredEncoding(body);
  FUZZ_EXPECT(encoding.size() <= 64);
  try {
    const QByteArray document = xml::ToUtf8Document(body);
    // A body that was decoded is UTF-8 from then on.
    if (document != body) FUZZ_EXPECT(QString::fromUtf8(document).toUtf8() == document);
  } catch (const ServiceError&) {
    // An encoding that cannot be decoded.
  }
  for (const unsigned options : {pugi::parse_default, pugi::parse_default | pugi::parse_comments | pugi::parse_pi}) {
    try {
      pugi::xml_document doc;
      const pugi::xml_node root = xml::LoadDocumentElement(doc, body, options);
      if (root) {
        xml::Attr(root, "current_index");
        xml::Attr(root, "label", false);
      }
    } catch (const ServiceError&) {
      // Not well-formed, or an encoding that cannot be read.
    }
  }
  return 0;
}
