#pragma once

#include <QString>

class PageHost;
struct TPlatform;

// Asks the system to open `link` with its default handler; true when it accepted.
// Links come from the network, so only web, mail and phone links are handed on.
bool OpenLink(const TPlatform& platform, const QString& link);

// What a tap on a single plate does: opens the plate's purchase or contact link,
// or tells the user that there is none or that it could not be opened.
void OpenPlateLink(PageHost& host, const QString& link);
