#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "search/criteria.h"
#include "service/ini_file.h"

inline constexpr int kMaxHistoryEntries = 25;
// A saved word edited by hand goes into the field as typing would put it there,
// so it may be longer than the field takes; one longer than this was never a
// search and is not read.
inline constexpr int kMaxHistoryWordLength = 100;
inline constexpr int kHistoryRowHeight = 38;

QString SearchHistoryFileName();  // "tarnwick_search_history.ini"

// Reads the saved searches: the keys Word0 … Word(Count - 1) that exist, in index
// order, trimmed, upper-cased, blanks and repeats dropped, at most 25. Key names
// are matched without regard to letter case. A missing or unreadable file reads
// as an empty history; only a regular file of sane size is read.
QStringList LoadSearchHistoryFile(const QString& path, const QLocale& locale);

// The index N of a key "WordN" (any letter case, N decimal without leading
// zeros); -1 for any other key.
qint64 HistoryKeyIndex(const QString& key);

// Rewrites the "SearchHistory" section (Count, Word0…) through a temporary file
// that is renamed into place; other sections of the file are kept. False when the
// file could not be written; the previous file is then unchanged. An unreadable
// file at the path is kept aside rather than overwritten.
FileSaveResult SaveSearchHistoryFile(const QString& path, const QStringList& entries, const FileWriter& write = {});

// "WORD|budget|accuracy|maxage"; empty when the trimmed word is empty.
QString MakeHistoryEntry(const QString& word, qint32 budget, qint32 accuracy, qint16 maxAge, const QLocale& locale);

// Puts `entry` on top, removing equal entries and the bare word (case ignored),
// and keeps at most 25 entries. Returns false (list unchanged) for an empty entry.
bool AddHistoryEntry(QStringList& list, const QString& entry);

struct HistoryEntry {
  QString word;
  qint32 budget = 0;
  qint32 accuracy = 0;
  qint16 maxAge = 0;
};

// What the form offers a saved search: the vehicle-age list's rows and the row
// it starts on. The budgets and accuracies are the form's cards.
struct HistoryChoices {
  QStringList ageRows;
  qint16 defaultMaxAge = 0;  // the row the age list starts on, as MaxAge; 0 without a list
};

// Reads "WORD|budget|accuracy|maxage"; a bare word keeps the current criteria.
// Each value is taken only when the form offers it (a budget of 1000, 3000, 5000
// or 999999; an accuracy of 1, 2 or 20; an age whose row the list holds). Any
// other value, a hand-edited one or one the list no longer has, becomes the
// form's default for it (£3,000, Medium, the row the age list starts on): what
// the form then shows is what the search sends.
HistoryEntry ParseHistoryEntry(const QString& entry, const TSearchCriteria& current, const HistoryChoices& choices);

// The entry as ParseHistoryEntry reads it, written out again; a bare word as it is.
QString MendedHistoryEntry(const QString& entry, const HistoryChoices& choices, const QLocale& locale);

// Puts `replacement` where `entry` is (case ignored) and drops any other entry
// equal to it. False, list unchanged, when `entry` is not listed or is the same.
bool ReplaceHistoryEntry(QStringList& list, const QString& entry, const QString& replacement);

// The line shown in the pop-up for an entry, with the values it is read as.
QString HistoryEntryLabel(const QString& entry, const HistoryChoices& choices, const QLocale& locale);

// Pop-up height for `count` entries: 38 per row plus 4, at most 190.
int HistoryPopupHeight(int count);
