#include "demo_service/demo_server.h"

#include <httplib.h>

#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "demo_service/connection_pool.h"
#include "demo_service/data_folder.h"
#include "demo_service/dictionary_scripts.h"
#include "demo_service/registrations.h"
#include "demo_service/service_core.h"
#include "demo_service/trader_scripts.h"
#include "demo_service/valuation_script.h"

namespace demo {

namespace {
// The largest budget a search or a range page accepts (the client's "no limit" is 999999).
constexpr double kMaxBudget = 1e9;
// A search reply lists at most this many entries.
constexpr int kSearchRows = 100;
// The plates of one range, as a group row counts them and its pages list them.
constexpr int kRangePlates = 400;
// Requests served at once; more wait their turn (see connection_pool.h).
constexpr size_t kMaxWorkers = 128;
// Connections the system may hold for us to accept: a burst of new clients
// must not find the queue full, since a refused attempt is retried only a
// second or more later.
constexpr int kListenBacklog = 512;
// Request bodies: the client's forms take a few hundred bytes.
constexpr size_t kMaxBody = 64 * 1024;
// Where the operator finds the secret the admin routes ask for.
constexpr char kAdminSecretFile[] = "admin-secret";
constexpr char kAdminSecretHeader[] = "X-Admin-Secret";

// A fresh secret of 256 random bits, in hex, saved where only the file's owner
// can read it; throws std::runtime_error when it cannot be saved.
std::string MakeAdminSecret(const QString& path) {
  std::string secret;
  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 64; ++i) secret += kHex[QRandomGenerator::system()->bounded(16)];
  QSaveFile file(path);
  const QByteArray line = QByteArray::fromStdString(secret + '\n');
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(line) != line.size() || !file.flush() || !file.commit()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
  return secret;
}

// Compares in a time that does not depend on where the texts first differ.
bool SameSecret(const std::string& given, const std::string& secret) {
  if (given.size() != secret.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < secret.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
  return difference == 0;
}
}  // namespace

struct DemoService::Impl : ServiceCore {
  std::unique_ptr<ConnectionWatch> watch;  // outlives the server's workers
  HttpServer server;
  std::thread thread;
  std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> searches;
  std::string adminSecret;
  TraderScripts traders{*this};
  DictionaryScripts dictionary{*this, [this](const QString& word) { return plateCount(word); }};
  ValuationScript valuation{*this};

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

  // ---- age list
  void ageData(httplib::Response& res) {
    const std::vector<AgePeriod> rows = AgePeriods(options.today);
    const int last = static_cast<int>(rows.size()) - 1;
    QString xml = kXmlDeclaration +
                  QStringLiteral("<ages current_index=\"%1\" list_item_index=\"%2\">\n").arg(last - 1).arg(last);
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

  // Every entry a search for the word offers within the budget on the day. A
  // group counts, prices and dates exactly the plates its range pages list for
  // that budget and day. Its age is its oldest plate's: the group is offered
  // whenever any of its plates fits the vehicle. Range pages know no vehicle
  // age, so they list every plate of the range, and each plate's details say
  // which vehicles it fits. A trader's listing that reads as the word is
  // listed from the moment it is stored, and stands in for the same plate of
  // the generated stock.
  std::vector<Entry> entriesFor(const QString& word, double budget, qint64 day) {
    std::vector<Entry> entries;
    std::set<QString> listedByTraders;
    for (Entry& e : traderEntries(word)) {
      listedByTraders.insert(Compact(e.chars));
      if (e.low <= budget) entries.push_back(std::move(e));
    }
    for (const Reading& r : ReadingsOf(word, options.today)) {
      if (r.isRange()) {
        std::vector<Registration> offered;
        double low = 0, high = 0;
        int age = 0;
        for (const Registration& p : ExpandRange(r.pattern, options.today, kRangePlates)) {
          if (!OnOffer(p.text, day)) continue;
          const double price = AskingPrice(p, day);
          if (price > budget) continue;
          low = offered.empty() ? price : std::min(low, price);
          high = std::max(high, price);
          age = offered.empty() ? AgeValue(p) : std::min(age, AgeValue(p));
          offered.push_back(p);
        }
        if (offered.size() == 1) {
          const Registration& p = offered.front();
          if (listedByTraders.count(Compact(p.text))) continue;
          entries.push_back(
              {AgeValue(p), r.score(), 1, low, low, SourceOf(p.text), p.text, link(p.text, SourceOf(p.text)), false});
        } else if (offered.size() > 1) {
          const char source = SourceOf(r.pattern) == 't' ? 'd' : SourceOf(r.pattern);
          entries.push_back(
              {age, r.score(), static_cast<int>(offered.size()), low, high, source, r.pattern, QString(), false});
        }
      } else {
        const std::optional<Registration> reg = ParseRegistration(r.pattern, options.today);
        if (!reg || !OnOffer(reg->text, day) || listedByTraders.count(Compact(reg->text))) continue;
        const double price = AskingPrice(*reg, day);
        if (price > budget) continue;
        const char source = SourceOf(reg->text);
        entries.push_back(
            {AgeValue(*reg), r.score(), 1, price, price, source, reg->text, link(reg->text, source), r.mirror});
      }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.score != b.score ? a.score < b.score : a.low < b.low;
    });
    return entries;
  }

  // Plates that traders list here and that read as the word, whatever their price.
  std::vector<Entry> traderEntries(const QString& word) {
    std::vector<Entry> entries;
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
      // A price kept before prices were checked could be NaN, which passes any budget.
      if (!ok || !std::isfinite(price)) continue;
      int subs = 0;
      for (int i = 0; i < std::min(plate.size(), word.size()); ++i) subs += plate.at(i) != word.at(i);
      entries.push_back({reg ? AgeValue(*reg) : -1, ReadingScore(subs, 0), 1, price, price, 't',
                         reg ? reg->text : l.vrm, l.url.isEmpty() ? link(l.vrm, 't') : l.url, false});
    }
    return entries;
  }

  void search(const httplib::Request& req, httplib::Response& res) {
    const QString word = Param(req, "word").toUpper();
    bool okAcc = false, okAge = false, okLimit = true;
    const int accuracy = Param(req, "accuracy").toInt(&okAcc);
    const std::optional<double> budget = ParsePounds(Param(req, "maxprice"), kMaxBudget);
    const bool okPrice = budget.has_value();
    const double maxPrice = budget.value_or(0);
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
    const QDate date = stockDate();
    const std::vector<Entry> all = entriesFor(word, maxPrice, StockDay(date));
    QString body;
    int shown = 0;
    for (const Entry& e : all) {
      if (shown >= std::min(limit, kSearchRows)) break;
      if (e.score > accuracy || e.age > maxAge) continue;
      body +=
          QStringLiteral("  <p a=\"%1\" s=\"%2\" n=\"%3\" l=\"%4\" h=\"%5\" e=\"%6\" c=\"%7\" m=\"%7\" d=\"%8\"%9/>\n")
              .arg(e.age)
              .arg(e.score)
              .arg(e.count)
              .arg(QString::number(e.low, 'f', 2), QString::number(e.high, 'f', 2), QString(QLatin1Char(e.source)),
                   Esc(e.chars), Esc(e.link), e.mirror ? QStringLiteral(" v=\"1\"") : QString());
      ++shown;
    }
    log(QStringLiteral("search %1 accuracy %2 budget %3 age %4 on %5: %6 of %7")
            .arg(word)
            .arg(accuracy)
            .arg(maxPrice)
            .arg(maxAge)
            .arg(date.toString(Qt::ISODate))
            .arg(shown)
            .arg(all.size()));
    Xml(res, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<results>\n  <query word=\"%1\" "
                            "accuracy=\"%2\" maxprice=\"%3\" maxage=\"%4\"/>\n"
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
    bool okPage = false;
    const int page = Param(req, "page").toInt(&okPage);
    const std::optional<double> budget = ParsePounds(Param(req, "cost"), kMaxBudget);
    if (pattern.isEmpty() || !okPage || page < 0 || !budget) {
      res.status = 400;
      Text(res, QStringLiteral("ERROR|The range needs range, page and cost."));
      return;
    }
    delay();
    constexpr qint64 kPageSize = 20;
    const qint64 first = page * kPageSize;  // 64-bit: a huge page must not wrap round to page 0
    const std::vector<Registration> plates = ExpandRange(pattern, options.today, kRangePlates);
    const qint64 day = stockDay();
    QString body;
    qint64 index = 0;
    int shown = 0;
    for (const Registration& p : plates) {
      if (!OnOffer(p.text, day)) continue;
      const char source = SourceOf(p.text);
      const double price = AskingPrice(p, day);
      if (price > *budget) continue;
      if (index++ < first) continue;
      if (shown == kPageSize) break;
      body += QStringLiteral("  <p m=\"%1\" h=\"%2\" e=\"%3\" d=\"%4\"/>\n")
                  .arg(Esc(p.text), QString::number(price, 'f', 2), QString(QLatin1Char(source)),
                       Esc(link(p.text, source)));
      ++shown;
    }
    Xml(res,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<range>\n  <pattern range=\"%1\" page=\"%2\"/>\n"
                       "  <summary shown=\"%3\"/>\n%4</range>\n")
            .arg(Esc(pattern))
            .arg(page)
            .arg(shown)
            .arg(body));
  }

  bool listedByTrader(const QString& plateText) {
    const std::vector<Listing> listings = store->liveListings();
    return std::any_of(listings.begin(), listings.end(),
                       [&](const Listing& l) { return Compact(l.vrm) == Compact(plateText); });
  }

  // How many plates a Medium search with no budget limit offers for the word,
  // for a vehicle of any age: what a dictionary list shows next to it.
  int plateCount(const QString& word) {
    int n = 0, rows = 0;
    for (const Entry& e : entriesFor(word, kMaxBudget, stockDay())) {
      if (e.score > 2) continue;
      n += e.count;
      if (++rows == kSearchRows) break;
    }
    return n;
  }

  // A worker per request that has arrived, up to a ceiling, a deadline per
  // connection, and short time-outs, so that idle or slow clients cannot starve
  // the others.
  void configureServer() {
    watch = std::make_unique<ConnectionWatch>(std::chrono::milliseconds(options.requestDeadlineMs));
    server.new_task_queue = [this] { return new ConnectionPool(*watch, kMaxWorkers); };
    // The library would listen with SO_REUSEPORT, which lets a second service
    // of the same user listen on a port that is taken and share its clients.
    // SO_REUSEADDR alone still allows a restart on the port just left.
    server.set_socket_options([](socket_t sock) {
      int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
    });
    server.set_read_timeout(2, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(2);
    // One request per connection: a request after the first would be read by
    // the worker as it trickles in, not at the gate. Our clients open a
    // connection for every request anyway.
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(kMaxBody);  // larger bodies: 413, read and dropped, never kept
    // The length limit holds for bodies that state their length only; a chunked
    // body would be kept whole. And the library unpacks a compressed body before
    // the limit sees it, so a few kilobytes on the wire can become gigabytes in
    // memory. No client of ours sends either: both are refused before the body
    // is read.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
      if (req.has_header("Transfer-Encoding")) {
        res.status = 411;
        Text(res, QStringLiteral("ERROR|Send the request body with a Content-Length."));
      } else if (req.has_header("Content-Encoding")) {
        res.status = 415;
        Text(res, QStringLiteral("ERROR|Send the request body uncompressed."));
      } else {
        return httplib::Server::HandlerResponse::Unhandled;
      }
      res.set_header("Connection", "close");  // the body was never read
      return httplib::Server::HandlerResponse::Handled;
    });
    server.set_logger([this](const httplib::Request&, const httplib::Response&) { watch->responded(); });
  }

  void routes() {
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    auto guard = [this](Handler h) {
      return [this, h](const httplib::Request& req, httplib::Response& res) {
        watch->serving(true);
        try {
          h(req, res);
        } catch (const std::exception& e) {
          log(QStringLiteral("error: %1").arg(QString::fromUtf8(e.what())));
          res.status = 500;
          Text(res, QStringLiteral("ERROR|The service had a problem; please try again."));
        }
        watch->serving(false);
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
    post("/getcats.php", [this](const httplib::Request&, httplib::Response& r) { dictionary.categories(r); });
    post("/getcatlist.php", [this](const httplib::Request& q, httplib::Response& r) { dictionary.categoryList(q, r); });
    post("/getinteresting.php",
         [this](const httplib::Request& q, httplib::Response& r) { dictionary.interesting(q, r); });
    post("/value_v2.php", [this](const httplib::Request& q, httplib::Response& r) { valuation.value(q, r); });
    post("/trader_account.php", [this](const httplib::Request& q, httplib::Response& r) { traders.account(q, r); });
    post("/trader_manage.php", [this](const httplib::Request& q, httplib::Response& r) { traders.manage(q, r); });
    post("/trader_submit.php", [this](const httplib::Request& q, httplib::Response& r) { traders.submit(q, r); });
    // Signs a trader out: for the operator only, who proves it with the secret
    // from the data folder. Any other local process could otherwise sign any
    // trader out.
    post("/admin/revoke_token", [this](const httplib::Request& q, httplib::Response& r) {
      if (!SameSecret(q.get_header_value(kAdminSecretHeader), adminSecret)) {
        r.status = 403;
        return Text(r, QStringLiteral("ERROR|This needs the operator's secret."));
      }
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
                 if (!reg) return Html(res, plate, QStringLiteral("<p>Not a valid registration.</p>"));
                 const bool offered = OnOffer(reg->text, stockDay()) || listedByTrader(reg->text);
                 Html(res, reg->text,
                      QStringLiteral("<p>A %1 registration, %2 in the Tarnwick demo.</p>")
                          .arg(FormatName(reg->format).toLower(),
                               offered ? QStringLiteral("offered") : QStringLiteral("sold: no longer offered")));
               }));
  }
};

DemoService::DemoService(ServiceOptions options) : d(std::make_unique<Impl>()) {
  d->options = std::move(options);
  if (d->options.dataDir.isEmpty()) d->options.dataDir = QDir::currentPath();
  if (const QStringList tightened = MakeDataFolderPrivate(d->options.dataDir); !tightened.isEmpty()) {
    d->log(QStringLiteral("made private to their owner (folder 0700, files 0600): %1")
               .arg(tightened.join(QStringLiteral(", "))));
  }
  d->store = std::make_unique<TraderStore>(QDir(d->options.dataDir).filePath(QStringLiteral("traders.sqlite")));
  d->adminSecret = MakeAdminSecret(adminSecretPath());
  d->configureServer();
  d->routes();
}

DemoService::~DemoService() {
  stop();
}

int DemoService::start(const std::string& host, int port) {
  d->port = port > 0 ? (d->server.bind_to_port(host, port) ? port : -1) : d->server.bind_to_any_port(host);
  if (d->port <= 0) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  return run();
}

int DemoService::startPreferring(int port, const std::string& host) {
  d->port = d->server.bind_to_port(host, port) ? port : d->server.bind_to_any_port(host);
  if (d->port <= 0) throw std::runtime_error("cannot listen on " + host);
  return run();
}

int DemoService::run() {
  d->watch->setPort(d->port);
  d->server.widenBacklog(kListenBacklog);
  d->thread = std::thread([this] { d->server.listen_after_bind(); });
  while (!d->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  d->log(QStringLiteral("listening on %1 (data in %2; operator secret in %3)")
             .arg(baseUrl(), d->options.dataDir, adminSecretPath()));
  return d->port;
}

void DemoService::stop() {
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->stopped = true;
  }
  d->stopping.notify_all();
  d->server.stop();
  d->watch->cutAll();  // workers blocked on slow clients let go at once
  if (d->thread.joinable()) d->thread.join();
}

QString DemoService::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1/").arg(d->port);
}

QString DemoService::outboxPath() const {
  return d->outboxPath();
}

QString DemoService::adminSecretPath() const {
  return QDir(d->options.dataDir).filePath(QLatin1String(kAdminSecretFile));
}

}  // namespace demo
