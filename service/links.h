#pragma once

#include <QString>

// Only web, mail and phone links from the service are handed to the system; a
// link of any other scheme could start an arbitrary local handler.
bool IsOpenableLinkScheme(const QString& link);

inline QString NoLinkMessage() { return QStringLiteral("No purchase or contact link is available."); }
inline QString UnableToOpenMessage(const QString& link) { return QStringLiteral("Unable to open:\r\n") + link; }
