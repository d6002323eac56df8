#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "service/failure.h"

// The valuation reply: child elements of the document element (any name), each
// carrying its value as its text, trimmed of control characters and blanks. An
// element that is absent stays empty here, which is not the same as present
// with no text: the estimate labels tell the two apart.
struct ValuationReply {
  std::optional<QString> error;  // when present, nothing else was read
  std::optional<QString> headline;
  std::optional<QString> estimateLow;
  std::optional<QString> estimateMid;
  std::optional<QString> estimateHigh;
  std::optional<QString> plate;
  std::optional<QString> word;
  std::optional<QString> format;
  std::optional<QString> comparableCount;
  std::optional<QString> basis;
  std::optional<QString> disclaimer;
};

// Reads a reply body. Throws ServiceError for a body that is not well-formed XML
// or has no document element.
ValuationReply ParseValuationReply(const QByteArray& body);

// What the tab shows for a reply without "error". The values are shown as the
// service sent them; only the fixed words, the pound signs and the line breaks
// are the client's.
struct ValuationView {
  QString headline;   // valuationResultLabel
  QString lowLabel;   // "Low\r\n£…" or "Low\r\n-"
  QString midLabel;   // "Mid\r\n£…" or "Mid\r\n-"
  QString highLabel;  // "High\r\n£…" or "High\r\n-"
  QStringList details;
  QStringList market;
  QStringList score;
};

ValuationView BuildValuationView(const ValuationReply& reply);

// The memo's text: its lines, one paragraph each.
QString MemoText(const QStringList& lines);

// "Unable to get valuation:" and the failure's own words on the next line.
QString ValuationFailureMessage(const ServiceFailure& failure);
