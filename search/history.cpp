#include "search/history.h"

#include "service/ini_file.h"
#include "service/plate_data.h"

// Keys and values are stored as the UTF-8 bytes they are; no wide-char conversion.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

QString SearchHistoryFileName() {
  return QStringLiteral("tarnwick_search_history.ini");
}

namespace {

constexpr const char* kSection = "SearchHistory";
constexpr QFileDevice::Permissions kHistoryFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

bool loadIni(CSimpleIniA& ini, const QString& path) {
  const QByteArray bytes = ReadSmallFile(path);
  if (bytes.isEmpty()) return false;
  return ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) >= 0;
}

}  // namespace

QStringList LoadSearchHistoryFile(const QString& path, const QLocale& locale) {
  QStringList list;
  CSimpleIniA ini;  // key and section names are matched without regard to letter case
  if (!loadIni(ini, path)) return list;
  bool ok = false;
  const qint64 count = QString::fromUtf8(ini.GetValue(kSection, "Count", "0")).trimmed().toLongLong(&ok);
  if (!ok || count <= 0) return list;
  // Only the "WordN" keys that exist are read, in index order: no loop runs to a
  // number taken from the file, and no index can wrap around.
  std::vector<std::pair<qint64, QString>> words;
  CSimpleIniA::TNamesDepend keys;
  ini.GetAllKeys(kSection, keys);
  for (const auto& key : keys) {
    const qint64 index = HistoryKeyIndex(QString::fromUtf8(key.pItem));
    if (index < 0 || index >= count) continue;
    words.emplace_back(index, QString::fromUtf8(ini.GetValue(kSection, key.pItem, "")));
  }
  std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [index, value] : words) {
    const QString word = locale.toUpper(value.trimmed());
    if (word.isEmpty() || list.contains(word, Qt::CaseInsensitive)) continue;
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

bool SaveSearchHistoryFile(const QString& path, const QStringList& entries, const FileWriter& write) {
  CSimpleIniA ini;
  ini.SetSpaces(false);  // "key=value", as other programs write INI files
  loadIni(ini, path);
  ini.Delete(kSection, nullptr);
  ini.SetValue(kSection, "Count", std::to_string(entries.size()).c_str());
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const std::string key = "Word" + std::to_string(i);
    ini.SetValue(kSection, key.c_str(), entries.at(i).toUtf8().constData());
  }
  std::string text;
  if (ini.Save(text) < 0) return false;
  return SaveFileAtomically(path, QByteArray::fromStdString(text), kHistoryFilePermissions, write);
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

HistoryEntry ParseHistoryEntry(const QString& entry, const TSearchCriteria& current) {
  HistoryEntry parsed{entry, current.Budget, current.Accuracy, current.MaxAge};
  const QStringList parts = entry.split(QLatin1Char('|'));
  if (parts.size() < 4) return parsed;
  parsed.word = parts.at(0);
  bool ok = false;
  const int budget = parts.at(1).toInt(&ok);
  if (ok) parsed.budget = budget;
  const int accuracy = parts.at(2).toInt(&ok);
  if (ok) parsed.accuracy = accuracy;
  const short maxAge = parts.at(3).toShort(&ok);
  if (ok) parsed.maxAge = maxAge;
  return parsed;
}

QString HistoryEntryLabel(const QString& entry, const TSearchCriteria& current, const QStringList& ageRows,
                          const QLocale& locale) {
  if (!entry.contains(QLatin1Char('|'))) return entry;
  const HistoryEntry e = ParseHistoryEntry(entry, current);
  const QString sep = QStringLiteral("  \u00B7  ");
  const QString budget =
      e.budget >= kBudgetUnlimited ? QStringLiteral("No budget") : FormatWholePounds(e.budget, locale);
  const QString accuracy = e.accuracy == 1   ? QStringLiteral("Exact")
                           : e.accuracy == 2 ? QStringLiteral("Medium")
                                             : QStringLiteral("Go Wild");
  const int row = e.maxAge + 1;
  const QString age =
      (row >= 0 && row < ageRows.size()) ? ageRows.at(row) : QString::number(e.maxAge) + QStringLiteral(" reg");
  return e.word + sep + budget + sep + accuracy + sep + age;
}

int HistoryPopupHeight(int count) {
  return std::min(count * kHistoryRowHeight + 4, 190);
}
