#include "trading/trader_requests.h"

#include <gtest/gtest.h>

#include "tests/support/fake_service.h"
#include "tests/support/refused_port.h"

TEST(TraderRequests, AccountBodiesAreEncodedWithUrlEncode) {
  const auto body = [](const FormFields& fields) { return HttpClient::EncodeForm(fields); };
  EXPECT_EQ(body(CodeRequestFields(QStringLiteral("Ann Lee"), QStringLiteral("ann+1@example.com"), QString())),
            QByteArray("action=request_code&name=Ann+Lee&email=ann%2B1%40example.com&phone="));
  EXPECT_EQ(
      body(CodeRequestFields(QStringLiteral("Zoë & Co"), QStringLiteral("z@x"), QStringLiteral("+44 7700 900123"))),
      QByteArray("action=request_code&name=Zo%C3%AB+%26+Co&email=z%40x&phone=%2B44+7700+900123"));
  EXPECT_EQ(body(VerificationFields(QStringLiteral("ann@example.com"), QStringLiteral("12 456"))),
            QByteArray("action=verify_code&email=ann%40example.com&code=12+456"));
  EXPECT_EQ(body(VerificationFields(QString(), QStringLiteral("abcdef"))),
            QByteArray("action=verify_code&email=&code=abcdef"));
}

TEST(TraderRequests, FieldsInTheOrderTheServiceReadsThem) {
  const FormFields list = {{QStringLiteral("action"), QStringLiteral("list")},
                           {QStringLiteral("token"), QStringLiteral("t&1")}};
  EXPECT_EQ(PlateListFields(QStringLiteral("t&1")), list);
  const FormFields remove = {{QStringLiteral("action"), QStringLiteral("delete")},
                             {QStringLiteral("token"), QStringLiteral("tok")},
                             {QStringLiteral("id"), QStringLiteral("42")}};
  EXPECT_EQ(DeletePlateFields(QStringLiteral("tok"), 42), remove);
}

TEST(TraderRequests, SubmissionIsTrimmedUpperCasedAndChoosesItsScript) {
  const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
  const PlateSubmission fresh =
      MakePlateSubmission(QStringLiteral("tok"), QStringLiteral("  r0 se \t"), QStringLiteral(" 1,250.50 "),
                          QStringLiteral(" rose "), QStringLiteral(" https://x.example/a "), 0, uk);
  const FormFields five = {{QStringLiteral("token"), QStringLiteral("tok")},
                           {QStringLiteral("plate"), QStringLiteral("R0 SE")},
                           {QStringLiteral("price"), QStringLiteral("1,250.50")},
                           {QStringLiteral("keyword"), QStringLiteral("ROSE")},
                           {QStringLiteral("url"), QStringLiteral("https://x.example/a")}};
  EXPECT_EQ(SubmissionFields(fresh), five);
  EXPECT_EQ(SubmissionScript(0), QStringLiteral("trader_submit.php"));

  PlateSubmission update = fresh;
  update.editId = 42;
  FormFields seven = five;
  seven.emplace_back(QStringLiteral("action"), QStringLiteral("update"));
  seven.emplace_back(QStringLiteral("id"), QStringLiteral("42"));
  EXPECT_EQ(SubmissionFields(update), seven);
  EXPECT_EQ(SubmissionScript(42), QStringLiteral("trader_manage.php"));
  EXPECT_EQ(SubmissionScript(-1), QStringLiteral("trader_submit.php"));

  // Empty optional values are still sent, as empty fields.
  const PlateSubmission bare = MakePlateSubmission(QStringLiteral("tok"), QStringLiteral("ab1"), QStringLiteral("10"),
                                                   QString(), QString(), 0, uk);
  EXPECT_EQ(SubmissionFields(bare).size(), 5u);
  EXPECT_EQ(SubmissionFields(bare)[3].second, QString());
}

TEST(TraderRequests, AFailedVerificationNamesItsStepAndTheErrorType) {
  const auto failureOf = [](const QString& baseUrl) {
    try {
      PerformExchange(baseUrl, VerificationExchange(QStringLiteral("a@b.c"), QStringLiteral("123456")), {2000, 2000});
    } catch (const ServiceError& e) {
      return VerificationFailureMessage(e.failure());
    }
    return QStringLiteral("no failure");
  };
  const RefusedPort refusedPort;
  const QString refused = failureOf(refusedPort.url());
  EXPECT_TRUE(refused.startsWith(QStringLiteral("[V7] Unable to verify code:\r\nHTTP POST: HttpTransportError: ")))
      << refused.toStdString();

  FakeService fake;
  fake.script("trader_account.php", {404, "gone"});
  EXPECT_EQ(failureOf(fake.baseUrl()),
            QStringLiteral("[V7] Unable to verify code:\r\nHTTP POST: HttpStatusError: Server returned HTTP 404"));
}
