#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "demo_service/demo_server.h"
#include "service/http_client.h"
#include "service/service_text.h"

// A demo service on 127.0.0.1 with its data in a temporary folder, on a fixed
// day with that day's stock, and the client's own HTTP layer to talk to it.
class DemoFixture : public ::testing::Test {
 protected:
  QTemporaryDir data;
  std::unique_ptr<demo::DemoService> service;
  QString base;
  // The day whose stock the service offers unless a test names another.
  static inline const QDate kStockDate{2026, 12, 12};

  void SetUp() override { Start({}); }

  void Start(demo::ServiceOptions options) {
    service.reset();
    options.dataDir = data.path();
    options.quiet = true;
    options.today = QDate(2026, 12, 12);
    if (!options.stockDate) options.stockDate = [] { return kStockDate; };
    service = std::make_unique<demo::DemoService>(options);
    service->start();
    base = service->baseUrl();
  }

  int port() const { return QUrl(base).port(); }

  HttpResponse Post(const char* script, const FormFields& fields) {
    HttpClient client({5000, 30000});
    return client.postForm(base + QLatin1String(script), fields);
  }
  QString PostText(const char* script, const FormFields& fields) { return BytesToText(Post(script, fields).body); }

  // The secret the operator reads from the service's data folder.
  QString OperatorSecret() const {
    QFile file(service->adminSecretPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
  }
  // Signs a trader out the way the operator does; an empty secret sends none.
  HttpResponse Revoke(const QString& token, const QString& secret) {
    HttpClient client({5000, 30000});
    if (!secret.isEmpty()) client.setHeader(QStringLiteral("X-Admin-Secret"), secret);
    return client.postForm(base + QStringLiteral("admin/revoke_token"), {{QStringLiteral("token"), token}});
  }

  // The body the client builds by hand for the account script.
  QString Account(const QString& body) {
    HttpClient client({5000, 30000});
    return BytesToText(client
                           .postRaw(base + QStringLiteral("trader_account.php"), body.toUtf8(),
                                    QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"))
                           .body);
  }

  // The search fields the client sends; maxage 92 is the newest vehicle on the fixed day.
  static FormFields SearchFields(const QString& word, int accuracy, int budget, int maxAge = 92) {
    return {{QStringLiteral("word"), word},
            {QStringLiteral("premium"), QStringLiteral("0")},
            {QStringLiteral("accuracy"), QString::number(accuracy)},
            {QStringLiteral("maxprice"), QString::number(budget)},
            {QStringLiteral("maxage"), QString::number(maxAge)},
            {QStringLiteral("limit"), QStringLiteral("100")}};
  }
};
