#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// The one-line text replies of the trader scripts and the trader's plate list.

// How a text reply of the account, submit, update and delete requests reads: the
// prefixes "OK|" and "ERROR|" are compared case-sensitively at the very start.
enum class TraderReplyKind { Ok, Error, Unexpected };
TraderReplyKind ClassifyTraderReply(const QString& reply);

// What follows "OK|" or "ERROR|"; empty for an unexpected reply.
QString TraderReplyRest(const QString& reply);

// The one reading of a reply to the account, submit, update and delete
// requests: "OK|" hands what follows to the caller; "ERROR|" carries the
// service's message for the user, unchanged; anything else is an unexpected
// reply, told with the reply itself or, for a delete, without it.
enum class UnexpectedReplyText { WithReply, Plain };
struct TraderReplyReading {
  bool ok = false;
  QString rest;     // what follows "OK|"
  QString message;  // what the user is shown when the reply is not OK
};
TraderReplyReading ReadTraderReply(const QString& reply, UnexpectedReplyText unexpected);

// The token of a successful verification: what follows "OK|" up to the next "|",
// or everything after "OK|" when no "|" follows further on (a "|" directly after
// "OK|" belongs to the token).
QString ExtractTraderToken(const QString& reply);

// The plate list reply: "ERROR|" in any letter case, a document beginning with
// "<", or anything else (unexpected).
enum class PlateListReplyKind { Error, Plates, Unexpected };
PlateListReplyKind ClassifyPlateListReply(const QString& text);

// The list reply's text after BytesToText: a leading byte-order mark is dropped
// and the rest trimmed again.
QString PlateListText(const QString& decoded);

// The message of an "ERROR|" list reply, trimmed.
QString PlateListErrorMessage(const QString& text);

// Whether an "ERROR|" list message says the token is no longer accepted.
bool SaysNotVerified(const QString& message);

// One listed plate as the list reply gives it.
struct TraderPlate {
  qint32 id = 0;
  QString vrm;
  QString price;
  QString keyword;
  QString url;
  QString status;
  bool operator==(const TraderPlate&) const = default;
};

// The plates of a list reply in reply order. The text is scanned, not parsed:
// each element begins with "<plate " and ends at the next "/>"; elements without
// a positive id or without a registration are skipped, and an element that is
// never closed ends the list.
std::vector<TraderPlate> ParseTraderPlateList(const QString& text);

// "n plate(s)", or "No plates listed yet." for none.
QString PlateCountText(qsizetype count);
