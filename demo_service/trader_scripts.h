#pragma once

// The trader scripts: "trader_account.php" (e-mail code, verification),
// "trader_manage.php" (list, update, delete) and "trader_submit.php".
// Every reply is one line, "OK|…" or "ERROR|…", except the plate list, which is
// a small XML text the client scans for "<plate " elements and reads attribute
// by attribute without an XML parser, so it is written plainly: "id" first, no
// line break inside an element. Header-only: compiled in the server's unit.

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>

#include "demo_service/request_limit.h"
#include "demo_service/service_core.h"

namespace demo {

class TraderScripts {
 public:
  explicit TraderScripts(ServiceCore& core) : core_(core) {}

  void account(const httplib::Request& req, httplib::Response& res) {
    const QString action = Param(req, "action");
    const QString email = Param(req, "email");
    if (action == QLatin1String("request_code")) {
      const QString name = Param(req, "name");
      const QString phone = Param(req, "phone");
      if (name.isEmpty()) return Text(res, QStringLiteral("ERROR|Enter your name."));
      if (const QString error = CheckText(name, QStringLiteral("Your name"), 100); !error.isEmpty()) {
        return Text(res, QStringLiteral("ERROR|") + error);
      }
      if (const QString error = CheckEmail(email); !error.isEmpty()) return Text(res, QStringLiteral("ERROR|") + error);
      if (const QString error = CheckText(phone, QStringLiteral("The phone number"), 40); !error.isEmpty()) {
        return Text(res, QStringLiteral("ERROR|") + error);
      }
      const QDateTime now = core_.now();
      if (const qint64 wait = admitCodeRequest(email, req.remote_addr, now.toSecsSinceEpoch()); wait > 0) {
        const qint64 minutes = (wait + 59) / 60;
        return Text(res, QStringLiteral("ERROR|Too many codes requested. Try again in %1 %2.")
                             .arg(minutes)
                             .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes")));
      }
      const QString code = core_.store->requestCode(name, email, phone, now.toSecsSinceEpoch());
      // The e-mail names the details the code sets, so that whoever reads it
      // can tell their own request from someone else's.
      QFile outbox(core_.outboxPath());
      if (outbox.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        outbox.write(QStringLiteral("%1  To: %2  Your Tarnwick verification code is %3. Verifying it sets your name to "
                                    "\"%4\" and your phone number to %5. If that was not you, ignore this e-mail: "
                                    "nothing changes without the code.\n")
                         .arg(now.toString(Qt::ISODate), email, code, name,
                              phone.isEmpty() ? QStringLiteral("none") : QLatin1Char('"') + phone + QLatin1Char('"'))
                         .toUtf8());
      }
      core_.log(QStringLiteral("verification e-mail for %1 written to %2").arg(email, core_.outboxPath()));
      return Text(res, QStringLiteral("OK|Code sent"));
    }
    if (action == QLatin1String("verify_code")) {
      const TraderStore::Verification v =
          core_.store->verifyCode(email, Param(req, "code"), core_.now().toSecsSinceEpoch());
      switch (v.outcome) {
        case TraderStore::Verification::Verified:
          return Text(res, QStringLiteral("OK|") + v.token);
        case TraderStore::Verification::Wrong:
          return Text(res, QStringLiteral("ERROR|That code is not right. %1 %2 left.")
                               .arg(v.attemptsLeft)
                               .arg(v.attemptsLeft == 1 ? QStringLiteral("try") : QStringLiteral("tries")));
        case TraderStore::Verification::Expired:
          return Text(res, QStringLiteral("ERROR|That code has expired. Request a new code."));
        case TraderStore::Verification::TooManyAttempts:
          return Text(res, QStringLiteral("ERROR|Too many wrong codes. Request a new code."));
        case TraderStore::Verification::NoCode:
          return Text(res, QStringLiteral("ERROR|No code is waiting for that address. Request a new code."));
      }
    }
    Text(res, QStringLiteral("ERROR|Unknown action."));
  }

  void manage(const httplib::Request& req, httplib::Response& res) {
    const QString action = Param(req, "action");
    const QString token = Param(req, "token");
    if (!core_.store->tokenValid(token)) return Text(res, QStringLiteral("ERROR|Token not verified"));
    if (action == QLatin1String("list")) {
      core_.delay();
      // "id" first, "url" (the one free text) last: a value can end in "id=" or
      // "status=" only there, after every attribute the client looks for.
      QString xml = kXmlDeclaration + QStringLiteral("<plates>\n");
      for (const Listing& l : core_.store->listings(token)) {
        xml += QStringLiteral("  <plate id=\"%1\" vrm=\"%2\" price=\"%3\" keyword=\"%4\" status=\"%5\" url=\"%6\"/>\n")
                   .arg(l.id)
                   .arg(Esc(l.vrm), Esc(l.price), Esc(l.keyword), Esc(l.status), Esc(l.url));
      }
      return Xml(res, xml + QStringLiteral("</plates>\n"));
    }
    bool ok = false;
    const int id = Param(req, "id").toInt(&ok);
    if (action == QLatin1String("delete")) {
      if (!ok || !core_.store->deleteListing(token, id)) return Text(res, QStringLiteral("ERROR|No such plate."));
      return Text(res, QStringLiteral("OK|Plate deleted."));
    }
    if (action == QLatin1String("update")) {
      if (!ok) return Text(res, QStringLiteral("ERROR|No such plate."));
      const std::optional<Listing> listing = listingOf(req, res);
      if (!listing) return;
      if (!core_.store->updateListing(token, id, listing->vrm, listing->price, listing->keyword, listing->url)) {
        return Text(res, QStringLiteral("ERROR|No such plate."));
      }
      return Text(res, QStringLiteral("OK|Changes saved for %1.").arg(listing->vrm));
    }
    Text(res, QStringLiteral("ERROR|Unknown action."));
  }

  void submit(const httplib::Request& req, httplib::Response& res) {
    const QString token = Param(req, "token");
    if (!core_.store->tokenValid(token)) return Text(res, QStringLiteral("ERROR|Token not verified"));
    const std::optional<Listing> listing = listingOf(req, res);
    if (!listing) return;
    const int id = core_.store->addListing(token, listing->vrm, listing->price, listing->keyword, listing->url);
    if (id == TraderStore::kListingsFull) {
      return Text(res, QStringLiteral("ERROR|You already have %1 plates listed, the most a trader may list. Delete "
                                      "one to list another.")
                           .arg(TraderStore::kMaxListings));
    }
    if (id <= 0) return Text(res, QStringLiteral("ERROR|The plate could not be saved."));
    Text(res, QStringLiteral("OK|%1 is now listed for sale.").arg(listing->vrm));
  }

  // The dearest asking price a listing takes.
  static constexpr double kMaxPrice = 10'000'000;

  // Codes mailed to one address, and codes asked for by one client address, in
  // any window of this length. With a code's five tries, whoever guesses at an
  // address's code gets at most 15 guesses in 15 minutes, however many client
  // addresses they use.
  static constexpr int kCodesPerWindow = 3;
  static constexpr qint64 kCodeWindowSeconds = 15 * 60;

 private:
  // Seconds until the request may be answered with a code, 0 when it may now
  // (and then it counts against both limits).
  qint64 admitCodeRequest(const QString& email, const std::string& client, qint64 now) {
    std::lock_guard<std::mutex> lock(limitsMutex_);
    const QString address = email.toLower();  // the store matches addresses regardless of case
    const QString from = QString::fromStdString(client);
    const qint64 wait = std::max(codesPerAddress_.wait(address, now), codesPerClient_.wait(from, now));
    if (wait > 0) return wait;
    codesPerAddress_.record(address, now);
    codesPerClient_.record(from, now);
    return 0;
  }

  // Control characters (C0 and DEL) would forge lines in the outbox, the log and
  // the one-line replies; NUL would cut a value short.
  static bool HasControl(const QString& text) {
    for (const QChar c : text) {
      if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    }
    return false;
  }

  static QString CheckText(const QString& text, const QString& what, int maxLength) {
    if (HasControl(text)) return what + QStringLiteral(" contains characters that are not allowed.");
    if (text.size() > maxLength) return what + QStringLiteral(" is too long.");
    return {};
  }

  static QString CheckEmail(const QString& email) {
    static const QRegularExpression kEmail(QStringLiteral("^[^@\\s]+@[^@\\s]+$"));
    if (HasControl(email)) return QStringLiteral("The email address contains characters that are not allowed.");
    if (email.size() > 254 || !kEmail.match(email).hasMatch()) return QStringLiteral("Enter a valid email address.");
    return {};
  }

  // The listing a submission or an update describes, in the form it is kept
  // and listed: the registration in its display form, the price as a plain
  // amount ("2500", "2500.50"), the keyword in capitals. Answers the error and
  // returns nothing when a field is not acceptable.
  std::optional<Listing> listingOf(const httplib::Request& req, httplib::Response& res) const {
    auto refuse = [&](const QString& message) {
      Text(res, QStringLiteral("ERROR|") + message);
      return std::nullopt;
    };
    Listing l;
    const QString plate = Param(req, "plate");
    if (HasControl(plate)) return refuse(QStringLiteral("The registration contains characters that are not allowed."));
    const std::optional<Registration> reg = ParseRegistration(plate, core_.options.today);
    if (!reg) return refuse(QStringLiteral("That is not a valid UK registration."));
    l.vrm = reg->text;

    const std::optional<double> price = ParsePounds(Param(req, "price"), kMaxPrice);
    if (!price || *price < 1) return refuse(QStringLiteral("Enter the asking price in pounds, from 1 to 10,000,000."));
    l.price = QString::number(*price, 'f', *price == std::floor(*price) ? 0 : 2);

    l.keyword = Param(req, "keyword").toUpper().simplified();
    if (HasControl(Param(req, "keyword"))) {
      return refuse(QStringLiteral("The keyword contains characters that are not allowed."));
    }
    if (!IsWord(Compact(l.keyword)) && !l.keyword.isEmpty()) {
      return refuse(QStringLiteral("The keyword may hold letters and digits only, at most 20."));
    }

    l.url = Param(req, "url");
    if (HasControl(l.url)) return refuse(QStringLiteral("The listing URL contains characters that are not allowed."));
    if (!l.url.isEmpty()) {
      const bool web = l.url.startsWith(QStringLiteral("https://")) || l.url.startsWith(QStringLiteral("http://"));
      if (!web || l.url.contains(QLatin1Char(' ')) || l.url.size() > 2000) {
        return refuse(QStringLiteral("The listing URL must be a web address starting with https://"));
      }
    }
    return l;
  }

  ServiceCore& core_;
  std::mutex limitsMutex_;
  SlidingWindowLimit codesPerAddress_{kCodesPerWindow, kCodeWindowSeconds};
  SlidingWindowLimit codesPerClient_{kCodesPerWindow, kCodeWindowSeconds};
};

}  // namespace demo
