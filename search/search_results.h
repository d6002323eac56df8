#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <vector>

#include "search/search_request.h"

enum class SourceIcon { None, Dvla, Ebay, Trader };

// Icon of a search row: exact, case-sensitive "d", "e", "t"; anything else none.
SourceIcon SearchSourceIcon(const QString& code);

// One accepted entry of a search reply, ready to become a row.
struct SearchRowData {
  QString plateText;  // "bigreg"
  QString mark;       // "mark"
  QString countText;  // "count"
  QString source;     // "emode"
  QString link;       // tag text
  int groupSize = 1;  // tag number
  SourceIcon icon = SourceIcon::None;
  QString lowText;   // builder texts
  QString highText;  // empty for a single plate
  bool mirror = false;
};

struct SearchResultData {
  std::vector<SearchRowData> rows;
  bool anyMirror = false;
};

// "#,##0.00" with the locale's separators and "£" in front.
QString FormatPounds(double value, const QLocale& locale);

// Parses a search reply and filters it by the criteria that were sent. Throws
// ServiceError("The search server returned no XML document.") without a document
// element, or with the parser's text when the body is not well-formed.
SearchResultData ParseSearchResults(const QByteArray& body, const SearchRequest& sent, const QLocale& locale);

// Number with "." as the decimal separator; false for anything else (also inf/nan).
bool ParseServiceNumber(const QString& text, double& value);
