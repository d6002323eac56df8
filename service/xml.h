#pragma once

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

namespace xml {

// Loads `body` into `doc` (encoding from BOM or declaration, UTF-8 by default) and
// returns its document element, or a null node when there is none. A body that is
// not well-formed throws ServiceError carrying the parser's description.
pugi::xml_node LoadDocumentElement(pugi::xml_document& doc, const QByteArray& body, unsigned options);

// Attribute value as text, optionally trimmed of control characters and blanks;
// an absent attribute reads as empty.
QString Attr(const pugi::xml_node& node, const char* name, bool trim = true);

}  // namespace xml
