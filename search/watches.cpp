#include "search/watches.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <string>

#include "search/criteria.h"

namespace {

constexpr const char* kIndex = "Watches";
constexpr QFileDevice::Permissions kWatchesPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A registration as its characters alone: no spaces, in capitals.
QString Key(const QString& registration) {
  QString out;
  for (const QChar c : registration) {
    if (!c.isSpace()) out.append(c.toUpper());
  }
  return out;
}

std::string Section(size_t index) {
  return "Watch" + std::to_string(index);
}

std::string Indexed(const char* name, size_t index) {
  return name + std::to_string(index);
}

// A price as the file writes it: the number with "." for decimals.
QString PriceText(double price) {
  return QString::number(price, 'f', 2);
}

std::optional<double> ParsePrice(const QString& text) {
  double value = 0;
  if (!ParseServiceNumber(text, value) || value < 0 || value > 1e12) return std::nullopt;
  return value;
}

QString Plural(int n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

QString WatchesFileName() {
  return QStringLiteral("tarnwick_watches.ini");
}

int Watch::freshCount() const {
  return static_cast<int>(std::count_if(plates.begin(), plates.end(), [](const WatchedPlate& p) { return p.fresh; }));
}

int Watch::cheaperCount() const {
  return static_cast<int>(
      std::count_if(plates.begin(), plates.end(), [](const WatchedPlate& p) { return p.was.has_value(); }));
}

std::vector<WatchedPlate> WatchedPlatesOf(const std::vector<PlateData>& rows, const QLocale& locale) {
  std::vector<WatchedPlate> out;
  QSet<QString> seen;
  for (const PlateData& row : rows) {
    if (row.isGroup() || !FitsBounds(row)) continue;
    QString text = row.lowText.trimmed();
    if (!text.startsWith(QChar(0x00A3))) continue;
    bool ok = false;
    const double price = locale.toDouble(text.mid(1), &ok);
    if (!ok || !(price >= 0) || price > 1e12) continue;
    const QString key = Key(row.registration());
    if (key.isEmpty() || seen.contains(key)) continue;
    seen.insert(key);
    out.push_back({row, price, false, std::nullopt});
    if (out.size() == static_cast<size_t>(kMaxWatchedPlates)) break;
  }
  return out;
}

RoundChange CompareRound(Watch& watch, const std::vector<WatchedPlate>& now, const QDateTime& when) {
  QHash<QString, const WatchedPlate*> before;
  for (const WatchedPlate& p : watch.plates) before.insert(Key(p.row.registration()), &p);
  RoundChange change;
  std::vector<WatchedPlate> kept;
  QSet<QString> present;
  for (const WatchedPlate& p : now) {
    const QString key = Key(p.row.registration());
    present.insert(key);
    WatchedPlate next = p;
    const auto it = before.constFind(key);
    if (it == before.constEnd()) {
      next.fresh = true;
      ++change.fresh;
    } else {
      const WatchedPlate& old = **it;
      next.fresh = old.fresh;
      next.was = old.was;
      if (p.price < old.price) {
        // Dearer when the user last looked is what it "was".
        if (!next.was) next.was = old.price;
        ++change.cheaper;
      }
      // Back at (or above) the price the user last saw: no longer cheaper.
      if (next.was && p.price >= *next.was) next.was.reset();
    }
    kept.push_back(std::move(next));
  }
  for (const WatchedPlate& p : watch.plates) {
    if (!present.contains(Key(p.row.registration()))) ++change.gone;
  }
  watch.plates = std::move(kept);
  watch.checked = when;
  watch.unreachable = QDateTime();
  watch.goneLastRound = change.gone;
  return change;
}

void Acknowledge(Watch& watch) {
  for (WatchedPlate& p : watch.plates) {
    p.fresh = false;
    p.was.reset();
  }
  watch.goneLastRound = 0;
}

bool SameSearch(const SearchRequest& a, const SearchRequest& b) {
  return a.word.compare(b.word, Qt::CaseInsensitive) == 0 && a.budget == b.budget && a.accuracy == b.accuracy &&
         a.maxAge == b.maxAge;
}

QString CriteriaInWords(const Watch& watch, const QLocale& locale) {
  const SearchRequest& s = watch.search;
  const QString budget = s.budget >= kBudgetUnlimited
                             ? QStringLiteral("any price")
                             : QStringLiteral("up to %1").arg(FormatWholePounds(s.budget, locale));
  const QString accuracy = s.accuracy <= 1   ? QStringLiteral("exact")
                           : s.accuracy <= 2 ? QStringLiteral("medium")
                                             : QStringLiteral("go wild");
  const QString age = watch.ageLabel.isEmpty() ? QStringLiteral("any vehicle") : watch.ageLabel;
  return QStringList{s.word, budget, accuracy, age}.join(QStringLiteral(" \u00B7 "));
}

QString ChangesInWords(const Watch& watch) {
  QStringList parts;
  if (const int n = watch.freshCount()) parts << QStringLiteral("%1 new").arg(n);
  if (const int n = watch.cheaperCount()) parts << QStringLiteral("%1 cheaper").arg(n);
  if (watch.goneLastRound > 0) parts << QStringLiteral("%1 gone").arg(watch.goneLastRound);
  if (parts.isEmpty()) return QStringLiteral("No change");
  return parts.join(QStringLiteral(" \u00B7 "));
}

QString CheckedInWords(const Watch& watch, const QDateTime& now) {
  const auto when = [&now](const QDateTime& t) {
    const QString time = t.toString(QStringLiteral("HH:mm"));
    return t.date() == now.date() ? time : t.toString(QStringLiteral("d MMM")) + QStringLiteral(", ") + time;
  };
  if (watch.unreachable.isValid()) {
    return QStringLiteral("Could not reach the service at %1").arg(when(watch.unreachable));
  }
  if (watch.checked.isValid()) return QStringLiteral("Checked %1").arg(when(watch.checked));
  return QStringLiteral("Not checked yet");
}

QString WatchedPlateMark(const WatchedPlate& plate, const QLocale& locale) {
  QStringList parts;
  if (plate.fresh) parts << QStringLiteral("New");
  if (plate.was) {
    parts << (parts.isEmpty() ? QStringLiteral("Was %1") : QStringLiteral("was %1"))
                 .arg(FormatPounds(*plate.was, locale));
  }
  return parts.isEmpty() ? QStringLiteral("Buy it now for:") : parts.join(QStringLiteral(" \u00B7 "));
}

QString NewsInWords(const QString& word, const RoundChange& change) {
  QStringList parts;
  if (change.fresh > 0) parts << Plural(change.fresh, "new plate", "new plates");
  if (change.cheaper > 0) parts << QStringLiteral("%1 cheaper").arg(change.cheaper);
  return QStringLiteral("%1: %2").arg(word, parts.join(QStringLiteral(", ")));
}

std::vector<Watch> LoadWatchesFile(const QString& path) {
  std::vector<Watch> watches;
  const IniFile ini(path);
  bool ok = false;
  const qint64 count = ini.value(kIndex, "Count").trimmed().toLongLong(&ok);
  if (!ok || count <= 0) return watches;
  const qint64 last = std::min<qint64>(count, kMaxWatches);
  for (qint64 w = 0; w < last; ++w) {
    const std::string section = Section(static_cast<size_t>(w));
    const auto read = [&](const std::string& key) {
      return WithoutControlCharacters(ini.value(section.c_str(), key.c_str())).trimmed();
    };
    Watch watch;
    watch.search.word = read("Word").toUpper();
    if (watch.search.word.size() < 2 || !FitsPlateText(watch.search.word) || !IsAcceptedWordText(watch.search.word)) {
      continue;
    }
    // Each criterion is one the form offers, or the form's default.
    const qint64 budget = read("Budget").toLongLong(&ok);
    watch.search.budget = ok && (budget == 1000 || budget == 3000 || budget == 5000 || budget == kBudgetUnlimited)
                              ? static_cast<qint32>(budget)
                              : 3000;
    const qint64 accuracy = read("Accuracy").toLongLong(&ok);
    watch.search.accuracy =
        ok && (accuracy == 1 || accuracy == 2 || accuracy == 20) ? static_cast<qint32>(accuracy) : 2;
    const qint64 maxAge = read("MaxAge").toLongLong(&ok);
    watch.search.maxAge = ok && maxAge >= -1 && maxAge <= 1000 ? static_cast<qint32>(maxAge) : 0;
    watch.ageLabel = read("Age").left(kMaxPlateTextLength * 2);
    watch.checked = QDateTime::fromString(read("Checked"), Qt::ISODate);
    watch.unreachable = QDateTime::fromString(read("Unreachable"), Qt::ISODate);
    const qint64 gone = read("Gone").toLongLong(&ok);
    watch.goneLastRound = ok && gone > 0 ? static_cast<int>(std::min<qint64>(gone, kMaxWatchedPlates)) : 0;
    const qint64 plates = read("Plates").toLongLong(&ok);
    QSet<QString> seen;
    for (qint64 i = 0; ok && i < std::min<qint64>(plates, kMaxWatchedPlates); ++i) {
      const auto n = static_cast<size_t>(i);
      WatchedPlate p;
      p.row.mark = read(Indexed("Registration", n)).simplified().toUpper();
      if (p.row.mark.isEmpty() || !FitsRegistration(p.row.mark) || seen.contains(Key(p.row.mark))) continue;
      const std::optional<double> price = ParsePrice(read(Indexed("Price", n)));
      if (!price) continue;
      seen.insert(Key(p.row.mark));
      p.price = *price;
      p.row.plateText = Key(p.row.mark);
      p.row.groupSize = 1;
      p.row.icon = SourceFromName(read(Indexed("Source", n)));
      p.row.link = read(Indexed("Link", n));
      p.row.lowText = FormatPounds(p.price, QLocale());
      p.fresh = read(Indexed("New", n)) == QLatin1String("1");
      p.was = ParsePrice(read(Indexed("Was", n)));
      watch.plates.push_back(std::move(p));
    }
    watches.push_back(std::move(watch));
  }
  return watches;
}

FileSaveResult SaveWatchesFile(const QString& path, const std::vector<Watch>& watches, const FileWriter& write) {
  IniFile ini(path);
  // Every watch section is written anew: a watch removed leaves no key behind.
  for (size_t w = 0; w < static_cast<size_t>(kMaxWatches); ++w) ini.removeSection(Section(w).c_str());
  ini.removeSection(kIndex);
  const size_t count = std::min(watches.size(), static_cast<size_t>(kMaxWatches));
  ini.setValue(kIndex, "Count", QString::number(count));
  for (size_t w = 0; w < count; ++w) {
    const Watch& watch = watches[w];
    const std::string section = Section(w);
    const auto set = [&](const std::string& key, const QString& value) {
      ini.setValue(section.c_str(), key.c_str(), value);
    };
    set("Word", watch.search.word);
    set("Budget", QString::number(watch.search.budget));
    set("Accuracy", QString::number(watch.search.accuracy));
    set("MaxAge", QString::number(watch.search.maxAge));
    set("Age", watch.ageLabel);
    set("Checked", watch.checked.isValid() ? watch.checked.toString(Qt::ISODate) : QString());
    set("Unreachable", watch.unreachable.isValid() ? watch.unreachable.toString(Qt::ISODate) : QString());
    set("Gone", QString::number(watch.goneLastRound));
    const size_t plates = std::min(watch.plates.size(), static_cast<size_t>(kMaxWatchedPlates));
    set("Plates", QString::number(plates));
    for (size_t i = 0; i < plates; ++i) {
      const WatchedPlate& p = watch.plates[i];
      set(Indexed("Registration", i), p.row.registration());
      set(Indexed("Price", i), PriceText(p.price));
      set(Indexed("Source", i), SourceName(p.row.icon));
      set(Indexed("Link", i), p.row.link);
      set(Indexed("New", i), p.fresh ? QStringLiteral("1") : QStringLiteral("0"));
      set(Indexed("Was", i), p.was ? PriceText(*p.was) : QString());
    }
  }
  return ini.save(kWatchesPermissions, write);
}
