// The demo's stock from one day to the next, as a client that looks again the
// next day sees it: in search rows and range pages.
#include <QRegularExpression>
#include <atomic>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>

#include "demo_service/stock_date.h"
#include "tests/demo/demo_fixture.h"

namespace {

using Stock = std::map<QString, double>;  // registration -> asking price

class DemoStock : public DemoFixture {
 protected:
  // Days after the fixture's stock date; the service reads it for every reply.
  std::shared_ptr<std::atomic<int>> day = std::make_shared<std::atomic<int>>(0);

  void SetUp() override {
    demo::ServiceOptions options;
    options.stockDate = [day = day] { return kStockDate.addDays(day->load()); };
    Start(options);
  }
  void GoTo(const QDate& date) { day->store(static_cast<int>(kStockDate.daysTo(date))); }

  QByteArray SearchReply(const QString& word, int accuracy, int budget = 999999) {
    return Post("rmsearch_beta.php", SearchFields(word, accuracy, budget)).body;
  }

  QByteArray RangePage(const QString& pattern, int page) {
    return Post("getrange.php", {{QStringLiteral("range"), pattern},
                                 {QStringLiteral("chars"), pattern},
                                 {QStringLiteral("score"), QStringLiteral("20")},
                                 {QStringLiteral("cost"), QStringLiteral("999999")},
                                 {QStringLiteral("page"), QString::number(page)},
                                 {QStringLiteral("emode"), QStringLiteral("d")}})
        .body;
  }

  // Every plate a search for the word offers, one by one: its single plates,
  // and every plate its groups' range pages list. `replies` gathers every
  // reply's bytes.
  Stock Offered(const QString& word, int accuracy, QByteArray* replies = nullptr) {
    Stock stock;
    const QByteArray search = SearchReply(word, accuracy);
    if (replies) *replies += search;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(search.constData(), static_cast<size_t>(search.size())));
    for (const pugi::xml_node p : doc.document_element().children("p")) {
      const QString chars = QString::fromUtf8(p.attribute("c").value());
      if (p.attribute("n").as_int() == 1) {
        stock[chars] = p.attribute("l").as_double();
        continue;
      }
      int listed = 0;
      for (int page = 0; page < 100; ++page) {
        const QByteArray reply = RangePage(chars, page);
        if (replies) *replies += reply;
        pugi::xml_document range;
        EXPECT_TRUE(range.load_buffer(reply.constData(), static_cast<size_t>(reply.size())));
        const int before = listed;
        for (const pugi::xml_node plate : range.document_element().children("p")) {
          stock[QString::fromUtf8(plate.attribute("m").value())] = plate.attribute("h").as_double();
          ++listed;
        }
        if (listed == before) break;
      }
      EXPECT_EQ(listed, p.attribute("n").as_int()) << chars.toStdString();
    }
    return stock;
  }

  // Lists a plate the way the Trading tab does, becoming a trader first.
  void ListAsTrader(const QString& plate, const QString& price, const QString& keyword) {
    if (token.isEmpty()) BecomeTrader();
    ASSERT_EQ(PostText("trader_submit.php", {{QStringLiteral("token"), token},
                                             {QStringLiteral("plate"), plate},
                                             {QStringLiteral("price"), price},
                                             {QStringLiteral("keyword"), keyword},
                                             {QStringLiteral("url"), QString()}}),
              QStringLiteral("OK|%1 is now listed for sale.").arg(plate));
  }
  void BecomeTrader() {
    ASSERT_EQ(Account(QStringLiteral("action=request_code&name=Ann&email=ann%40example.com&phone=")),
              QStringLiteral("OK|Code sent"));
    QFile outbox(service->outboxPath());
    ASSERT_TRUE(outbox.open(QIODevice::ReadOnly));
    const QString code = QRegularExpression(QStringLiteral("verification code is (\\d{6})\\."))
                             .match(QString::fromUtf8(outbox.readAll()))
                             .captured(1);
    const QString verified = Account(QStringLiteral("action=verify_code&email=ann%40example.com&code=") + code);
    ASSERT_TRUE(verified.startsWith(QStringLiteral("OK|"))) << verified.toStdString();
    token = verified.mid(3);
  }
  QString token;

  // The search rows of a plate, as "price source" each.
  std::vector<QString> RowsOf(const QByteArray& search, const QString& plate) {
    std::vector<QString> rows;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(search.constData(), static_cast<size_t>(search.size())));
    for (const pugi::xml_node p : doc.document_element().children("p")) {
      if (QString::fromUtf8(p.attribute("c").value()) != plate) continue;
      rows.push_back(QStringLiteral("%1 %2").arg(QString::fromUtf8(p.attribute("l").value()),
                                                 QString::fromUtf8(p.attribute("e").value())));
    }
    return rows;
  }
};

std::string Names(const std::set<QString>& plates) {
  QStringList list(plates.begin(), plates.end());
  return list.join(QStringLiteral(", ")).toStdString();
}

}  // namespace

TEST_F(DemoStock, EachDaySomePlatesAreSoldSomeListedAndSomeCheaperAndNothingElseChanges) {
  const struct {
    const char* word;
    int accuracy;
    QDate day;  // compared with the day after
    std::set<QString> sold;
    std::set<QString> listed;
    std::map<QString, std::pair<double, double>> cheaper;  // from, to
  } cases[] = {
      {"ROSE",
       3,
       QDate(2026, 12, 12),
       {QStringLiteral("32 OSE"), QStringLiteral("FRO 53"), QStringLiteral("GRO 53"), QStringLiteral("KRO 5E"),
        QStringLiteral("M2 OSE"), QStringLiteral("R2 OSE"), QStringLiteral("ROS 3A"), QStringLiteral("ROS 3T")},
       {QStringLiteral("ARO 5E"), QStringLiteral("G2 OSE"), QStringLiteral("RO 537"), QStringLiteral("URO 53"),
        QStringLiteral("Y2 OSE")},
       {{QStringLiteral("20 SEL"), {1199.99, 1139.99}},
        {QStringLiteral("JRO 5E"), {510, 480}},
        {QStringLiteral("ROS 35"), {1439.99, 1367.99}},
        {QStringLiteral("ROS 3K"), {720, 680}}}},
      // Into a new year: the days run on.
      {"DAVE",
       3,
       QDate(2026, 12, 31),
       {QStringLiteral("704 VE")},
       {QStringLiteral("90 AVE"), QStringLiteral("D4 VEZ"), QStringLiteral("DAV 3S")},
       {{QStringLiteral("404 VE"), {1620, 1530}},
        {QStringLiteral("DAV 3E"), {643.99, 611.99}},
        {QStringLiteral("DAV 3R"), {547.99, 520.99}},
        {QStringLiteral("DAV 3T"), {720, 680}}}},
  };
  for (const auto& c : cases) {
    const QString word = QLatin1String(c.word);
    const std::string what = std::string(c.word) + " on " + c.day.toString(Qt::ISODate).toStdString();
    GoTo(c.day);
    const Stock before = Offered(word, c.accuracy);
    GoTo(c.day.addDays(1));
    const Stock after = Offered(word, c.accuracy);

    std::set<QString> sold, listed;
    std::map<QString, std::pair<double, double>> cheaper;
    int unchanged = 0;
    for (const auto& [plate, price] : before) {
      if (!after.count(plate)) {
        sold.insert(plate);
      } else if (after.at(plate) < price) {
        cheaper[plate] = {price, after.at(plate)};
      } else {
        EXPECT_EQ(after.at(plate), price) << what << ": " << plate.toStdString() << " must not get dearer";
        ++unchanged;
      }
    }
    for (const auto& [plate, price] : after) {
      if (!before.count(plate)) listed.insert(plate);
    }
    EXPECT_EQ(sold, c.sold) << what << ": sold " << Names(sold);
    EXPECT_EQ(listed, c.listed) << what << ": listed " << Names(listed);
    EXPECT_EQ(cheaper, c.cheaper) << what;
    EXPECT_GT(unchanged, static_cast<int>(before.size()) * 8 / 10) << what;
    // A plate's own page says whether it is still offered.
    auto page = [&](const QString& plate) {
      return HttpClient({5000, 5000})
          .get(base + QStringLiteral("plate/") + QString(plate).remove(QLatin1Char(' ')))
          .body;
    };
    for (const QString& plate : sold) {
      EXPECT_TRUE(page(plate).contains("registration, sold: no longer offered")) << what << ": " << plate.toStdString();
    }
    for (const QString& plate : listed) {
      EXPECT_TRUE(page(plate).contains("registration, offered")) << what << ": " << plate.toStdString();
    }
  }
}

TEST_F(DemoStock, TheSameDayAlwaysOffersTheSameStock) {
  // Every reply for the word, with the service's own address taken out.
  auto replies = [&] {
    QByteArray bytes;
    Offered(QStringLiteral("ROSE"), 3, &bytes);
    return bytes.replace(base.toUtf8(), "BASE/");
  };
  const QDate day(2027, 3, 1);
  GoTo(day);
  const QByteArray first = replies();
  GoTo(day.addDays(1));
  EXPECT_NE(replies(), first);
  GoTo(day);
  EXPECT_EQ(replies(), first);
  // A service started afresh offers the same on that day.
  SetUp();
  GoTo(day);
  EXPECT_EQ(replies(), first);
}

TEST_F(DemoStock, ATradersListingIsInTheNextSearchAndDoesNotMoveWithTheDays) {
  const QString word = QStringLiteral("ROSE");
  const QByteArray before = SearchReply(word, 20);
  EXPECT_TRUE(RowsOf(before, QStringLiteral("AB12 CDE")).empty());
  ASSERT_EQ(RowsOf(before, QStringLiteral("ROS 3")), std::vector<QString>{QStringLiteral("2600.00 t")});

  ListAsTrader(QStringLiteral("AB12 CDE"), QStringLiteral("450"), word);
  ListAsTrader(QStringLiteral("ROS 3"), QStringLiteral("2999"), QString());
  for (int next = 0; next < 3; ++next) {
    GoTo(kStockDate.addDays(next));
    const QByteArray after = SearchReply(word, 20);
    // Found by its keyword, and by reading as the word; a plate the demo
    // offered itself is now the trader's, in one row, at the trader's price
    // (which may be beyond a budget the demo's own price was within).
    EXPECT_EQ(RowsOf(after, QStringLiteral("AB12 CDE")), std::vector<QString>{QStringLiteral("450.00 t")}) << next;
    EXPECT_EQ(RowsOf(after, QStringLiteral("ROS 3")), std::vector<QString>{QStringLiteral("2999.00 t")}) << next;
    EXPECT_TRUE(RowsOf(SearchReply(word, 20, 2700), QStringLiteral("ROS 3")).empty()) << next;
  }
}

TEST(DemoStockDate, TheOperatorNamesADateOrHowManyDaysFromToday) {
  const QDate today(2026, 12, 13);
  const struct {
    const char* given;
    std::optional<qint64> shift;
  } cases[] = {
      {"2026-12-14", 1},
      {"2026-12-13", 0},
      {"2025-12-13", -365},
      {"2000-01-01", -9843},
      {"2099-12-31", 26681},
      {"+1", 1},
      {"-1", -1},
      {"0", 0},
      {"7", 7},
      {"3650", 3650},
      {"-3650", -3650},
      {"3651", {}},
      {"-3651", {}},
      {"99999", {}},
      {"1999-12-31", {}},
      {"2100-01-01", {}},
      {"2026-02-30", {}},
      {"2026-2-3", {}},
      {"14/12/2026", {}},
      {"2026-12-14T00:00", {}},
      {"1.5", {}},
      {"+", {}},
      {" 1", {}},
      {"tomorrow", {}},
      {"", {}},
      {"\xd9\xa1", {}},  // an Arabic-Indic one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(demo::ReadDayShift(QString::fromUtf8(c.given), today), c.shift) << "'" << c.given << "'";
  }
}
