// Sending a search and telling the user it is still going.
#include <QLineEdit>

#include "app/tform1.h"
#include "app/widgets.h"
#include "search/plate_list.h"
#include "search/search_request.h"
#include "service/background.h"
#include "service/service_text.h"

void TForm1::searchBtnClick() {
  if (FStartupLoading) return;
  const QString word = TrimControl(searchword->text());
  SearchCriteria.Word = word;
  if (word.size() < 2) {
    ShowMessage(QStringLiteral("You need to enter 2 or more characters!"));
    return;
  }
  // Recorded before the connectivity check, so an offline attempt is remembered.
  AddSearchHistory(word, SearchCriteria.Budget, SearchCriteria.Accuracy, SearchCriteria.MaxAge);
  if (!EnsureOnline()) return;

  SearchRequest request;
  request.word = word;
  request.budget = SearchCriteria.Budget;
  request.accuracy = SearchCriteria.Accuracy;
  request.maxAge = SearchCriteria.MaxAge;

  ShowWaitOverlay(SearchStageCaptions()[0]);
  PlaceOverlayForSearch();
  DataMemo->clear();
  ListBox1->clear();

  FSearchStatusStage = 0;
  FSearchStatusStarted = FPlatform.now();
  FSearchStatusTimer->start();

  const QString baseUrl = FPlatform.baseUrl;
  const endpoints::Timeouts timeouts = FPlatform.scaled(endpoints::kSearchTimeouts);
  RunBackgroundRequest(
      this, [baseUrl, request, timeouts] { return PerformSearch(baseUrl, request, timeouts); },
      [this, request](QByteArray bytes) { ShowSearchResults(bytes, request); },
      [this](const QString& message) { ShowSearchFailure(message); });
}

void TForm1::ShowSearchFailure(const QString& message) {
  FSearchStatusTimer->stop();
  HideWaitOverlay(false);
  ShowMessage(SearchFailureMessage(message));
}

void TForm1::SearchStatusTick() {
  if (!waitBox->isVisible()) {
    FSearchStatusTimer->stop();
    return;
  }
  const double elapsed = FSearchStatusStarted.msecsTo(FPlatform.now()) / 1000.0;
  const int stage = AdvanceSearchStage(FSearchStatusStage, elapsed);
  if (stage != FSearchStatusStage) {
    FSearchStatusStage = stage;
    Label3->setText(SearchStageCaptions()[stage]);
  }
}
