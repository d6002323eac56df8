#include "demo_service/demo_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QUrl>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "demo_service/catalogue.h"
#include "demo_service/registrations.h"
#include "demo_service/trader_store.h"

namespace demo {

namespace {

QString Esc(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return out;
}

QString Param(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? QString::fromStdString(req.get_param_value(name)).trimmed() : QString();
}

QString Compact(const QString& text) {
  QString c = text.toUpper();
  c.remove(QLatin1Char(' '));
  return c;
}

bool IsWord(const QString& word) {
  if (word.isEmpty() || word.size() > 20) return false;
  for (const QChar c : word) {
    if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))) {
      return false;
    }
  }
  return true;
}

QString Money(double value) {
  QLocale c(QLocale::English, QLocale::UnitedKingdom);
  return c.toString(value, 'f', value == std::floor(value) ? 0 : 2);
}

void Xml(httplib::Response& res, const QString& body) {
  res.set_content(body.toStdString(), "text/xml; charset=utf-8");
}

void Text(httplib::Response& res, const QString& body) { res.set_content(body.toStdString(), "text/plain; charset=utf-8"); }

void Html(httplib::Response& res, const QString& title, const QString& body) {
  const QString page = QStringLiteral(
                           "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                           "<style>body{background:#0f1216;color:#dde0e4;font-family:sans-serif;max-width:40em;"
                           "margin:3em auto;line-height:1.5}h1{color:#ffd700}</style></head><body><h1>%1</h1>%2"
                           "</body></html>")
                           .arg(Esc(title), body);
  res.set_content(page.toStdString(), "text/html; charset=utf-8");
}

}  // namespace

struct DemoService::Impl {
  ServiceOptions options;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::unique_ptr<TraderStore> store;
  std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> searches;

  void log(const QString& line) const {
    if (!options.quiet) std::fprintf(stderr, "[tarnwick-service] %s\n", line.toLocal8Bit().constData());
  }

  void delay() {
    if (options.latencyMs <= 0) return;
    std::unique_lock<std::mutex> lock(mutex);
    stopping.wait_for(lock, std::chrono::milliseconds(options.latencyMs), [this] { return stopped; });
  }

  bool rateLimited(const std::string& client) {
    if (options.rateLimit <= 0) return false;
    std::lock_guard<std::mutex> lock(mutex);
    auto& times = searches[client];
    const auto now = std::chrono::steady_clock::now();
    while (!times.empty() && now - times.front() > std::chrono::seconds(10)) times.pop_front();
    if (static_cast<int>(times.size()) >= options.rateLimit) return true;
    times.push_back(now);
    return false;
  }

  QString outboxPath() const { return QDir(options.dataDir).filePath(QStringLiteral("outbox.txt")); }

  QString link(const QString& plate, char source) const {
    return QStringLiteral("http://127.0.0.1:%1/plate/%2?source=%3").arg(port).arg(Compact(plate)).arg(QLatin1Char(source));
  }

  // ---- age list
  void ageData(httplib::Response& res) {
    const std::vector<AgePeriod> rows = AgePeriods(options.today);
    const int last = static_cast<int>(rows.size()) - 1;
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ages current_index=\"%1\" list_item_index=\"%2\">\n")
                      .arg(last - 1)
                      .arg(last);
    for (const AgePeriod& row : rows) {
      xml += QStringLiteral("  <age label=\"%1\" code=\"%2\"/>\n").arg(Esc(row.label), Esc(row.code));
    }
    Xml(res, xml + QStringLiteral("</ages>\n"));
  }

  // ---- search
  struct Entry {
    int age, score, count;
    double low, high;
    char source;
    QString chars, link;
    bool mirror;
  };

  std::vector<Entry> entriesFor(const QString& word) {
    std::vector<Entry> entries;
    for (const Reading& r : ReadingsOf(word, options.today)) {
      if (r.isRange()) {
        const std::vector<Registration> plates = ExpandRange(r.pattern, options.today, 400);
        if (plates.size() < 2) continue;
        double low = 1e12, high = 0;
        int age = 1 << 20;
        for (const Registration& p : plates) {
          const double price = PriceOf(p, r.score(), 'd');
          low = std::min(low, price);
          high = std::max(high, price);
          age = std::min(age, AgeValue(p));
        }
        const char source = SourceOf(r.pattern) == 't' ? 'd' : SourceOf(r.pattern);
        entries.push_back({age, r.score(), static_cast<int>(plates.size()), low, high, source, r.pattern, QString(), false});
      } else {
        const std::optional<Registration> reg = ParseRegistration(r.pattern, options.today);
        if (!reg) continue;
        const char source = SourceOf(reg->text);
        const double price = PriceOf(*reg, r.score(), source);
        entries.push_back({AgeValue(*reg), r.score(), 1, price, price, source, reg->text, link(reg->text, source), r.mirror});
      }
    }
    // Plates that traders list here and that read as the word.
    for (const Listing& l : store->liveListings()) {
      const QString plate = Compact(l.vrm);
      bool reads = Compact(l.keyword) == word;
      if (!reads && plate.size() == word.size()) {
        reads = true;
        for (int i = 0; i < plate.size() && reads; ++i) reads = CharReads(plate.at(i), word.at(i));
      }
      if (!reads) continue;
      const std::optional<Registration> reg = ParseRegistration(l.vrm, options.today);
      bool ok = false;
      const double price = l.price.toDouble(&ok);
      if (!ok) continue;
      int subs = 0;
      for (int i = 0; i < std::min(plate.size(), word.size()); ++i) subs += plate.at(i) != word.at(i);
      entries.push_back({reg ? AgeValue(*reg) : -1, ReadingScore(subs, 0), 1, price, price, 't',
                         reg ? reg->text : l.vrm, l.url.isEmpty() ? link(l.vrm, 't') : l.url, false});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.score != b.score ? a.score < b.score : a.low < b.low;
    });
    return entries;
  }

  void search(const httplib::Request& req, httplib::Response& res) {
    const QString word = Param(req, "word").toUpper();
    bool okAcc = false, okPrice = false, okAge = false, okLimit = true;
    const int accuracy = Param(req, "accuracy").toInt(&okAcc);
    const double maxPrice = Param(req, "maxprice").toDouble(&okPrice);
    const int maxAge = Param(req, "maxage").toInt(&okAge);
    int limit = 100;
    if (req.has_param("limit")) limit = Param(req, "limit").toInt(&okLimit);
    if (!IsWord(word) || !okAcc || !okPrice || !okAge || !okLimit || limit < 1) {
      res.status = 400;
      Text(res, QStringLiteral("ERROR|The search needs word, accuracy, maxprice, maxage and limit."));
      return;
    }
    if (rateLimited(req.remote_addr)) {
      res.status = 429;
      Text(res, QStringLiteral("RATE_LIMIT|Too many searches; wait a moment."));
      return;
    }
    delay();
    const std::vector<Entry> all = entriesFor(word);
    QString body;
    int shown = 0;
    for (const Entry& e : all) {
      if (shown >= std::min(limit, 100)) break;
      if (e.score > accuracy || e.age > maxAge || e.low > maxPrice) continue;
      body += QStringLiteral("  <p a=\"%1\" s=\"%2\" n=\"%3\" l=\"%4\" h=\"%5\" e=\"%6\" c=\"%7\" m=\"%7\" d=\"%8\"%9/>\n")
                  .arg(e.age)
                  .arg(e.score)
                  .arg(e.count)
                  .arg(QString::number(e.low, 'f', 2), QString::number(e.high, 'f', 2), QString(QLatin1Char(e.source)),
                       Esc(e.chars), Esc(e.link), e.mirror ? QStringLiteral(" v=\"1\"") : QString());
      ++shown;
    }
    log(QStringLiteral("search %1 accuracy %2 budget %3 age %4: %5 of %6").arg(word).arg(accuracy).arg(maxPrice).arg(maxAge).arg(shown).arg(all.size()));
    Xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<results>\n  <query word=\"%1\" accuracy=\"%2\" maxprice=\"%3\" maxage=\"%4\"/>\n"
                            "  <summary shown=\"%5\" found=\"%6\"/>\n%7</results>\n")
                 .arg(Esc(word))
                 .arg(accuracy)
                 .arg(maxPrice)
                 .arg(maxAge)
                 .arg(shown)
                 .arg(all.size())
                 .arg(body));
  }

  // ---- range pages
  void range(const httplib::Request& req, httplib::Response& res) {
    const QString pattern = Param(req, "range").toUpper();
    bool okPage = false, okCost = false;
    const int page = Param(req, "page").toInt(&okPage);
    const double cost = Param(req, "cost").toDouble(&okCost);
    if (pattern.isEmpty() || !okPage || page < 0 || !okCost) {
      res.status = 400;
      Text(res, QStringLiteral("ERROR|The range needs range, page and cost."));
      return;
    }
    bool okScore = false;
    int score = Param(req, "score").toInt(&okScore);
    if (!okScore) score = 2;
    delay();
    constexpr int kPageSize = 20;
    std::vector<Registration> plates = ExpandRange(pattern, options.today, 2000);
    QString body;
    int index = 0, shown = 0;
    for (const Registration& p : plates) {
      const char source = SourceOf(p.text);
      const double price = PriceOf(p, std::min(score, 2), source);
      if (price > cost) continue;
      if (index++ < page * kPageSize) continue;
      if (shown == kPageSize) break;
      body += QStringLiteral("  <p m=\"%1\" h=\"%2\" e=\"%3\" d=\"%4\"/>\n")
                  .arg(Esc(p.text), QString::number(price, 'f', 2), QString(QLatin1Char(source)), Esc(link(p.text, source)));
      ++shown;
    }
    Xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<range>\n  <pattern range=\"%1\" page=\"%2\"/>\n"
                            "  <summary shown=\"%3\"/>\n%4</range>\n")
                 .arg(Esc(pattern))
                 .arg(page)
                 .arg(shown)
                 .arg(body));
  }

  // ---- dictionary
  void categories(httplib::Response& res) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<categories>\n");
    for (const Category& c : Categories()) {
      xml += QStringLiteral("  <node label=\"%1\" icon=\"%2\">\n").arg(Esc(c.label), Esc(c.icon));
      for (const SubCategory& s : c.subs) xml += QStringLiteral("    <node label=\"%1\"/>\n").arg(Esc(s.label));
      if (c.label == QLatin1String("Funny")) {
        xml += QStringLiteral("    <node label=\"Three-letter words\"/>\n");
      }
      xml += QStringLiteral("  </node>\n");
    }
    Xml(res, xml + QStringLiteral("</categories>\n"));
  }

  int plateCount(const QString& word) {
    int n = 0;
    for (const Reading& r : ReadingsOf(word, options.today)) {
      if (r.score() <= 2) n += r.isRange() ? static_cast<int>(ExpandRange(r.pattern, options.today, 400).size()) : 1;
    }
    return n;
  }

  void categoryList(const httplib::Request& req, httplib::Response& res) {
    const QString cat = Param(req, "cat");
    const QString label = Param(req, "sublabel");
    bool ok = false;
    const int subnum = Param(req, "subnum").toInt(&ok);
    if (cat.isEmpty() || !ok) {
      res.status = 400;
      Text(res, QStringLiteral("ERROR|The list needs cat, subnum and sublabel."));
      return;
    }
    delay();
    QStringList words;
    for (const Category& c : Categories()) {
      if (c.label.compare(cat, Qt::CaseInsensitive) != 0) continue;
      for (int i = 0; i < static_cast<int>(c.subs.size()); ++i) {
        if (c.subs[i].label == label || (label.isEmpty() && i + 1 == subnum)) words = c.subs[i].words;
      }
    }
    if (label == QLatin1String("Three-letter words")) {
      words = DictionaryWords(options.wordList, 3, 3, 40, QString());
    }
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n");
    for (const QString& w : words) {
      xml += QStringLiteral("  <item label=\"%1\" plates=\"%2\"/>\n").arg(Esc(w)).arg(plateCount(w));
    }
    Xml(res, xml + QStringLiteral("</list>\n"));
  }

  // Interesting plates of one kind (1-based), a fixed selection each.
  QStringList interestingPlates(int kind) {
    const QString letters = QStringLiteral("ABCDEFGHJKLMNOPRSTUVWXY");
    QStringList out;
    auto add = [&](const QString& text) {
      const std::optional<Registration> reg = ParseRegistration(text, options.today);
      if (reg && !out.contains(reg->text)) out << reg->text;
    };
    for (int i = 0; i < 20; ++i) {
      const QChar a = letters.at(i % letters.size());
      const QChar b = letters.at((i * 7 + 3) % letters.size());
      const QString d = QString::number(i + 1);
      switch (kind) {
        case 1: add(QString(a) + QString(a) + QStringLiteral(" 1")); break;
        case 2: add(QString(a) + QString(b) + QStringLiteral(" ") + QString::number(100 + i * 37)); break;
        case 3: add(QString(kYearLetter(i)) + d + QStringLiteral(" ") + QString(a) + QString(b) + QString(a)); break;
        case 4: add(QString(a) + QString(b) + QString(a) + QStringLiteral(" ") + d + QString(kYearLetter(i))); break;
        case 5: add(QString(a) + QString(b) + QStringLiteral("21 ") + QString(a) + QString(a) + QString(b)); break;
        case 6: add(QString(a) + QStringLiteral(" ") + d); break;
        case 7: add(QString(3, a) + QStringLiteral(" ") + d); break;
        case 8: add(QString(a) + QStringLiteral(" ") + QString(3, QChar(u'1' + i % 9))); break;
        case 9: add(QString(a) + QString(b) + QString(a) + QStringLiteral(" 1")); break;
        case 10: add(QString(a) + QStringLiteral(" 123")); break;
        case 11: add(QString(a) + QString(b) + QStringLiteral(" ") + QString::number(11 * (i % 9 + 1)) ); break;
        default: break;
      }
    }
    return out;
  }
  static QChar kYearLetter(int i) { return QStringLiteral("ABCDEFGHJKLMNPRSTVWXY").at(i % 21); }

  void interesting(const httplib::Request& req, httplib::Response& res) {
    bool ok = false;
    const int subnum = Param(req, "subnum").toInt(&ok);
    if (!ok) {
      res.status = 400;
      Text(res, QStringLiteral("ERROR|The list needs subnum."));
      return;
    }
    delay();
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n");
    for (const QString& plate : interestingPlates(subnum)) {
      const std::optional<Registration> reg = ParseRegistration(plate, options.today);
      const char source = SourceOf(plate);
      const double price = PriceOf(*reg, 1, source) * 2.5;
      const QString sourceWord = source == 'd' ? QStringLiteral("dvla") : (source == 'e' ? QStringLiteral("ebay") : QStringLiteral("trader"));
      xml += QStringLiteral("  <item label=\"%1\" plate=\"%1\" price_text=\"£%2\" source=\"%3\" destination=\"%4\"/>\n")
                 .arg(Esc(plate), Money(std::round(price)), sourceWord, Esc(link(plate, source)));
    }
    Xml(res, xml + QStringLiteral("</list>\n"));
  }

  // ---- valuation
  void valuation(const httplib::Request& req, httplib::Response& res) {
    const QString plate = Param(req, "plate").toUpper();
    const QString word = Compact(Param(req, "word"));
    auto error = [&](const QString& message) {
      Xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<valuation><error>%1</error></valuation>\n").arg(Esc(message)));
    };
    if (plate.isEmpty() || word.isEmpty()) return error(QStringLiteral("Enter a registration and a word."));
    const std::optional<Registration> reg = ParseRegistration(plate, options.today);
    if (!reg) return error(QStringLiteral("%1 is not a valid UK registration.").arg(plate));
    const QString compact = Compact(reg->text);
    int subs = 0, extras = std::abs(static_cast<int>(compact.size()) - static_cast<int>(word.size()));
    for (int i = 0; i < std::min(compact.size(), word.size()); ++i) {
      if (!CharReads(compact.at(i), word.at(i))) ++extras;
      else if (compact.at(i) != word.at(i)) ++subs;
    }
    const int score = ReadingScore(subs, extras);
    // Comparable plates: the same format and length, priced by the same rules.
    int count = 0;
    double sum = 0, lo = 1e12, hi = 0;
    for (const Registration& p : ExpandRange(QString(compact.size(), QLatin1Char('_')), options.today, 4000)) {
      if (p.format != reg->format || StableHash(p.text) % 97 != 0) continue;
      const double price = PriceOf(p, score, 'd');
      sum += price;
      lo = std::min(lo, price);
      hi = std::max(hi, price);
      if (++count == 24) break;
    }
    const double mid = PriceOf(*reg, score, 'd');
    const double low = std::round(mid * 0.8 / 10) * 10, high = std::round(mid * 1.3 / 10) * 10;
    const QString quality = score <= 1 ? QStringLiteral("an exact spelling") : (score == 2 ? QStringLiteral("a close reading") : QStringLiteral("a loose reading"));
    Xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<valuation>\n"
                            "  <headline>%1 is %2 of %3</headline>\n  <estimate_low>%4</estimate_low>\n"
                            "  <estimate_mid>%5</estimate_mid>\n  <estimate_high>%6</estimate_high>\n"
                            "  <plate>%1</plate>\n  <word>%3</word>\n  <format>%7</format>\n"
                            "  <comparable_count>%8</comparable_count>\n"
                            "  <basis>Reading score %9 (1 is exact); %10 comparable %11 plates averaging £%12.</basis>\n"
                            "  <disclaimer>Demo estimate from generated data; not financial advice.</disclaimer>\n"
                            "</valuation>\n")
                 .arg(Esc(reg->text), quality, Esc(word), Money(low), Money(mid), Money(high), FormatName(reg->format))
                 .arg(count)
                 .arg(score)
                 .arg(count)
                 .arg(FormatName(reg->format).toLower(), Money(count ? std::round(sum / count) : mid)));
  }

  // ---- traders
  void traderAccount(const httplib::Request& req, httplib::Response& res) {
    const QString action = Param(req, "action");
    const QString email = Param(req, "email");
    if (action == QLatin1String("request_code")) {
      const QString name = Param(req, "name");
      if (name.isEmpty()) return Text(res, QStringLiteral("ERROR|Enter your name."));
      if (!email.contains(QLatin1Char('@')) || email.size() < 3) return Text(res, QStringLiteral("ERROR|Enter a valid email address."));
      const QString code = store->requestCode(name, email, Param(req, "phone"));
      QFile outbox(outboxPath());
      if (outbox.open(QIODevice::Append | QIODevice::Text)) {
        outbox.write(QStringLiteral("%1  To: %2  Your Tarnwick verification code is %3\n")
                         .arg(QDateTime::currentDateTime().toString(Qt::ISODate), email, code)
                         .toUtf8());
      }
      log(QStringLiteral("verification code for %1: %2 (also in %3)").arg(email, code, outboxPath()));
      return Text(res, QStringLiteral("OK|Code sent"));
    }
    if (action == QLatin1String("verify_code")) {
      const std::optional<QString> token = store->verifyCode(email, Param(req, "code"));
      if (!token) return Text(res, QStringLiteral("ERROR|That code is not right. Request a new one."));
      return Text(res, QStringLiteral("OK|") + *token);
    }
    Text(res, QStringLiteral("ERROR|Unknown action."));
  }

  void traderManage(const httplib::Request& req, httplib::Response& res) {
    const QString action = Param(req, "action");
    const QString token = Param(req, "token");
    if (!store->tokenValid(token)) return Text(res, QStringLiteral("ERROR|Token not verified"));
    if (action == QLatin1String("list")) {
      delay();
      QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plates>\n");
      for (const Listing& l : store->listings(token)) {
        xml += QStringLiteral("  <plate id=\"%1\" vrm=\"%2\" price=\"%3\" keyword=\"%4\" url=\"%5\" status=\"%6\"/>\n")
                   .arg(l.id)
                   .arg(Esc(l.vrm), Esc(l.price), Esc(l.keyword), Esc(l.url), Esc(l.status));
      }
      return Xml(res, xml + QStringLiteral("</plates>\n"));
    }
    bool ok = false;
    const int id = Param(req, "id").toInt(&ok);
    if (action == QLatin1String("delete")) {
      if (!ok || !store->deleteListing(token, id)) return Text(res, QStringLiteral("ERROR|No such plate."));
      return Text(res, QStringLiteral("OK|Plate deleted."));
    }
    if (action == QLatin1String("update")) {
      if (!ok) return Text(res, QStringLiteral("ERROR|No such plate."));
      const QString error = checkListing(req);
      if (!error.isEmpty()) return Text(res, QStringLiteral("ERROR|") + error);
      if (!store->updateListing(token, id, plateOf(req), Param(req, "price"), Param(req, "keyword"), Param(req, "url"))) {
        return Text(res, QStringLiteral("ERROR|No such plate."));
      }
      return Text(res, QStringLiteral("OK|Changes saved for %1.").arg(plateOf(req)));
    }
    Text(res, QStringLiteral("ERROR|Unknown action."));
  }

  QString plateOf(const httplib::Request& req) {
    const std::optional<Registration> reg = ParseRegistration(Param(req, "plate"), options.today);
    return reg ? reg->text : Param(req, "plate").toUpper();
  }

  QString checkListing(const httplib::Request& req) {
    if (!ParseRegistration(Param(req, "plate"), options.today)) return QStringLiteral("That is not a valid UK registration.");
    bool ok = false;
    const double price = Param(req, "price").toDouble(&ok);
    if (!ok || price <= 0) return QStringLiteral("Enter the asking price as a number of pounds.");
    const QString url = Param(req, "url");
    if (!url.isEmpty() && !url.startsWith(QStringLiteral("https://")) && !url.startsWith(QStringLiteral("http://"))) {
      return QStringLiteral("The listing URL must start with https://");
    }
    return {};
  }

  void traderSubmit(const httplib::Request& req, httplib::Response& res) {
    const QString token = Param(req, "token");
    if (!store->tokenValid(token)) return Text(res, QStringLiteral("ERROR|Token not verified"));
    const QString error = checkListing(req);
    if (!error.isEmpty()) return Text(res, QStringLiteral("ERROR|") + error);
    const int id = store->addListing(token, plateOf(req), Param(req, "price"), Param(req, "keyword"), Param(req, "url"));
    if (id <= 0) return Text(res, QStringLiteral("ERROR|The plate could not be saved."));
    Text(res, QStringLiteral("OK|%1 is now listed for sale.").arg(plateOf(req)));
  }

  void routes() {
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    auto guard = [this](Handler h) {
      return [this, h](const httplib::Request& req, httplib::Response& res) {
        try {
          h(req, res);
        } catch (const std::exception& e) {
          log(QStringLiteral("error: %1").arg(QString::fromUtf8(e.what())));
          res.status = 500;
          Text(res, QStringLiteral("ERROR|The service had a problem; please try again."));
        }
      };
    };
    auto notAllowed = [](const httplib::Request&, httplib::Response& res) {
      res.status = 405;
      Text(res, QStringLiteral("ERROR|Method not allowed"));
    };
    auto get = [&](const std::string& path, Handler h) {
      server.Get(path, guard(h));
      server.Post(path, notAllowed);
    };
    auto post = [&](const std::string& path, Handler h) {
      server.Post(path, guard(h));
      server.Get(path, notAllowed);
    };
    get("/", [](const httplib::Request&, httplib::Response& res) {
      Html(res, QStringLiteral("Tarnwick demo service"),
           QStringLiteral("<p>This local service answers the Tarnwick client with generated registrations.</p>"));
    });
    get("/age_data.php", [this](const httplib::Request&, httplib::Response& res) { ageData(res); });
    post("/rmsearch_beta.php", [this](const httplib::Request& q, httplib::Response& r) { search(q, r); });
    post("/getrange.php", [this](const httplib::Request& q, httplib::Response& r) { range(q, r); });
    post("/getcats.php", [this](const httplib::Request&, httplib::Response& r) { categories(r); });
    post("/getcatlist.php", [this](const httplib::Request& q, httplib::Response& r) { categoryList(q, r); });
    post("/getinteresting.php", [this](const httplib::Request& q, httplib::Response& r) { interesting(q, r); });
    post("/value_v2.php", [this](const httplib::Request& q, httplib::Response& r) { valuation(q, r); });
    post("/trader_account.php", [this](const httplib::Request& q, httplib::Response& r) { traderAccount(q, r); });
    post("/trader_manage.php", [this](const httplib::Request& q, httplib::Response& r) { traderManage(q, r); });
    post("/trader_submit.php", [this](const httplib::Request& q, httplib::Response& r) { traderSubmit(q, r); });
    post("/admin/revoke_token", [this](const httplib::Request& q, httplib::Response& r) {
      store->revokeToken(Param(q, "token"));
      Text(r, QStringLiteral("OK|Token revoked"));
    });
    get("/delete-account/", [](const httplib::Request&, httplib::Response& res) {
      Html(res, QStringLiteral("Delete your trader account"),
           QStringLiteral("<p>To delete your trader account and every listing, e-mail the address you verified "
                          "with the subject \"Delete my account\". We remove your data within 30 days.</p>"));
    });
    server.Get(R"(/plate/([A-Za-z0-9]{1,8}))", guard([this](const httplib::Request& req, httplib::Response& res) {
      const QString plate = QString::fromStdString(req.matches[1]).toUpper();
      const std::optional<Registration> reg = ParseRegistration(plate, options.today);
      Html(res, reg ? reg->text : plate,
           reg ? QStringLiteral("<p>A %1 registration, offered in the Tarnwick demo.</p>").arg(FormatName(reg->format).toLower())
               : QStringLiteral("<p>Not a valid registration.</p>"));
    }));
  }
};

DemoService::DemoService(ServiceOptions options) : d(std::make_unique<Impl>()) {
  d->options = std::move(options);
  if (d->options.dataDir.isEmpty()) d->options.dataDir = QDir::currentPath();
  QDir().mkpath(d->options.dataDir);
  d->store = std::make_unique<TraderStore>(QDir(d->options.dataDir).filePath(QStringLiteral("traders.sqlite")));
  d->routes();
}

DemoService::~DemoService() { stop(); }

int DemoService::start(const std::string& host, int port) {
  d->port = port > 0 ? (d->server.bind_to_port(host, port) ? port : -1) : d->server.bind_to_any_port(host);
  if (d->port <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  d->thread = std::thread([this] { d->server.listen_after_bind(); });
  while (!d->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  d->log(QStringLiteral("listening on %1 (data in %2)").arg(baseUrl(), d->options.dataDir));
  return d->port;
}

void DemoService::stop() {
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->stopped = true;
  }
  d->stopping.notify_all();
  d->server.stop();
  if (d->thread.joinable()) d->thread.join();
}

QString DemoService::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(d->port); }

QString DemoService::outboxPath() const { return d->outboxPath(); }

}  // namespace demo
