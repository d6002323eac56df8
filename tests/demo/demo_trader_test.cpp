// The trader scripts as the client uses them: the exact bodies it builds, the
// replies it understands, and the plate list read the way the client scans it.
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>

#include "demo_service/trader_store.h"
#include "tests/demo/demo_fixture.h"
#include "tests/demo/raw_socket.h"
#include "tests/support/files.h"

namespace {

// What the client reads of a plate list: every "<plate " … "/>" element, its
// attributes taken with ExtractAttribute, ids above 0 with a registration only.
struct ListedPlate {
  int id = 0;
  QString vrm, price, keyword, url, status;
};
std::vector<ListedPlate> ScanPlateList(const QString& reply) {
  std::vector<ListedPlate> plates;
  for (qsizetype a = reply.indexOf(QStringLiteral("<plate ")); a >= 0;) {
    const qsizetype b = reply.indexOf(QStringLiteral("/>"), a);
    if (b < 0) break;
    const QString element = reply.mid(a, b + 2 - a);
    ListedPlate p;
    p.id = ExtractAttribute(element, QStringLiteral("id")).toInt();
    p.vrm = ExtractAttribute(element, QStringLiteral("vrm"));
    p.price = ExtractAttribute(element, QStringLiteral("price"));
    p.keyword = ExtractAttribute(element, QStringLiteral("keyword"));
    p.url = ExtractAttribute(element, QStringLiteral("url"));
    p.status = ExtractAttribute(element, QStringLiteral("status"));
    if (p.id > 0 && !p.vrm.isEmpty()) plates.push_back(p);
    a = reply.indexOf(QStringLiteral("<plate "), b + 2);
  }
  return plates;
}

// The bytes of a trader database and of the journal files beside it.
QByteArray DatabaseBytes(const QString& dir) {
  QByteArray bytes;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    bytes += ReadBytes(QDir(dir).filePath(QStringLiteral("traders.sqlite") + QLatin1String(suffix)));
  }
  return bytes;
}

// The client's token rule: after "OK|", up to the next "|" if there is text before it.
QString ExtractTraderToken(const QString& reply) {
  const qsizetype p = reply.indexOf(QLatin1Char('|'), 3);
  return p > 3 ? reply.mid(3, p - 3) : reply.mid(3);
}

class DemoTrader : public DemoFixture {
 protected:
  // Starts the service on a clock of the test's own, at 9:00 on 12 December 2026;
  // the test moves it on by adding seconds.
  std::shared_ptr<std::atomic<qint64>> StartAtNineOClock() {
    auto now =
        std::make_shared<std::atomic<qint64>>(QDateTime(QDate(2026, 12, 12), QTime(9, 0), Qt::UTC).toSecsSinceEpoch());
    demo::ServiceOptions options;
    options.clock = [now] { return QDateTime::fromSecsSinceEpoch(*now, Qt::UTC); };
    Start(options);
    return now;
  }
  // A six-digit code that is not the one waiting for `email`.
  QString WrongCodeFor(const QString& email) {
    return CodeFor(email) == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
  }
  // The code-request body exactly as the client builds it.
  QString RequestCode(const QString& name, const QString& email, const QString& phone = {}) {
    return Account(QStringLiteral("action=request_code&name=") + UrlEncode(name) + QStringLiteral("&email=") +
                   UrlEncode(email) + QStringLiteral("&phone=") + UrlEncode(phone));
  }
  QString Verify(const QString& email, const QString& code) {
    return Account(QStringLiteral("action=verify_code&email=") + UrlEncode(email) + QStringLiteral("&code=") +
                   UrlEncode(code));
  }
  // A code request as above, sent from another loopback address.
  QString RequestCodeFrom(in_addr_t client, const QString& name, const QString& email, const QString& phone = {}) {
    const QByteArray body = "action=request_code&name=" + UrlEncode(name).toUtf8() +
                            "&email=" + UrlEncode(email).toUtf8() + "&phone=" + UrlEncode(phone).toUtf8();
    RawSocket socket(port(), client);
    EXPECT_TRUE(socket.connected());
    socket.send(
        "POST /trader_account.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\nContent-Length: " +
        QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket.closedWithin(std::chrono::seconds(10));
    return QString::fromUtf8(socket.received().mid(socket.received().indexOf("\r\n\r\n") + 4));
  }
  QString Outbox() {
    QFile outbox(service->outboxPath());
    return outbox.open(QIODevice::ReadOnly) ? QString::fromUtf8(outbox.readAll()) : QString();
  }
  // The last code mailed to the address.
  QString CodeFor(const QString& email) {
    const QRegularExpression line(QStringLiteral("To: %1  Your Tarnwick verification code is (\\d{6})\\. ")
                                      .arg(QRegularExpression::escape(email)));
    QString code;
    for (auto it = line.globalMatch(Outbox()); it.hasNext();) code = it.next().captured(1);
    return code;
  }
  // The line of the outbox that carries the code.
  QString MailWith(const QString& code) {
    for (const QString& line : Outbox().split(QLatin1Char('\n'))) {
      if (line.contains(QStringLiteral("code is %1.").arg(code))) return line;
    }
    return {};
  }
  QString Contact(const QString& email) {
    demo::TraderStore store(data.filePath(QStringLiteral("traders.sqlite")));
    const std::optional<demo::TraderStore::Contact> c = store.contact(email);
    return c ? c->name + QLatin1Char('/') + c->phone : QStringLiteral("(none)");
  }
  QString VerifiedToken(const QString& email) {
    EXPECT_EQ(RequestCode(QStringLiteral("Ann Lee"), email), QStringLiteral("OK|Code sent"));
    const QString reply = Verify(email, CodeFor(email));
    EXPECT_TRUE(reply.startsWith(QStringLiteral("OK|"))) << reply.toStdString();
    return ExtractTraderToken(reply);
  }
  FormFields Listing(const QString& token, const QString& plate, const QString& price, const QString& keyword = {},
                     const QString& url = {}) {
    return {{QStringLiteral("token"), token},
            {QStringLiteral("plate"), plate},
            {QStringLiteral("price"), price},
            {QStringLiteral("keyword"), keyword},
            {QStringLiteral("url"), url}};
  }
  QString List(const QString& token) {
    return PostText("trader_manage.php",
                    {{QStringLiteral("action"), QStringLiteral("list")}, {QStringLiteral("token"), token}});
  }
};

}  // namespace

TEST_F(DemoTrader, CodeVerifyListEditDeleteAndTheTokenOutlivesARestart) {
  const QString email = QStringLiteral("ann@example.com");
  const QString token = VerifiedToken(email);
  ASSERT_EQ(token.size(), 40);
  EXPECT_EQ(ScanPlateList(List(token)).size(), 0u);

  EXPECT_EQ(PostText("trader_submit.php",
                     Listing(token, QStringLiteral("ros 3"), QStringLiteral("2500"), QStringLiteral("ROSE"))),
            QStringLiteral("OK|ROS 3 is now listed for sale."));
  std::vector<ListedPlate> plates = ScanPlateList(List(token));
  ASSERT_EQ(plates.size(), 1u);
  EXPECT_EQ(plates[0].vrm, QStringLiteral("ROS 3"));
  EXPECT_EQ(plates[0].price, QStringLiteral("2500"));
  EXPECT_EQ(plates[0].keyword, QStringLiteral("ROSE"));
  EXPECT_EQ(plates[0].status, QStringLiteral("Live"));

  // Edit: the client sends the five fields, then action=update and the id.
  FormFields update = Listing(token, QStringLiteral("ROS 3"), QStringLiteral("2750.5"), QStringLiteral("ROSE"),
                              QStringLiteral("https://example.com/ros3"));
  update.push_back({QStringLiteral("action"), QStringLiteral("update")});
  update.push_back({QStringLiteral("id"), QString::number(plates[0].id)});
  EXPECT_EQ(PostText("trader_manage.php", update), QStringLiteral("OK|Changes saved for ROS 3."));

  // The service keeps its data: a new process on the same folder knows the token.
  Start({});
  plates = ScanPlateList(List(token));
  ASSERT_EQ(plates.size(), 1u);
  EXPECT_EQ(plates[0].price, QStringLiteral("2750.50"));
  EXPECT_EQ(plates[0].url, QStringLiteral("https://example.com/ros3"));

  EXPECT_EQ(PostText("trader_manage.php", {{QStringLiteral("action"), QStringLiteral("delete")},
                                           {QStringLiteral("token"), token},
                                           {QStringLiteral("id"), QString::number(plates[0].id)}}),
            QStringLiteral("OK|Plate deleted."));
  EXPECT_EQ(ScanPlateList(List(token)).size(), 0u);
  EXPECT_TRUE(PostText("trader_manage.php", {{QStringLiteral("action"), QStringLiteral("delete")},
                                             {QStringLiteral("token"), token},
                                             {QStringLiteral("id"), QString::number(plates[0].id)}})
                  .startsWith(QStringLiteral("ERROR|")));

  // Until it is revoked; then every script says so in the words the client looks for.
  EXPECT_EQ(BytesToText(Revoke(token, OperatorSecret()).body), QStringLiteral("OK|Token revoked"));
  EXPECT_EQ(List(token), QStringLiteral("ERROR|Token not verified"));
  EXPECT_EQ(PostText("trader_submit.php", Listing(token, QStringLiteral("ROS 3"), QStringLiteral("2500"))),
            QStringLiteral("ERROR|Token not verified"));
}

TEST_F(DemoTrader, OnlyTheOperatorSignsATraderOut) {
  const QString token = VerifiedToken(QStringLiteral("ola@example.com"));
  const QString lastRun = OperatorSecret();
  Start({});  // every start makes a new secret
  const QString secret = OperatorSecret();
  ASSERT_EQ(secret.size(), 64);
  EXPECT_NE(secret, lastRun);
  struct stat file {};
  ASSERT_EQ(::stat(QFile::encodeName(service->adminSecretPath()).constData(), &file), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);

  QString wrong = secret;
  wrong[0] = wrong[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
  const struct {
    const char* who;
    QString secret;
  } strangers[] = {{"no secret", {}}, {"a wrong secret", wrong}, {"the last run's secret", lastRun}};
  for (const auto& s : strangers) {
    const HttpResponse reply = Revoke(token, s.secret);
    EXPECT_EQ(reply.status, 403) << s.who;
    EXPECT_TRUE(BytesToText(reply.body).startsWith(QStringLiteral("ERROR|"))) << s.who;
    EXPECT_TRUE(List(token).startsWith(QLatin1Char('<'))) << s.who << ": the trader was signed out";
  }
  EXPECT_EQ(BytesToText(Revoke(token, secret).body), QStringLiteral("OK|Token revoked"));
  EXPECT_EQ(List(token), QStringLiteral("ERROR|Token not verified"));
}

TEST_F(DemoTrader, PlateListReadsRightWithTheClientsScan) {
  const QString token = VerifiedToken(QStringLiteral("bo@example.com"));
  // Listing addresses that end the way attribute names do, and markup characters.
  const QString url1 = QStringLiteral("https://example.com/p?a=<b>&q=\"x\"&status=");
  const QString url2 = QStringLiteral("https://example.com/p?dealerid=7&id=");
  ASSERT_TRUE(PostText("trader_submit.php",
                       Listing(token, QStringLiteral("ROS 3"), QStringLiteral("£1,250"), QStringLiteral("rose"), url1))
                  .startsWith(QStringLiteral("OK|")));
  ASSERT_TRUE(PostText("trader_submit.php", Listing(token, QStringLiteral("AB12 CDE"), QStringLiteral("300"), {}, url2))
                  .startsWith(QStringLiteral("OK|")));
  const QString reply = List(token);
  ASSERT_TRUE(reply.startsWith(QLatin1Char('<')));
  const std::vector<ListedPlate> plates = ScanPlateList(reply);
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_GT(plates[0].id, 0);
  EXPECT_EQ(plates[1].id, plates[0].id + 1);
  EXPECT_EQ(plates[0].vrm, QStringLiteral("ROS 3"));
  EXPECT_EQ(plates[0].price, QStringLiteral("1250"));
  EXPECT_EQ(plates[0].keyword, QStringLiteral("ROSE"));
  EXPECT_EQ(plates[0].status, QStringLiteral("Live"));
  EXPECT_EQ(plates[0].url, url1);
  EXPECT_EQ(plates[1].vrm, QStringLiteral("AB12 CDE"));
  EXPECT_EQ(plates[1].price, QStringLiteral("300"));
  EXPECT_EQ(plates[1].keyword, QString());
  EXPECT_EQ(plates[1].status, QStringLiteral("Live"));
  EXPECT_EQ(plates[1].url, url2);
}

TEST_F(DemoTrader, CodesExpireAfterFifteenMinutesAndAllowFiveTries) {
  const std::shared_ptr<std::atomic<qint64>> now = StartAtNineOClock();
  const QString email = QStringLiteral("cy@example.com");
  auto wrongCode = [&] { return WrongCodeFor(email); };

  // Four wrong codes, then the right one: verified.
  RequestCode(QStringLiteral("Cy"), email);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Verify(email, wrongCode()), QStringLiteral("ERROR|That code is not right. %1 %2 left.")
                                              .arg(4 - i)
                                              .arg(i == 3 ? QStringLiteral("try") : QStringLiteral("tries")));
  }
  EXPECT_TRUE(Verify(email, CodeFor(email)).startsWith(QStringLiteral("OK|")));

  // Five wrong codes void it: the right one no longer works, a new code does.
  RequestCode(QStringLiteral("Cy"), email);
  for (int i = 0; i < 4; ++i) Verify(email, wrongCode());
  EXPECT_EQ(Verify(email, wrongCode()), QStringLiteral("ERROR|Too many wrong codes. Request a new code."));
  EXPECT_TRUE(Verify(email, CodeFor(email)).startsWith(QStringLiteral("ERROR|")));
  RequestCode(QStringLiteral("Cy"), email);
  EXPECT_TRUE(Verify(email, CodeFor(email)).startsWith(QStringLiteral("OK|")));

  // A code is good for 15 minutes (asked for once the three codes above no
  // longer count against the address).
  *now += 15 * 60;
  EXPECT_EQ(RequestCode(QStringLiteral("Cy"), email), QStringLiteral("OK|Code sent"));
  *now += 15 * 60;
  EXPECT_TRUE(Verify(email, CodeFor(email)).startsWith(QStringLiteral("OK|")));
  RequestCode(QStringLiteral("Cy"), email);
  *now += 15 * 60 + 1;
  EXPECT_EQ(Verify(email, CodeFor(email)), QStringLiteral("ERROR|That code has expired. Request a new code."));
  EXPECT_EQ(Verify(email, CodeFor(email)),
            QStringLiteral("ERROR|No code is waiting for that address. Request a new code."));
  // Guessing for an address that asked for nothing gets nowhere either.
  EXPECT_TRUE(
      Verify(QStringLiteral("nobody@example.com"), QStringLiteral("123456")).startsWith(QStringLiteral("ERROR|")));
}

TEST_F(DemoTrader, CodeRequestsAreLimitedPerAddressAndPerClient) {
  const std::shared_ptr<std::atomic<qint64>> now = StartAtNineOClock();
  const QString ann = QStringLiteral("ann@example.com");
  const QString bob = QStringLiteral("bob@example.com");
  const in_addr_t elsewhere = INADDR_LOOPBACK + 1;  // 127.0.0.2
  auto tooMany = [](int minutes) {
    return QStringLiteral("ERROR|Too many codes requested. Try again in %1.")
        .arg(minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes));
  };

  // Three codes in 15 minutes, at 9:00, 9:05 and 9:10.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(RequestCode(QStringLiteral("Ann"), ann), QStringLiteral("OK|Code sent")) << i;
    if (i < 2) *now += 5 * 60;
  }
  // The fourth waits until the 9:00 code has aged out, whoever asks and however
  // the address is written.
  EXPECT_EQ(RequestCode(QStringLiteral("Ann"), ann), tooMany(5));
  EXPECT_EQ(RequestCode(QStringLiteral("Ann"), QStringLiteral("ANN@Example.com")), tooMany(5));
  EXPECT_EQ(RequestCodeFrom(elsewhere, QStringLiteral("Ann"), ann), tooMany(5));
  *now += 4 * 60 + 30;
  EXPECT_EQ(RequestCode(QStringLiteral("Ann"), ann), tooMany(1));
  *now += 30;
  EXPECT_EQ(RequestCode(QStringLiteral("Ann"), ann), QStringLiteral("OK|Code sent"));
  EXPECT_EQ(RequestCode(QStringLiteral("Ann"), ann), tooMany(5));
  EXPECT_EQ(Outbox().count(QStringLiteral("To: ann@example.com ")), 4);

  // One client has asked for three codes since 9:05: no address gets a code from
  // it now, while another client still may ask for a code for another address.
  EXPECT_EQ(RequestCode(QStringLiteral("Bob"), bob), tooMany(5));
  EXPECT_EQ(RequestCodeFrom(elsewhere, QStringLiteral("Bob"), bob), QStringLiteral("OK|Code sent"));
  EXPECT_EQ(Outbox().count(QStringLiteral("To: bob@example.com ")), 1);
}

TEST_F(DemoTrader, ANewCodeKeepsTheWrongTriesOfTheOneBefore) {
  const std::shared_ptr<std::atomic<qint64>> now = StartAtNineOClock();
  const QString email = QStringLiteral("cy@example.com");
  auto wrongCode = [&] { return WrongCodeFor(email); };

  RequestCode(QStringLiteral("Cy"), email);
  for (int i = 0; i < 4; ++i) Verify(email, wrongCode());
  ASSERT_EQ(RequestCode(QStringLiteral("Cy"), email), QStringLiteral("OK|Code sent"));
  EXPECT_EQ(Verify(email, wrongCode()), QStringLiteral("ERROR|Too many wrong codes. Request a new code."));
  EXPECT_TRUE(Verify(email, CodeFor(email)).startsWith(QStringLiteral("ERROR|")));

  // The tries start again only with a code asked for after the last one ended:
  // voided, as here, or expired.
  ASSERT_EQ(RequestCode(QStringLiteral("Cy"), email), QStringLiteral("OK|Code sent"));
  EXPECT_EQ(Verify(email, wrongCode()), QStringLiteral("ERROR|That code is not right. 4 tries left."));
  *now += 15 * 60 + 1;
  ASSERT_EQ(RequestCode(QStringLiteral("Cy"), email), QStringLiteral("OK|Code sent"));
  EXPECT_EQ(Verify(email, wrongCode()), QStringLiteral("ERROR|That code is not right. 4 tries left."));
  EXPECT_TRUE(Verify(email, CodeFor(email)).startsWith(QStringLiteral("OK|")));
}

TEST_F(DemoTrader, AVerifiedTraderIsUntouchedUntilANewCodeIsVerified) {
  const QString email = QStringLiteral("ann@example.com");
  const QString token = VerifiedToken(email);
  auto contact = [&] { return Contact(email); };
  ASSERT_EQ(contact(), QStringLiteral("Ann Lee/"));

  // Someone else asks for a code for the address, and guesses.
  EXPECT_EQ(RequestCode(QStringLiteral("Mallory"), email, QStringLiteral("0666")), QStringLiteral("OK|Code sent"));
  EXPECT_TRUE(
      Verify(email, CodeFor(email) == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000"))
          .startsWith(QStringLiteral("ERROR|")));
  EXPECT_EQ(contact(), QStringLiteral("Ann Lee/"));
  EXPECT_TRUE(List(token).startsWith(QLatin1Char('<')));

  // Whoever has the mailed code does verify, and only then the details change.
  const QString reply = Verify(email, CodeFor(email));
  ASSERT_TRUE(reply.startsWith(QStringLiteral("OK|"))) << reply.toStdString();
  EXPECT_EQ(contact(), QStringLiteral("Mallory/0666"));
  EXPECT_EQ(List(token), QStringLiteral("ERROR|Token not verified"));
  EXPECT_TRUE(List(ExtractTraderToken(reply)).startsWith(QLatin1Char('<')));
}

TEST_F(DemoTrader, EachCodeSetsTheDetailsItWasAskedWith) {
  const QString email = QStringLiteral("ann@example.com");
  const QString token = VerifiedToken(email);
  ASSERT_EQ(Contact(email), QStringLiteral("Ann Lee/"));

  // The trader asks for a code to add a phone number; then a stranger, from
  // another client address, asks for a code for the same address with their
  // own name and phone.
  ASSERT_EQ(RequestCode(QStringLiteral("Ann Lee"), email, QStringLiteral("01632 960001")),
            QStringLiteral("OK|Code sent"));
  const QString ownCode = CodeFor(email);
  ASSERT_EQ(RequestCodeFrom(INADDR_LOOPBACK + 1, QStringLiteral("Mallory"), email, QStringLiteral("0666")),
            QStringLiteral("OK|Code sent"));
  const QString strangersCode = CodeFor(email);
  ASSERT_NE(strangersCode, ownCode);

  // Each e-mail names the details its code sets, and says what to do if that
  // was not you.
  const QString ignore = QStringLiteral("If that was not you, ignore this e-mail: nothing changes without the code.");
  EXPECT_TRUE(MailWith(ownCode).endsWith(
      QStringLiteral("Verifying it sets your name to \"Ann Lee\" and your phone number to \"01632 960001\". ") +
      ignore))
      << MailWith(ownCode).toStdString();
  EXPECT_TRUE(MailWith(strangersCode)
                  .endsWith(QStringLiteral("Verifying it sets your name to \"Mallory\" and your phone number to "
                                           "\"0666\". ") +
                            ignore))
      << MailWith(strangersCode).toStdString();

  // The stranger's request left the trader as they were.
  EXPECT_EQ(Contact(email), QStringLiteral("Ann Lee/"));
  EXPECT_TRUE(List(token).startsWith(QLatin1Char('<')));

  // The trader verifies their own code and gets their own details; the
  // stranger's code ends with it.
  const QString reply = Verify(email, ownCode);
  ASSERT_TRUE(reply.startsWith(QStringLiteral("OK|"))) << reply.toStdString();
  EXPECT_EQ(Contact(email), QStringLiteral("Ann Lee/01632 960001"));
  EXPECT_EQ(Verify(email, strangersCode),
            QStringLiteral("ERROR|No code is waiting for that address. Request a new code."));
  EXPECT_EQ(Contact(email), QStringLiteral("Ann Lee/01632 960001"));
  EXPECT_TRUE(List(ExtractTraderToken(reply)).startsWith(QLatin1Char('<')));
  // Nobody's e-mail offers to set no phone number by accident.
  ASSERT_EQ(RequestCode(QStringLiteral("Ann Lee"), QStringLiteral("bo@example.com")), QStringLiteral("OK|Code sent"));
  EXPECT_TRUE(MailWith(CodeFor(QStringLiteral("bo@example.com")))
                  .contains(QStringLiteral("your name to \"Ann Lee\" and your phone number to none. ")));
}

TEST_F(DemoTrader, NoCodeOrTokenIsKeptAsItself) {
  const QString email = QStringLiteral("gil@example.com");
  ASSERT_EQ(RequestCode(QStringLiteral("Gil"), email, QStringLiteral("07700 900 12")), QStringLiteral("OK|Code sent"));
  const QString code = CodeFor(email);
  ASSERT_EQ(code.size(), 6);
  EXPECT_FALSE(DatabaseBytes(data.path()).contains(code.toLatin1()));

  const QString reply = Verify(email, code);
  ASSERT_TRUE(reply.startsWith(QStringLiteral("OK|"))) << reply.toStdString();
  const QString token = ExtractTraderToken(reply);
  ASSERT_EQ(PostText("trader_submit.php", Listing(token, QStringLiteral("ROS 3"), QStringLiteral("2500"))),
            QStringLiteral("OK|ROS 3 is now listed for sale."));
  // A second code waits while the first was verified.
  ASSERT_EQ(RequestCode(QStringLiteral("Gil"), email), QStringLiteral("OK|Code sent"));
  const QByteArray bytes = DatabaseBytes(data.path());
  ASSERT_TRUE(bytes.contains("gil@example.com"));  // the right files were read
  for (const QString& secret : {code, CodeFor(email), token}) {
    EXPECT_FALSE(bytes.contains(secret.toLatin1())) << secret.toStdString();
  }
  EXPECT_EQ(ScanPlateList(List(token)).size(), 1u);
}

TEST_F(DemoTrader, ControlCharactersAreRefusedInEveryField) {
  const QString token = VerifiedToken(QStringLiteral("di@example.com"));
  const QString outboxBefore = Outbox();
  const QString injected[] = {QStringLiteral("x\nforged line"),
                              QStringLiteral("x\rforged"),
                              QStringLiteral("a\x01z"),
                              QStringLiteral("tab\there"),
                              QString(QStringLiteral("nul")) + QChar(0) + QStringLiteral("cut"),
                              QStringLiteral("del\x7f")};
  for (const QString& bad : injected) {
    const std::string shown = bad.toUtf8().toPercentEncoding().toStdString();
    EXPECT_TRUE(RequestCode(bad, QStringLiteral("di@example.com")).startsWith(QStringLiteral("ERROR|")))
        << "name " << shown;
    EXPECT_TRUE(
        RequestCode(QStringLiteral("Di"), QStringLiteral("di@example.com") + bad).startsWith(QStringLiteral("ERROR|")))
        << "email " << shown;
    EXPECT_TRUE(
        RequestCode(QStringLiteral("Di"), QStringLiteral("di@example.com"), bad).startsWith(QStringLiteral("ERROR|")))
        << "phone " << shown;
    EXPECT_TRUE(PostText("trader_submit.php", Listing(token, QStringLiteral("ROS 3") + bad, QStringLiteral("100")))
                    .startsWith(QStringLiteral("ERROR|")))
        << "plate " << shown;
    EXPECT_TRUE(PostText("trader_submit.php",
                         Listing(token, QStringLiteral("ROS 3"), QStringLiteral("100"), QStringLiteral("ROSE") + bad))
                    .startsWith(QStringLiteral("ERROR|")))
        << "keyword " << shown;
    EXPECT_TRUE(PostText("trader_submit.php", Listing(token, QStringLiteral("ROS 3"), QStringLiteral("100"), {},
                                                      QStringLiteral("https://example.com/") + bad))
                    .startsWith(QStringLiteral("ERROR|")))
        << "url " << shown;
  }
  EXPECT_EQ(Outbox(), outboxBefore);  // not one line was written, forged or not
  EXPECT_EQ(ScanPlateList(List(token)).size(), 0u);
}

TEST_F(DemoTrader, PricesMustBeSaneAmounts) {
  const QString token = VerifiedToken(QStringLiteral("ed@example.com"));
  const struct {
    const char* price;
    const char* listed;  // null: refused
  } cases[] = {{"2500", "2500"}, {"2500.5", "2500.50"}, {"£2,500", "2500"},    {"1", "1"},       {"nan", nullptr},
               {"inf", nullptr}, {"-inf", nullptr},     {"1e308", nullptr},    {"1e3", nullptr}, {"0", nullptr},
               {"-5", nullptr},  {"lots", nullptr},     {"10000001", nullptr}, {"2,50", nullptr}};
  for (const auto& c : cases) {
    const QString reply =
        PostText("trader_submit.php", Listing(token, QStringLiteral("ROS 3"), QString::fromUtf8(c.price)));
    EXPECT_EQ(reply.startsWith(QStringLiteral("OK|")), c.listed != nullptr) << c.price << ": " << reply.toStdString();
    if (!c.listed) continue;
    const std::vector<ListedPlate> plates = ScanPlateList(List(token));
    ASSERT_FALSE(plates.empty());
    EXPECT_EQ(plates.back().price, QLatin1String(c.listed)) << c.price;
  }
}

TEST_F(DemoTrader, ListingsKeptBeforeTheChecksDoNotBreakRepliesOrSearches) {
  const QString token = VerifiedToken(QStringLiteral("fi@example.com"));
  service.reset();  // write straight into the store, as an older service could have
  {
    demo::TraderStore store(data.filePath(QStringLiteral("traders.sqlite")));
    store.addListing(token, QStringLiteral("ROS 3"), QStringLiteral("nan"), QStringLiteral("ROSE"), QString());
    store.addListing(token, QStringLiteral("ROS 4\x01"), QStringLiteral("900"), QStringLiteral("ROSE\x1b"),
                     QStringLiteral("u\nv"));
  }
  Start({});
  // A NaN price would pass every budget: the search leaves it out.
  EXPECT_FALSE(Post("rmsearch_beta.php", SearchFields(QStringLiteral("ROSE"), 20, 1000)).body.contains("e=\"t\""));
  // Control characters never reach the plate list.
  const QString reply = List(token);
  for (const QChar c : reply) EXPECT_FALSE(c.unicode() < 0x20 && c != QLatin1Char('\n')) << int(c.unicode());
  EXPECT_EQ(ScanPlateList(reply).size(), 2u);
}

TEST(DemoTraderStore, TextComesBackWholeWithANulInside) {
  QTemporaryDir dir;
  demo::TraderStore store(dir.filePath(QStringLiteral("t.sqlite")));
  const QString code = store.requestCode(QStringLiteral("Gi"), QStringLiteral("gi@example.com"), QString(), 1000);
  const QString token = store.verifyCode(QStringLiteral("gi@example.com"), code, 1000).token;
  ASSERT_FALSE(token.isEmpty());
  const QString withNul = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
  ASSERT_GT(store.addListing(token, QStringLiteral("ROS 3"), QStringLiteral("10"), withNul, withNul), 0);
  const std::vector<demo::Listing> listings = store.listings(token);
  ASSERT_EQ(listings.size(), 1u);
  EXPECT_EQ(listings[0].keyword, withNul);
  EXPECT_EQ(listings[0].url, withNul);
}

TEST(DemoTraderStore, AnOlderDatabaseKeepsItsTradersWithEverySecretHashed) {
  // Databases as older services left them: the code and the token kept as
  // themselves, and a trader with one listing.
  const qint64 nine = QDateTime(QDate(2026, 12, 12), QTime(9, 0), Qt::UTC).toSecsSinceEpoch();
  const QString email = QStringLiteral("ann@example.com");
  const QString token = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c");
  const QString code = QStringLiteral("482913");
  const std::string firstShape =
      "CREATE TABLE traders (email TEXT PRIMARY KEY COLLATE NOCASE, name TEXT, phone TEXT, code TEXT, token TEXT "
      "UNIQUE);"
      "CREATE TABLE listings (id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL, vrm TEXT NOT NULL, price "
      "TEXT NOT NULL, keyword TEXT, url TEXT, status TEXT NOT NULL);"
      "INSERT INTO listings (email, vrm, price, keyword, url, status) VALUES "
      "('ann@example.com', 'ROS 3', '2500', 'ROSE', '', 'Live');";
  const std::string pendingColumns =
      "ALTER TABLE traders ADD COLUMN code_issued INTEGER NOT NULL DEFAULT 0;"
      "ALTER TABLE traders ADD COLUMN code_attempts INTEGER NOT NULL DEFAULT 0;"
      "ALTER TABLE traders ADD COLUMN pending_name TEXT; ALTER TABLE traders ADD COLUMN pending_phone TEXT;";
  using Outcome = demo::TraderStore::Verification::Outcome;
  const struct {
    const char* what;
    std::string sql;
    Outcome wrongCode, rightCode;
    int triesLeft;
    const char* contact;  // after the right code
  } shapes[] = {
      {"a code that waits with the details it sets, and one wrong try made",
       firstShape + pendingColumns + "INSERT INTO traders VALUES ('ann@example.com', 'Ann Lee', '', '482913', '" +
           token.toStdString() + "', " + std::to_string(nine) + ", 1, 'Ann Smith', '07700 900123');",
       Outcome::Wrong, Outcome::Verified, 3, "Ann Smith/07700 900123"},
      {"a code from before codes expired",
       firstShape + "INSERT INTO traders VALUES ('ann@example.com', 'Ann Lee', '', '482913', '" + token.toStdString() +
           "');",
       Outcome::Expired, Outcome::NoCode, 0, "Ann Lee/"},
  };
  for (const auto& shape : shapes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("traders.sqlite"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, ("PRAGMA journal_mode=WAL;" + shape.sql).c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << shape.what << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_TRUE(DatabaseBytes(dir.path()).contains(token.toLatin1()));

    for (int opened = 0; opened < 2; ++opened) {  // brought up to date once, then as it is
      demo::TraderStore store(path);
      const QByteArray bytes = DatabaseBytes(dir.path());
      EXPECT_FALSE(bytes.contains(token.toLatin1())) << shape.what;
      EXPECT_FALSE(bytes.contains(code.toLatin1())) << shape.what;
      EXPECT_TRUE(store.tokenValid(token)) << shape.what;
      EXPECT_EQ(store.listings(token).size(), 1u) << shape.what;
    }
    demo::TraderStore store(path);
    const demo::TraderStore::Verification wrong = store.verifyCode(email, QStringLiteral("000000"), nine + 60);
    EXPECT_EQ(wrong.outcome, shape.wrongCode) << shape.what;
    EXPECT_EQ(wrong.attemptsLeft, shape.triesLeft) << shape.what;
    const demo::TraderStore::Verification right = store.verifyCode(email, code, nine + 60);
    EXPECT_EQ(right.outcome, shape.rightCode) << shape.what;
    const std::optional<demo::TraderStore::Contact> contact = store.contact(email);
    ASSERT_TRUE(contact) << shape.what;
    EXPECT_EQ(contact->name + QLatin1Char('/') + contact->phone, QLatin1String(shape.contact)) << shape.what;
    // A new token replaces the old one; until then the old one holds.
    EXPECT_EQ(store.tokenValid(token), right.outcome != Outcome::Verified) << shape.what;
    if (right.outcome == Outcome::Verified) {
      EXPECT_EQ(store.listings(right.token).size(), 1u) << shape.what;
    }
  }
}

TEST(DemoDataFolder, OnlyItsOwnerMayLookInside) {
  const mode_t umaskBefore = ::umask(022);  // the usual: new files readable by all
  QTemporaryDir root;
  const QString dir = root.filePath(QStringLiteral("share/tarnwick-demo"));
  QStringList log;
  auto start = [&] {
    demo::ServiceOptions options;
    options.dataDir = dir;
    options.logLine = [&log](const QString& line) { log << line; };
    auto service = std::make_unique<demo::DemoService>(options);
    service->start();
    return service;
  };
  // Every entry of the folder and its mode in octal, the folder itself as ".".
  auto modes = [&] {
    std::map<std::string, std::string> found;
    for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotDot)) {
      struct stat st {};
      if (::lstat(QFile::encodeName(QDir(dir).filePath(name)).constData(), &st) == 0) {
        found[name.toStdString()] = QString::number(st.st_mode & 07777, 8).toStdString();
      }
    }
    return found;
  };
  auto tightenedLines = [&] { return log.filter(QStringLiteral("made private")).size(); };
  const std::map<std::string, std::string> private_ = {{".", "700"},
                                                       {"admin-secret", "600"},
                                                       {"outbox.txt", "600"},
                                                       {"traders.sqlite", "600"},
                                                       {"traders.sqlite-shm", "600"},
                                                       {"traders.sqlite-wal", "600"}};

  // A fresh start: everything is made private as it is created, and there is
  // nothing to tighten.
  std::unique_ptr<demo::DemoService> service = start();
  HttpClient client({5000, 5000});
  ASSERT_EQ(BytesToText(client
                            .postForm(service->baseUrl() + QStringLiteral("trader_account.php"),
                                      {{QStringLiteral("action"), QStringLiteral("request_code")},
                                       {QStringLiteral("name"), QStringLiteral("Hal")},
                                       {QStringLiteral("email"), QStringLiteral("hal@example.com")},
                                       {QStringLiteral("phone"), QString()}})
                            .body),
            QStringLiteral("OK|Code sent"));
  EXPECT_EQ(modes(), private_);
  EXPECT_EQ(tightenedLines(), 0) << log.join(QLatin1Char('\n')).toStdString();

  // Someone opens the folder and every file in it to all, by hand, while the
  // journal files are still there (another process holds the database open).
  demo::TraderStore holder(QDir(dir).filePath(QStringLiteral("traders.sqlite")));
  service.reset();
  ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
  for (const auto& [name, mode] : private_) {
    if (name == ".") continue;
    const QString path = QDir(dir).filePath(QString::fromStdString(name));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0) << name;
  }
  log.clear();
  service = start();
  EXPECT_EQ(modes(), private_);
  ASSERT_EQ(tightenedLines(), 1) << log.join(QLatin1Char('\n')).toStdString();
  const QString said = log.filter(QStringLiteral("made private")).first();
  EXPECT_TRUE(said.contains(QDir::toNativeSeparators(dir) + QStringLiteral(" (was 0755)"))) << said.toStdString();
  for (const auto& [name, mode] : private_) {
    if (name == ".") continue;
    EXPECT_TRUE(said.contains(QDir(dir).filePath(QString::fromStdString(name)) + QStringLiteral(" (was 0644)")))
        << name << ": " << said.toStdString();
  }

  // Once private, a start has nothing to say about it.
  log.clear();
  service = start();
  EXPECT_EQ(tightenedLines(), 0);
  service.reset();

  // Places that cannot be made private, or should not be, are refused and left
  // as they were: a file instead of a folder; a folder shared by design, as
  // /tmp is; a link where the database should be, which would have the mode of
  // whatever it points at changed.
  const QString file = root.filePath(QStringLiteral("plain-file"));
  ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
  const QString shared = root.filePath(QStringLiteral("shared"));
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const QString linked = root.filePath(QStringLiteral("linked"));
  ASSERT_TRUE(QDir().mkpath(linked));
  ASSERT_EQ(::chmod(QFile::encodeName(linked).constData(), 0755), 0);
  ASSERT_TRUE(QFile::link(file, QDir(linked).filePath(QStringLiteral("traders.sqlite"))));
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
  auto modeOf = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8) : QString();
  };
  for (const QString& place : {file, shared, linked}) {
    demo::ServiceOptions options;
    options.dataDir = place;
    options.quiet = true;
    const QString before = modeOf(place);
    EXPECT_THROW(demo::DemoService{options}, std::runtime_error) << place.toStdString();
    EXPECT_EQ(modeOf(place), before) << place.toStdString();
  }
  EXPECT_EQ(modeOf(file), QStringLiteral("644"));
  ::umask(umaskBefore);
}
