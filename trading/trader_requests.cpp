#include "trading/trader_requests.h"

#include "service/service_text.h"

FormFields CodeRequestFields(const QString& name, const QString& email, const QString& phone) {
  return {{QStringLiteral("action"), QStringLiteral("request_code")},
          {QStringLiteral("name"), name},
          {QStringLiteral("email"), email},
          {QStringLiteral("phone"), phone}};
}

FormFields VerificationFields(const QString& email, const QString& code) {
  return {{QStringLiteral("action"), QStringLiteral("verify_code")},
          {QStringLiteral("email"), email},
          {QStringLiteral("code"), code}};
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

Exchange CodeRequestExchange(const QString& name, const QString& email, const QString& phone) {
  return PostExchange(endpoints::kTraderAccount, CodeRequestFields(name, email, phone),
                      endpoints::kTraderAccountTimeouts, QStringLiteral("Sending email..."));
}

Exchange VerificationExchange(const QString& email, const QString& code) {
  return PostExchange(endpoints::kTraderAccount, VerificationFields(email, code), endpoints::kTraderAccountTimeouts,
                      QStringLiteral("Verifying..."));
}

Exchange PlateListExchange(const QString& token) {
  Exchange e = PostExchange(endpoints::kTraderManage, PlateListFields(token), endpoints::kTraderListTimeouts);
  e.cancellable = true;  // a read: Esc on the tab stops it
  return e;
}

Exchange DeletePlateExchange(const QString& token, qint32 id) {
  Exchange e = PostExchange(endpoints::kTraderManage, DeletePlateFields(token, id), endpoints::kTraderDeleteTimeouts);
  // An error page of any status is read as a reply; it is an unexpected one.
  e.status = StatusPolicy::Any;
  return e;
}

Exchange SubmissionExchange(const PlateSubmission& submission) {
  Exchange e = PostExchange(endpoints::kTraderSubmit, SubmissionFields(submission),
                            SubmissionTimeouts(submission.editId), QStringLiteral("Submitting..."));
  e.script = SubmissionScript(submission.editId);
  return e;
}

QString VerificationFailureMessage(const ServiceFailure& failure) {
  // Everything before the request leaves the machine cannot fail; what fails is the POST.
  return QStringLiteral("[V7] Unable to verify code:\r\nHTTP POST: ") + failure.typeName + QStringLiteral(": ") +
         failure.message;
}
