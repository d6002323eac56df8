#include "search/search_request.h"

#include "search/criteria.h"
#include "service/endpoints.h"

FormFields SearchRequestFields(const SearchRequest& request) {
  return {
      {QStringLiteral("word"), request.word},
      {QStringLiteral("premium"), QStringLiteral("0")},
      {QStringLiteral("accuracy"), QString::number(request.accuracy)},
      {QStringLiteral("maxprice"), QString::number(request.budget)},
      {QStringLiteral("maxage"), QString::number(request.maxAge)},
      {QStringLiteral("limit"), QString::number(kSearchResultLimit)},
  };
}

Exchange SearchExchange(const SearchRequest& request) {
  Exchange e = PostExchange(endpoints::kSearch, SearchRequestFields(request), endpoints::kSearchTimeouts,
                            SearchStageCaptions()[0]);
  e.status = StatusPolicy::RateLimitedOrMustBeOk;
  e.placement = OverlayPlacement::Search;
  e.cancellable = true;
  e.resetCaptionAfter = false;
  return e;
}

const std::array<QString, kSearchStageCount>& SearchStageCaptions() {
  static const std::array<QString, kSearchStageCount> captions{
      QStringLiteral("Searching registrations..."),
      QStringLiteral("Checking related names and current registrations..."),
      QStringLiteral("Still searching - a first search can take a little longer..."),
      QStringLiteral("Almost there - checking less common matches..."),
      QStringLiteral("This search is unusually large. Please keep the app open..."),
  };
  return captions;
}

int AdvanceSearchStage(int stage, double elapsedSeconds) {
  for (int k = 1; k < kSearchStageCount; ++k) {
    if (stage < k && elapsedSeconds >= kSearchStageThresholds[k]) stage = k;
  }
  return stage;
}

QString SearchFailureMessage(const ServiceFailure& failure) {
  if (failure.kind == FailureKind::RateLimited) {
    return QStringLiteral("You're searching a little too quickly. Please wait a moment and try again.");
  }
  const QString& error = failure.message;
  const QString lower = error.toLower();
  if (failure.kind == FailureKind::Timeout || lower.contains(QStringLiteral("timeout")) ||
      lower.contains(QStringLiteral("timed out"))) {
    return QStringLiteral(
        "The search is taking longer than 60 seconds.\r\n"
        "Please try again - the result may now be cached and return much faster.");
  }
  return QStringLiteral("Search failed:\r\n") + error;
}

void WidenCriteria(qint32& accuracy, qint32& budget) {
  if (accuracy < 2) {
    accuracy = 2;
  } else if (accuracy < 20) {
    accuracy = 20;
  }
  if (budget < 3000) {
    budget = 3000;
  } else if (budget < 5000) {
    budget = 5000;
  } else if (budget < kBudgetUnlimited) {
    budget = kBudgetUnlimited;
  }
}
