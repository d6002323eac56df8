#include "details/shortlist.h"

#include <algorithm>
#include <string>

#include "details/plate_details.h"

namespace {

constexpr const char* kSection = "Shortlist";
constexpr QFileDevice::Permissions kShortlistPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

std::string Key(const char* name, size_t index) {
  return name + std::to_string(index);
}

QString CsvField(QString text) {
  if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.at(0))) text.prepend(QLatin1Char('\''));
  const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                     text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
  if (!quote) return text;
  text.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

QString ShortlistFileName() {
  return QStringLiteral("tarnwick_shortlist.ini");
}

QString SavedText(const QDate& saved) {
  return saved.isValid() ? saved.toString(QStringLiteral("d MMM yyyy")) : QString();
}

PlateData ShortlistRowData(const ShortlistEntry& entry) {
  PlateData d;
  d.plateText = entry.registration;
  d.mark = entry.registration;
  d.link = entry.link;
  d.icon = entry.source;
  d.lowText = entry.price;
  // The row's second line has room for one of the two: the word wins.
  if (!entry.word.isEmpty()) {
    d.countText = QStringLiteral("For %1").arg(entry.word);
  } else if (entry.saved.isValid()) {
    d.countText = SavedText(entry.saved);
  }
  return d;
}

std::optional<double> ShortlistEntry::cost() const {
  return RowPrice(price, QLocale());
}

std::optional<int> ShortlistEntry::percentFromTypical() const {
  const std::optional<double> c = cost();
  if (!c || !valuation) return std::nullopt;
  return PercentFromTypical(*c, *valuation);
}

QString ShortlistOrderName(ShortlistOrder order) {
  switch (order) {
    case ShortlistOrder::Kept:
      break;
    case ShortlistOrder::Cost:
      return QStringLiteral("Cost");
    case ShortlistOrder::VsTypical:
      return QStringLiteral("VsTypical");
  }
  return QStringLiteral("Kept");
}

std::vector<ShortlistEntry> SortedShortlist(std::vector<ShortlistEntry> entries, ShortlistOrder order) {
  const auto key = [order](const ShortlistEntry& e) -> std::optional<double> {
    switch (order) {
      case ShortlistOrder::Kept:
        return std::nullopt;
      case ShortlistOrder::Cost:
        return e.cost();
      case ShortlistOrder::VsTypical: {
        const std::optional<int> p = e.percentFromTypical();
        return p ? std::optional<double>(*p) : std::nullopt;
      }
    }
    return std::nullopt;
  };
  if (order == ShortlistOrder::Kept) return entries;
  // Stable: entries with the same figure, and those without, stay newest first.
  std::stable_sort(entries.begin(), entries.end(), [&](const ShortlistEntry& a, const ShortlistEntry& b) {
    const std::optional<double> ka = key(a);
    const std::optional<double> kb = key(b);
    if (ka && kb) return *ka < *kb;
    return ka.has_value() && !kb.has_value();
  });
  return entries;
}

QString SignedPercent(const std::optional<int>& percent) {
  if (!percent) return {};
  return (*percent > 0 ? QStringLiteral("+%1%") : QStringLiteral("%1%")).arg(*percent);
}

bool Shortlist::setValuation(const QString& registration, const ValuationFigures& figures) {
  const QString key = RegistrationKey(registration);
  for (ShortlistEntry& e : entries_) {
    if (RegistrationKey(e.registration) == key) {
      e.valuation = figures;
      return true;
    }
  }
  return false;
}

bool Shortlist::contains(const QString& registration) const {
  return keys_.contains(RegistrationKey(registration));
}

Shortlist::Added Shortlist::add(const ShortlistEntry& entry) {
  const bool kept = remove(entry.registration);
  if (!kept && entries_.size() >= static_cast<size_t>(kMaxShortlistEntries)) return Added::Full;
  entries_.insert(entries_.begin(), entry);
  keys_.insert(RegistrationKey(entry.registration));
  return Added::Yes;
}

bool Shortlist::remove(const QString& registration) {
  const QString key = RegistrationKey(registration);
  if (!keys_.remove(key)) return false;
  std::erase_if(entries_, [&](const ShortlistEntry& e) { return RegistrationKey(e.registration) == key; });
  return true;
}

void Shortlist::setEntries(std::vector<ShortlistEntry> entries) {
  entries_ = std::move(entries);
  keys_.clear();
  for (const ShortlistEntry& e : entries_) keys_.insert(RegistrationKey(e.registration));
}

std::vector<ShortlistEntry> LoadShortlistFile(const QString& path) {
  std::vector<ShortlistEntry> list;
  const IniFile ini(path);
  bool ok = false;
  const qint64 count = ini.value(kSection, "Count").trimmed().toLongLong(&ok);
  if (!ok || count <= 0) return list;
  // Only indexes below both the count and the cap are looked at: no loop runs
  // to a number taken from the file.
  const qint64 last = std::min<qint64>(count, kMaxShortlistEntries * 4);
  QSet<QString> seen;
  for (qint64 i = 0; i < last && list.size() < static_cast<size_t>(kMaxShortlistEntries); ++i) {
    const auto n = static_cast<size_t>(i);
    // A file edited by hand may hold control characters; none is read back, so
    // what is loaded is what the next save writes.
    const auto read = [&](const char* name) {
      return WithoutControlCharacters(ini.value(kSection, Key(name, n).c_str())).trimmed();
    };
    ShortlistEntry e;
    e.registration = read("Registration").simplified().toUpper();
    if (e.registration.isEmpty() || !FitsRegistration(e.registration)) continue;
    e.word = read("Word");
    if (!FitsPlateText(e.word)) continue;
    e.price = read("Price");
    e.source = SourceFromName(read("Source"));
    e.link = read("Link");
    e.saved = QDate::fromString(read("Saved"), Qt::ISODate);
    // Figures only when all three are numbers the valuation could have given.
    ValuationReply figures;
    figures.estimateLow = read("Low");
    figures.estimateMid = read("Typical");
    figures.estimateHigh = read("High");
    e.valuation = FiguresOf(figures);
    // Newest first: the first of any repeats wins and the order stays.
    if (!seen.contains(RegistrationKey(e.registration))) {
      seen.insert(RegistrationKey(e.registration));
      list.push_back(std::move(e));
    }
  }
  return list;
}

ShortlistOrder LoadShortlistOrder(const QString& path) {
  const QString name = IniFile(path).value(kSection, "Order").trimmed();
  for (ShortlistOrder order : {ShortlistOrder::Cost, ShortlistOrder::VsTypical}) {
    if (name.compare(ShortlistOrderName(order), Qt::CaseInsensitive) == 0) return order;
  }
  return ShortlistOrder::Kept;
}

FileSaveResult SaveShortlistFile(const QString& path, const std::vector<ShortlistEntry>& entries, ShortlistOrder order,
                                 const FileWriter& write) {
  IniFile ini(path);
  // The section is written anew: a plate the user removed leaves no key behind.
  ini.removeSection(kSection);
  const size_t count = std::min(entries.size(), static_cast<size_t>(kMaxShortlistEntries));
  ini.setValue(kSection, "Count", QString::number(count));
  ini.setValue(kSection, "Order", ShortlistOrderName(order));
  for (size_t i = 0; i < count; ++i) {
    const ShortlistEntry& e = entries[i];
    ini.setValue(kSection, Key("Registration", i).c_str(), e.registration);
    ini.setValue(kSection, Key("Word", i).c_str(), e.word);
    ini.setValue(kSection, Key("Price", i).c_str(), e.price);
    ini.setValue(kSection, Key("Source", i).c_str(), SourceName(e.source));
    ini.setValue(kSection, Key("Link", i).c_str(), e.link);
    ini.setValue(kSection, Key("Saved", i).c_str(), e.saved.isValid() ? e.saved.toString(Qt::ISODate) : QString());
    if (e.valuation) {
      ini.setValue(kSection, Key("Low", i).c_str(), QString::number(e.valuation->low, 'f', 2));
      ini.setValue(kSection, Key("Typical", i).c_str(), QString::number(e.valuation->typical, 'f', 2));
      ini.setValue(kSection, Key("High", i).c_str(), QString::number(e.valuation->high, 'f', 2));
    }
  }
  return ini.save(kShortlistPermissions, write);
}

QByteArray ShortlistCsv(const std::vector<ShortlistEntry>& entries) {
  QString csv = QStringLiteral("\uFEFFRegistration,Word,Price,Source,Link,Saved,Low,Typical,High,vs typical\r\n");
  const auto figure = [](const std::optional<ValuationFigures>& v, double ValuationFigures::*field) {
    return v ? QString::number((*v).*field, 'f', 2) : QString();
  };
  for (const ShortlistEntry& e : entries) {
    const QStringList fields{e.registration,
                             e.word,
                             e.price,
                             SourceName(e.source),
                             e.link,
                             e.saved.isValid() ? e.saved.toString(Qt::ISODate) : QString(),
                             figure(e.valuation, &ValuationFigures::low),
                             figure(e.valuation, &ValuationFigures::typical),
                             figure(e.valuation, &ValuationFigures::high)};
    QStringList out;
    for (const QString& f : fields) out << CsvField(f);
    // The signed percentage is ours, digits and a sign: a spreadsheet is to read
    // it as the number it is.
    out << SignedPercent(e.percentFromTypical());
    csv += out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return csv.toUtf8();
}
