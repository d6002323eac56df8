#include "trading/trader_requests.h"

#include "service/service_text.h"
#include "trading/trader_replies.h"

QString AccountBodyContentType() {
  return QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8");
}

QByteArray CodeRequestBody(const QString& name, const QString& email, const QString& phone) {
  const QString text = QStringLiteral("action=request_code&name=") + UrlEncode(name) + QStringLiteral("&email=") +
                       UrlEncode(email) + QStringLiteral("&phone=") + UrlEncode(phone);
  return text.toUtf8();
}

QByteArray VerificationBody(const QString& email, const QString& code) {
  const QString text =
      QStringLiteral("action=verify_code&email=") + UrlEncode(email) + QStringLiteral("&code=") + UrlEncode(code);
  return text.toUtf8();
}

FormFields PlateListFields(const QString& token) {
  return {{QStringLiteral("action"), QStringLiteral("list")}, {QStringLiteral("token"), token}};
}

FormFields DeletePlateFields(const QString& token, qint32 id) {
  return {{QStringLiteral("action"), QStringLiteral("delete")},
          {QStringLiteral("token"), token},
          {QStringLiteral("id"), QString::number(id)}};
}

PlateSubmission MakePlateSubmission(const QString& token, const QString& plate, const QString& price,
                                    const QString& keyword, const QString& url, qint32 editId, const QLocale& locale) {
  return {token,
          locale.toUpper(TrimControl(plate)),
          TrimControl(price),
          locale.toUpper(TrimControl(keyword)),
          TrimControl(url),
          editId};
}

QString SubmissionScript(qint32 editId) {
  return QLatin1String(editId > 0 ? endpoints::kTraderManage : endpoints::kTraderSubmit);
}

endpoints::Timeouts SubmissionTimeouts(qint32 editId) {
  return editId > 0 ? endpoints::kTraderUpdateTimeouts : endpoints::kTraderSubmitTimeouts;
}

FormFields SubmissionFields(const PlateSubmission& s) {
  FormFields fields = {{QStringLiteral("token"), s.token},
                       {QStringLiteral("plate"), s.plate},
                       {QStringLiteral("price"), s.price},
                       {QStringLiteral("keyword"), s.keyword},
                       {QStringLiteral("url"), s.url}};
  if (s.editId > 0) {
    fields.emplace_back(QStringLiteral("action"), QStringLiteral("update"));
    fields.emplace_back(QStringLiteral("id"), QString::number(s.editId));
  }
  return fields;
}

QString RequestVerificationCode(const QString& baseUrl, const QString& name, const QString& email, const QString& phone,
                                endpoints::Timeouts timeouts) {
  HttpClient client(timeouts);
  const HttpResponse response = client.postRaw(baseUrl + QLatin1String(endpoints::kTraderAccount),
                                               CodeRequestBody(name, email, phone), AccountBodyContentType());
  RequireHttpOk(response);
  return BytesToText(response.body);
}

VerificationError::VerificationError(const QString& step, const ServiceFailure& cause)
    : ServiceError(step + QStringLiteral(": ") + cause.typeName + QStringLiteral(": ") + cause.message, cause.kind,
                   cause.typeName, cause.httpStatus) {}

QString VerifyTraderCode(const QString& baseUrl, const QString& email, const QString& code,
                         endpoints::Timeouts timeouts) {
  // The step is named before it starts, so a failure says where it happened.
  QString step = QStringLiteral("creating HTTP client");
  try {
    HttpClient client;
    step = QStringLiteral("creating UTF-8 request");
    const QByteArray body = VerificationBody(email, code);
    step = QStringLiteral("setting HTTP options");
    client.setTimeouts(timeouts);
    const QString contentType = AccountBodyContentType();
    step = QStringLiteral("HTTP POST");
    const HttpResponse response = client.postRaw(baseUrl + QLatin1String(endpoints::kTraderAccount), body, contentType);
    RequireHttpOk(response);
    step = QStringLiteral("reading response");
    const QByteArray bytes = response.body;
    step = QStringLiteral("decoding UTF-8 response");
    const QString text = BytesToText(bytes);
    step = QStringLiteral("queuing verification result");
    return text;
  } catch (const std::exception& e) {
    throw VerificationError(step, FailureOf(e));
  }
}

QString FetchTraderPlates(const QString& baseUrl, const QString& token, endpoints::Timeouts timeouts) {
  return PlateListText(BytesToText(
      PostFormForBody(baseUrl + QLatin1String(endpoints::kTraderManage), PlateListFields(token), timeouts)));
}

QString DeleteTraderPlate(const QString& baseUrl, const QString& token, qint32 id, endpoints::Timeouts timeouts) {
  HttpClient client(timeouts);
  const HttpResponse response =
      client.postForm(baseUrl + QLatin1String(endpoints::kTraderManage), DeletePlateFields(token, id));
  // An error page of any status is read as a reply; it is an unexpected one.
  return BytesToText(response.body);
}

QString SubmitTraderPlate(const QString& baseUrl, const PlateSubmission& submission, endpoints::Timeouts timeouts) {
  return BytesToText(
      PostFormForBody(baseUrl + SubmissionScript(submission.editId), SubmissionFields(submission), timeouts));
}
