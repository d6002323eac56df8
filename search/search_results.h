#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <vector>

#include "search/search_request.h"
#include "service/plate_data.h"

// Icon of a search row: exact, case-sensitive "d", "e", "t"; anything else none.
SourceIcon SearchSourceIcon(const QString& code);

struct SearchResultData {
  std::vector<PlateData> rows;
  bool anyMirror = false;
};

// Parses a search reply and filters it by the criteria that were sent. Throws
// ServiceError("The search server returned no XML document.") without a document
// element, or with the parser's text when the body is not well-formed.
SearchResultData ParseSearchResults(const QByteArray& body, const SearchRequest& sent, const QLocale& locale);
