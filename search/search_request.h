#pragma once

#include <QString>
#include <array>

#include "service/endpoints.h"
#include "service/exchange.h"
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

// The search exchange: the fields posted to "rmsearch_beta.php", 429 read as
// rate limiting, under the overlay's first progress caption.
Exchange SearchExchange(const SearchRequest& request);

inline constexpr int kSearchStageCount = 5;
// Captions of the progress stages 0..4.
const std::array<QString, kSearchStageCount>& SearchStageCaptions();
// Seconds after which stage k (1..4) shows.
inline constexpr std::array<int, kSearchStageCount> kSearchStageThresholds{0, 6, 15, 30, 45};

// The stage the status tick leaves after `elapsedSeconds`, starting from `stage`;
// a late tick may pass several stages at once.
int AdvanceSearchStage(int stage, double elapsedSeconds);

// The message the failure step shows: the rate-limit sentence alone, the time-out
// advice for a time-out (or any error whose text speaks of one), otherwise
// "Search failed:" and the error's text.
QString SearchFailureMessage(const ServiceFailure& failure);

// "Widen Search": accuracy one step wider and budget one step higher.
void WidenCriteria(qint32& accuracy, qint32& budget);
