// Sending a search, telling the user it is still going, and showing its rows.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStackedWidget>
#include <QTimer>
#include <utility>

#include "search/search_form.h"
#include "search/search_page.h"
#include "search/search_request.h"
#include "search/search_results.h"
#include "search/watch_keeper.h"
#include "service/service_text.h"
#include "ui/colours.h"
#include "ui/exchange_runner.h"
#include "ui/page_host.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/rounded_card.h"
#include "ui/style.h"
#include "ui/wait_overlay.h"

namespace {
const QString kMirrorDisclaimer = QStringLiteral(
    "Mirror symbol: reads as your word in a rear-view mirror.\r\n"
    "Plate graphics are illustrative only. Legal number plate display rules apply.");

constexpr CardButtonStyle kNoMatchButtonStyle{colours::kPrimaryFill, colours::kPrimaryBorder, 7, 16, true,
                                              colours::kWhite};
}  // namespace

void SearchPage::searchBtnClick() {
  if (pendingSearch_) return;  // one is already waiting for the start-up load
  const QString word = TrimControl(form_->word());
  SearchCriteria.Word = word;
  if (word.size() < 2) {
    host_.showMessage(QStringLiteral("You need to enter 2 or more characters!"));
    return;
  }
  // Recorded before the connectivity check, so an offline attempt is remembered.
  form_->AddSearchHistory(word, SearchCriteria.Budget, SearchCriteria.Accuracy, SearchCriteria.MaxAge);

  SearchRequest request;
  request.word = word;
  request.budget = SearchCriteria.Budget;
  request.accuracy = SearchCriteria.Accuracy;
  request.maxAge = SearchCriteria.MaxAge;

  // The age list and the categories are still loading: the search waits for
  // them under the overlay (Cancel drops it), then goes out with the vehicle age
  // the list shows by then.
  if (host_.startupLoading()) {
    pendingSearch_ = request;
    pendingShare_ = host_.waitOverlay().acquire(SearchStageCaptions()[0], OverlayPlacement::Search, [this] {
      pendingSearch_.reset();
      host_.waitOverlay().release(std::exchange(pendingShare_, 0), WaitOverlay::Release::AsBefore);
    });
    return;
  }
  SendSearch(request);
}

void SearchPage::StartupFinished() {
  // The watched searches are checked from now on, in the background.
  watches_->start();
  if (!pendingSearch_) return;
  SearchRequest request = *std::exchange(pendingSearch_, std::nullopt);
  request.maxAge = SearchCriteria.MaxAge;
  // The search's own share of the overlay is taken before the waiting one is
  // given back: the overlay stays up in between.
  const int waited = std::exchange(pendingShare_, 0);
  SendSearch(request);
  host_.waitOverlay().release(waited, WaitOverlay::Release::KeepCaption);
}

void SearchPage::SendSearch(const SearchRequest& request) {
  // The progress captions count from the click.
  FSearchStatusStage = 0;
  FSearchStatusStarted = host_.platform().now();
  FSearchStatusTimer->start();
  ExchangeSteps steps;
  steps.offline = [this] { FSearchStatusTimer->stop(); };
  // Stopped by the user: the window stays as it was, rows and all.
  steps.cancelled = [this] { FSearchStatusTimer->stop(); };
  steps.reply = [this, request](const QByteArray& bytes) { ShowSearchResults(bytes, request); };
  steps.failure = [this](const ServiceFailure& failure) { ShowSearchFailure(failure); };
  RunExchange(host_, this, SearchExchange(request), std::move(steps));
}

void SearchPage::LoadAgeData(std::function<void(bool online)> done) {
  form_->setAgeListLoading(true);
  ExchangeSteps steps;
  steps.reply = [this, done](const QByteArray& body) {
    form_->setAgeListLoading(false);
    try {
      form_->ShowAgeList(body);
    } catch (const std::exception& e) {
      host_.showMessage(QStringLiteral("Age list failed:\r\n") + FailureOf(e).message);
    }
    done(true);
  };
  steps.failure = [this, done](const ServiceFailure& failure) {
    form_->setAgeListLoading(false);
    host_.showMessage(QStringLiteral("Age list failed:\r\n") + failure.message);
    done(true);
  };
  steps.unreachable = [this] { form_->setAgeListLoading(false); };
  steps.offline = [done] { done(false); };
  RunExchange(host_, this, AgeListExchange(), std::move(steps));
}

void SearchPage::ShowSearchFailure(const ServiceFailure& failure) {
  FSearchStatusTimer->stop();
  ClearDataMemo();
  ListBox1->clear();
  ReturnToFormAfterFailure();
  host_.showMessage(SearchFailureMessage(failure));
}

void SearchPage::ReturnToFormAfterFailure() {
  // A search started from the result list ("Widen Search") emptied that list on
  // its way out; a failed search leaves the window on the form, with the
  // criteria it was sent with.
  if (navigation_.view != SearchView::Form) Navigate(NavigationEvent::TryAnotherWord);
}

void SearchPage::SearchStatusTick() {
  WaitOverlay& overlay = host_.waitOverlay();
  if (!overlay.isShown()) {
    FSearchStatusTimer->stop();
    return;
  }
  const double elapsed = FSearchStatusStarted.msecsTo(host_.platform().now()) / 1000.0;
  const int stage = AdvanceSearchStage(FSearchStatusStage, elapsed);
  if (stage != FSearchStatusStage) {
    FSearchStatusStage = stage;
    overlay.setCaption(SearchStageCaptions()[stage]);
  }
}

void SearchPage::ShowSearchResults(const QByteArray& bytes, const SearchRequest& sent) {
  FSearchStatusTimer->stop();
  ClearDataMemo();
  ListBox1->clear();
  ListBox1->beginUpdate();
  try {
    const SearchResultData data = ParseSearchResults(bytes, sent, QLocale());
    resultsWord_ = sent.word;
    resultsRequest_ = sent;
    resultsRows_ = data.rows;
    for (const PlateData& d : data.rows) ConnectRow(AddPlateRow(*ListBox1, d, kSearchRowStyle));
    ListBox1->endUpdate();
    static_cast<ListPage*>(searchResults->widget(0))->setDisclaimerHeight(data.anyMirror ? 42 : 30);
    SearchResultsDisclaimer->setText(data.anyMirror ? kMirrorDisclaimer : PlainDisclaimer());
    if (data.rows.empty()) AddNoMatchRow();
    ListBox1->setViewportY(0);
    Navigate(NavigationEvent::SearchSucceeded);
    ShowWatchState();
    // The keyboard is on the first row at once: Enter and Alt+Enter act on it.
    ListBox1->setFocus(Qt::OtherFocusReason);
    if (!data.rows.empty()) ListBox1->setHighlightedRow(0);
  } catch (const std::exception& e) {
    ListBox1->endUpdate();
    ListBox1->clear();
    ReturnToFormAfterFailure();
    host_.showMessage(QStringLiteral("Search failed:\r\n") + FailureOf(e).message);
  }
}

void SearchPage::AddNoMatchRow() {
  auto* row = new ResultRow;
  row->setObjectName(QStringLiteral("NoMatchRow"));
  row->setRowHeight(150);
  row->setSelectable(false);
  ListBox1->addRow(row);
  const int w = ListBox1->width();

  QLabel* label = MakeLabel(row, QStringLiteral("NoMatchText"),
                            QStringLiteral("No matches found.\r\nTry increasing your budget or choosing a wider "
                                           "accuracy setting."),
                            15, colours::kWhite);
  label->setGeometry(12, 10, w - 28, 72);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  label->show();

  const bool canWiden = SearchCriteria.Accuracy < 20 || SearchCriteria.Budget < kBudgetUnlimited;
  RoundedCard* button = MakeCardButton(row, QStringLiteral("NoMatchButton"), QStringLiteral("NoMatchButtonText"),
                                       canWiden ? QStringLiteral("Widen Search") : QStringLiteral("Try another word"),
                                       kNoMatchButtonStyle);
  button->setGeometry(54, 94, w - 112, 42);
  button->show();
  if (canWiden) {
    connect(button, &RoundedCard::clicked, this, &SearchPage::WidenSearchClick);
  } else {
    connect(button, &RoundedCard::clicked, this, &SearchPage::TryAnotherWordClick);
  }
}

void SearchPage::WidenSearchClick() {
  WidenCriteria(SearchCriteria.Accuracy, SearchCriteria.Budget);
  form_->ShowCriteriaSelection();
  searchBtnClick();
}

void SearchPage::TryAnotherWordClick() {
  Navigate(NavigationEvent::TryAnotherWord);
  QMetaObject::invokeMethod(
      this, [this] { form_->FocusWordIfShown(); }, Qt::QueuedConnection);
}
