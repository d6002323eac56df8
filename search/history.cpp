#include "search/history.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "service/ini_file.h"
#include "service/plate_data.h"

QString SearchHistoryFileName() {
  return QStringLiteral("tarnwick_search_history.ini");
}

namespace {

constexpr const char* kSection = "SearchHistory";
constexpr QFileDevice::Permissions kHistoryFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

}  // namespace

QStringList LoadSearchHistoryFile(const QString& path, const QLocale& locale) {
  QStringList list;
  const IniFile ini(path);
  bool ok = false;
  const qint64 count = ini.value(kSection, "Count").trimmed().toLongLong(&ok);
  if (!ok || count <= 0) return list;
  // Only the "WordN" keys that exist are read, in index order: no loop runs to a
  // number taken from the file, and no index can wrap around.
  std::vector<std::pair<qint64, QString>> words;
  for (const QString& key : ini.keys(kSection)) {
    const qint64 index = HistoryKeyIndex(key);
    if (index < 0 || index >= count) continue;
    words.emplace_back(index, ini.value(kSection, key.toUtf8().constData()));
  }
  std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [index, value] : words) {
    // A value edited by hand may hold control characters; they never reach the
    // pop-up or the next save.
    const QString word = locale.toUpper(WithoutControlCharacters(value).trimmed());
    if (word.isEmpty() || list.contains(word, Qt::CaseInsensitive)) continue;
    if (word.section(QLatin1Char('|'), 0, 0).size() > kMaxHistoryWordLength) continue;
    list.append(word);
    if (list.size() == kMaxHistoryEntries) break;
  }
  return list;
}

qint64 HistoryKeyIndex(const QString& key) {
  if (!key.startsWith(QStringLiteral("Word"), Qt::CaseInsensitive)) return -1;
  const QString digits = key.mid(4);
  // Decimal without leading zeros, as the keys are written.
  if (digits.isEmpty() || digits.size() > 18 || (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))) return -1;
  for (const QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  }
  return digits.toLongLong();
}

FileSaveResult SaveSearchHistoryFile(const QString& path, const QStringList& entries, const FileWriter& write) {
  IniFile ini(path);
  // The whole section is written anew: a search the user removed leaves no key behind.
  ini.removeSection(kSection);
  ini.setValue(kSection, "Count", QString::number(entries.size()));
  for (qsizetype i = 0; i < entries.size(); ++i) {
    ini.setValue(kSection, ("Word" + std::to_string(i)).c_str(), entries.at(i));
  }
  return ini.save(kHistoryFilePermissions, write);
}

QString MakeHistoryEntry(const QString& word, qint32 budget, qint32 accuracy, qint16 maxAge, const QLocale& locale) {
  const QString w = locale.toUpper(word.trimmed());
  if (w.isEmpty()) return {};
  return w + QLatin1Char('|') + QString::number(budget) + QLatin1Char('|') + QString::number(accuracy) +
         QLatin1Char('|') + QString::number(maxAge);
}

bool AddHistoryEntry(QStringList& list, const QString& entry) {
  if (entry.isEmpty()) return false;
  const QString word = entry.section(QLatin1Char('|'), 0, 0);
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    const QString& e = list.at(i);
    if (e.compare(entry, Qt::CaseInsensitive) == 0 || e.compare(word, Qt::CaseInsensitive) == 0) {
      list.removeAt(i);
    }
  }
  list.insert(0, entry);
  while (list.size() > kMaxHistoryEntries) list.removeLast();
  return true;
}

HistoryEntry ParseHistoryEntry(const QString& entry, const TSearchCriteria& current, const HistoryChoices& choices) {
  HistoryEntry parsed{entry, current.Budget, current.Accuracy, current.MaxAge};
  const QStringList parts = entry.split(QLatin1Char('|'));
  if (parts.size() < 4) return parsed;
  parsed.word = parts.at(0);
  bool ok = false;
  const int budget = parts.at(1).toInt(&ok);
  parsed.budget = ok && IsBudgetChoice(budget) ? budget : kDefaultBudget;
  const int accuracy = parts.at(2).toInt(&ok);
  parsed.accuracy = ok && IsAccuracyChoice(accuracy) ? accuracy : kDefaultAccuracy;
  // The age is a row of the list: its index minus 1.
  const qint64 maxAge = parts.at(3).toLongLong(&ok);
  parsed.maxAge =
      ok && maxAge >= -1 && maxAge + 1 < choices.ageRows.size() ? static_cast<qint16>(maxAge) : choices.defaultMaxAge;
  return parsed;
}

QString MendedHistoryEntry(const QString& entry, const HistoryChoices& choices, const QLocale& locale) {
  if (entry.split(QLatin1Char('|')).size() < 4) return entry;
  const HistoryEntry e = ParseHistoryEntry(entry, TSearchCriteria(), choices);
  const QString mended = MakeHistoryEntry(e.word, e.budget, e.accuracy, e.maxAge, locale);
  return mended.isEmpty() ? entry : mended;
}

bool ReplaceHistoryEntry(QStringList& list, const QString& entry, const QString& replacement) {
  if (replacement.isEmpty() || entry == replacement) return false;
  qsizetype at = 0;
  while (at < list.size() && list.at(at).compare(entry, Qt::CaseInsensitive) != 0) ++at;
  if (at == list.size()) return false;
  list[at] = replacement;
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    if (i != at && list.at(i).compare(replacement, Qt::CaseInsensitive) == 0) {
      list.removeAt(i);
      if (i < at) --at;
    }
  }
  return true;
}

QString HistoryEntryLabel(const QString& entry, const HistoryChoices& choices, const QLocale& locale) {
  if (!entry.contains(QLatin1Char('|'))) return entry;
  const HistoryEntry e = ParseHistoryEntry(entry, TSearchCriteria(), choices);
  const QString sep = QStringLiteral("  \u00B7  ");
  const QString budget =
      e.budget >= kBudgetUnlimited ? QStringLiteral("No budget") : FormatWholePounds(e.budget, locale);
  const QString accuracy = e.accuracy == 1   ? QStringLiteral("Exact")
                           : e.accuracy == 2 ? QStringLiteral("Medium")
                                             : QStringLiteral("Go Wild");
  QString label = e.word + sep + budget + sep + accuracy;
  // Without an age list there is no row to name.
  const int row = e.maxAge + 1;
  if (row >= 0 && row < choices.ageRows.size()) label += sep + choices.ageRows.at(row);
  return label;
}

int HistoryPopupHeight(int count) {
  return std::min(count * kHistoryRowHeight + 4, 190);
}
