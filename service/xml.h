#pragma once

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

namespace xml {

// Loads `body` into `doc` (encoding from BOM or declaration, UTF-8 by default) and
// returns its document element, or a null node when there is none. A body that is
// not well-formed, or declares an encoding that cannot be read, throws
// ServiceError carrying the reason.
pugi::xml_node LoadDocumentElement(pugi::xml_document& doc, const QByteArray& body, unsigned options);

// The encoding named by the XML declaration at the start of `body`; empty without one.
QByteArray DeclaredEncoding(const QByteArray& body);

// The body as a document the XML parser reads correctly: unchanged when it has a
// byte-order mark or a declared encoding the parser knows (UTF-8, UTF-16/32,
// ISO-8859-1), otherwise decoded from its declared encoding (windows-1252 and the
// like) into UTF-8. Throws ServiceError for an encoding that cannot be decoded.
QByteArray ToUtf8Document(const QByteArray& body);

// Attribute value as text without direction controls, optionally trimmed of
// control characters and blanks; an absent attribute reads as empty.
QString Attr(const pugi::xml_node& node, const char* name, bool trim = true);

}  // namespace xml
