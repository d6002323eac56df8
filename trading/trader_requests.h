#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include "service/endpoints.h"
#include "service/failure.h"
#include "service/http_client.h"

// The trader requests: their bodies and fields in the order the service reads
// them, and the exchanges themselves (run on a pool thread, each with a fresh
// HTTP client). Every exchange returns the reply as text.

// The content type of the two account bodies, which are built by hand.
QString AccountBodyContentType();  // "application/x-www-form-urlencoded; charset=UTF-8"

QByteArray CodeRequestBody(const QString& name, const QString& email, const QString& phone);
QByteArray VerificationBody(const QString& email, const QString& code);

FormFields PlateListFields(const QString& token);
FormFields DeletePlateFields(const QString& token, qint32 id);

// A listing as it is sent: values trimmed, registration and word upper-cased.
struct PlateSubmission {
  QString token;
  QString plate;
  QString price;
  QString keyword;
  QString url;
  qint32 editId = 0;  // the listing being changed; 0 for a new one
};

PlateSubmission MakePlateSubmission(const QString& token, const QString& plate, const QString& price,
                                    const QString& keyword, const QString& url, qint32 editId, const QLocale& locale);
// "trader_submit.php" for a new listing, "trader_manage.php" for an update.
QString SubmissionScript(qint32 editId);
// 5000 / 30000 ms for both kinds.
endpoints::Timeouts SubmissionTimeouts(qint32 editId);
// Five fields, and for an update "action=update" and "id=" after them.
FormFields SubmissionFields(const PlateSubmission& submission);

// The code request; a status other than 200 throws HttpStatusError.
QString RequestVerificationCode(const QString& baseUrl, const QString& name, const QString& email, const QString& phone,
                                endpoints::Timeouts timeouts);

// The verification. A failure is reported as the step it happened in, the
// error's type name and its message.
class VerificationError : public ServiceError {
 public:
  VerificationError(const QString& step, const ServiceFailure& cause);
};
QString VerifyTraderCode(const QString& baseUrl, const QString& email, const QString& code,
                         endpoints::Timeouts timeouts);

// The plate list, with the list's byte-order-mark rule applied.
QString FetchTraderPlates(const QString& baseUrl, const QString& token, endpoints::Timeouts timeouts);

// The delete request; its status is not examined.
QString DeleteTraderPlate(const QString& baseUrl, const QString& token, qint32 id, endpoints::Timeouts timeouts);

QString SubmitTraderPlate(const QString& baseUrl, const PlateSubmission& submission, endpoints::Timeouts timeouts);
