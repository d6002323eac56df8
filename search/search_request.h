#pragma once

#include <QString>
#include <array>

#include "service/endpoints.h"
#include "service/http_client.h"

// What a search sends: copied from the criteria on the UI thread, owned by the task.
struct SearchRequest {
  QString word;
  qint32 budget = 3000;
  qint32 accuracy = 2;
  qint32 maxAge = 0;  // widened with its sign
};

// The rows a search asks for; a reply is read no further.
inline constexpr int kSearchResultLimit = 100;

// The six fields of "rmsearch_beta.php", in the order the service expects.
FormFields SearchRequestFields(const SearchRequest& request);

// Performs the search exchange (pool thread). Returns the body bytes; throws a
// rate-limited ServiceError "RATE_LIMIT|…" for 429 and HttpStatusError otherwise.
QByteArray PerformSearch(const QString& baseUrl, const SearchRequest& request,
                         endpoints::Timeouts timeouts = endpoints::kSearchTimeouts);

inline constexpr int kSearchStageCount = 5;
// Captions of the progress stages 0..4.
const std::array<QString, kSearchStageCount>& SearchStageCaptions();
// Seconds after which stage k (1..4) shows.
inline constexpr std::array<int, kSearchStageCount> kSearchStageThresholds{0, 6, 15, 30, 45};

// The stage the status tick leaves after `elapsedSeconds`, starting from `stage`;
// a late tick may pass several stages at once.
int AdvanceSearchStage(int stage, double elapsedSeconds);

inline constexpr const char* kRateLimitPrefix = "RATE_LIMIT|";

// The message the failure step shows: the rate-limit sentence alone, the time-out
// advice for a time-out (or any error whose text speaks of one), otherwise
// "Search failed:" and the error's text.
QString SearchFailureMessage(const ServiceFailure& failure);

// "Widen Search": accuracy one step wider and budget one step higher.
void WidenCriteria(qint32& accuracy, qint32& budget);
