#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include "service/endpoints.h"
#include "service/exchange.h"
#include "service/failure.h"
#include "service/http_client.h"

// The trader requests: their bodies and fields in the order the service reads
// them, and the exchanges themselves (run on a pool thread, each with a fresh
// HTTP client). Every exchange returns the reply as text.

// The fields of each request, in the order the service reads them. The two
// account requests go out as form-encoded UTF-8 like the rest.
FormFields CodeRequestFields(const QString& name, const QString& email, const QString& phone);
FormFields VerificationFields(const QString& email, const QString& code);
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

// The exchanges. The account requests and the submission wait under the
// overlay ("Sending email...", "Verifying...", "Submitting..."); the plate list
// and the delete run without it. A delete's answer is read whatever its status.
Exchange CodeRequestExchange(const QString& name, const QString& email, const QString& phone);
Exchange VerificationExchange(const QString& email, const QString& code);
Exchange PlateListExchange(const QString& token);
Exchange DeletePlateExchange(const QString& token, qint32 id);
Exchange SubmissionExchange(const PlateSubmission& submission);

// What a failed verification says: the step it failed in, the error's type and
// its message, after "[V7] Unable to verify code:".
QString VerificationFailureMessage(const ServiceFailure& failure);
