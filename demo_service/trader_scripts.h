#pragma once

// The trader scripts: "trader_account.php" (e-mail code, verification),
// "trader_manage.php" (list, update, delete) and "trader_submit.php".
// Every reply is one line, "OK|…" or "ERROR|…", except the plate list, which is
// a small XML text. Header-only: compiled in the server's unit.

#include <QDateTime>
#include <QFile>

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
      if (name.isEmpty()) return Text(res, QStringLiteral("ERROR|Enter your name."));
      if (!email.contains(QLatin1Char('@')) || email.size() < 3) {
        return Text(res, QStringLiteral("ERROR|Enter a valid email address."));
      }
      const QString code = core_.store->requestCode(name, email, Param(req, "phone"));
      QFile outbox(core_.outboxPath());
      if (outbox.open(QIODevice::Append | QIODevice::Text)) {
        outbox.write(QStringLiteral("%1  To: %2  Your Tarnwick verification code is %3\n")
                         .arg(QDateTime::currentDateTime().toString(Qt::ISODate), email, code)
                         .toUtf8());
      }
      core_.log(QStringLiteral("verification code for %1: %2 (also in %3)").arg(email, code, core_.outboxPath()));
      return Text(res, QStringLiteral("OK|Code sent"));
    }
    if (action == QLatin1String("verify_code")) {
      const std::optional<QString> token = core_.store->verifyCode(email, Param(req, "code"));
      if (!token) return Text(res, QStringLiteral("ERROR|That code is not right. Request a new one."));
      return Text(res, QStringLiteral("OK|") + *token);
    }
    Text(res, QStringLiteral("ERROR|Unknown action."));
  }

  void manage(const httplib::Request& req, httplib::Response& res) {
    const QString action = Param(req, "action");
    const QString token = Param(req, "token");
    if (!core_.store->tokenValid(token)) return Text(res, QStringLiteral("ERROR|Token not verified"));
    if (action == QLatin1String("list")) {
      core_.delay();
      QString xml = kXmlDeclaration + QStringLiteral("<plates>\n");
      for (const Listing& l : core_.store->listings(token)) {
        xml += QStringLiteral("  <plate id=\"%1\" vrm=\"%2\" price=\"%3\" keyword=\"%4\" url=\"%5\" status=\"%6\"/>\n")
                   .arg(l.id)
                   .arg(Esc(l.vrm), Esc(l.price), Esc(l.keyword), Esc(l.url), Esc(l.status));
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
      const QString error = checkListing(req);
      if (!error.isEmpty()) return Text(res, QStringLiteral("ERROR|") + error);
      if (!core_.store->updateListing(token, id, plateOf(req), Param(req, "price"), Param(req, "keyword"),
                                      Param(req, "url"))) {
        return Text(res, QStringLiteral("ERROR|No such plate."));
      }
      return Text(res, QStringLiteral("OK|Changes saved for %1.").arg(plateOf(req)));
    }
    Text(res, QStringLiteral("ERROR|Unknown action."));
  }

  void submit(const httplib::Request& req, httplib::Response& res) {
    const QString token = Param(req, "token");
    if (!core_.store->tokenValid(token)) return Text(res, QStringLiteral("ERROR|Token not verified"));
    const QString error = checkListing(req);
    if (!error.isEmpty()) return Text(res, QStringLiteral("ERROR|") + error);
    const int id =
        core_.store->addListing(token, plateOf(req), Param(req, "price"), Param(req, "keyword"), Param(req, "url"));
    if (id <= 0) return Text(res, QStringLiteral("ERROR|The plate could not be saved."));
    Text(res, QStringLiteral("OK|%1 is now listed for sale.").arg(plateOf(req)));
  }

 private:
  QString plateOf(const httplib::Request& req) const {
    const std::optional<Registration> reg = ParseRegistration(Param(req, "plate"), core_.options.today);
    return reg ? reg->text : Param(req, "plate").toUpper();
  }

  QString checkListing(const httplib::Request& req) const {
    if (!ParseRegistration(Param(req, "plate"), core_.options.today)) {
      return QStringLiteral("That is not a valid UK registration.");
    }
    bool ok = false;
    const double price = Param(req, "price").toDouble(&ok);
    if (!ok || price <= 0) return QStringLiteral("Enter the asking price as a number of pounds.");
    const QString url = Param(req, "url");
    if (!url.isEmpty() && !url.startsWith(QStringLiteral("https://")) && !url.startsWith(QStringLiteral("http://"))) {
      return QStringLiteral("The listing URL must start with https://");
    }
    return {};
  }

  ServiceCore& core_;
};

}  // namespace demo
