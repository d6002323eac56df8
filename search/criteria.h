#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "service/exchange.h"

inline constexpr qint32 kBudgetUnlimited = 999999;
// What the form starts with: £3,000 and Medium.
inline constexpr qint32 kDefaultBudget = 3000;
inline constexpr qint32 kDefaultAccuracy = 2;

// The search settings shared by the whole window.
struct TSearchCriteria {
  QString Word;
  qint32 Budget = kDefaultBudget;      // whole pounds: 1000, 3000, 5000, or 999999 for no limit
  qint16 MaxAge = 0;                   // selected vehicle-age row's index minus 1
  qint32 Accuracy = kDefaultAccuracy;  // 1 Exact, 2 Medium, 20 Go Wild
};

// Whether the form has a card for the value: 1000, 3000, 5000 or 999999; 1, 2 or 20.
bool IsBudgetChoice(qint32 budget);
bool IsAccuracyChoice(qint32 accuracy);
inline constexpr int kAgeRowHeight = 28;

// Index of the budget button shown as selected: 0 £1000, 1 £3000, 2 £5000, 3 Unlimited.
int BudgetButtonIndex(qint32 budget);
// Index of the accuracy button shown as selected: 0 Exact, 1 Medium, 2 Go Wild.
int AccuracyButtonIndex(qint32 accuracy);

// Only ASCII letters and digits may be typed into the word field; letters are upper-cased.
bool IsAcceptedWordText(const QString& text);

struct AgeRow {
  QString label;
  QString code;
};

struct AgeListData {
  std::vector<AgeRow> rows;
  int selectedRow = -1;  // -1 only when there are no rows
  int scrollOffset = 0;  // the selected row at the top
  // The value SearchCriteria.MaxAge takes: the selected row's index minus 1, so
  // the list and the search always agree; none when there is no row.
  std::optional<qint16> maxAge;
};

// The age list request of the start-up load: the first exchange of the run, so
// the service is probed before it; a status of 200 required.
Exchange AgeListExchange();

// Parses the "age_data.php" reply. The selected row is "list_item_index" when
// that row exists, else the row of "current_index" + 1 (20 + 1 by default), else
// the last row, the newest vehicles. Labels and codes are trimmed. nullopt when
// the body has no document element; throws ServiceError with the parser's text
// when the body is not well-formed XML.
std::optional<AgeListData> ParseAgeList(const QByteArray& body);

// What the word field would hold had `text` been typed into it: letters upper-cased,
// only A-Z and 0-9 kept, at most 20 characters.
QString FilterWordText(const QString& text);
inline constexpr int kWordMaxLength = 20;
