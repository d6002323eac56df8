#include "search/search_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>

#include "details/plate_details.h"
#include "details/plate_details_view.h"
#include "details/shortlist_store.h"
#include "details/shortlist_view.h"
#include "ranges/range_view.h"
#include "search/search_form.h"
#include "search/search_layout.h"
#include "search/watch_keeper.h"
#include "search/watching_view.h"
#include "ui/colours.h"
#include "ui/page_host.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/rounded_card.h"
#include "ui/style.h"

SearchPage::SearchPage(PageHost& host) : host_(host) {
  setObjectName(QStringLiteral("Search"));
  form_ = new SearchForm(this, SearchCriteria, host.platform());
  range_ = new RangeView(host, this);
  shortlist_ = new ShortlistStore(host, this);
  watches_ = new WatchKeeper(host, this);
  BuildResultPages();

  FSearchStatusTimer = new QTimer(this);
  FSearchStatusTimer->setObjectName(QStringLiteral("SearchStatusTimer"));
  FSearchStatusTimer->setInterval(500);
  connect(FSearchStatusTimer, &QTimer::timeout, this, &SearchPage::SearchStatusTick);

  // The results pager fills the tab, hidden behind the form until a search succeeds.
  searchResults->hide();
  searchResults->lower();
  form_->SetSearchFormVisible(true);
  form_->ShowCriteriaSelection();

  connect(form_, &SearchForm::searchClicked, this, &SearchPage::searchBtnClick);
  connect(form_, &SearchForm::wordFieldClicked, form_, &SearchForm::searchwordClick);
  connect(ListBox1, &PlateList::viewportPositionChanged, this, &SearchPage::ResultListViewportPositionChange);
  // A scroll of the range list first counts against a tap, then may ask for more plates.
  connect(range_, &RangeView::listScrolled, this, &SearchPage::ResultListViewportPositionChange);
  connect(range_, &RangeView::rowAdded, this, &SearchPage::ConnectRow);
  // A range whose opening the user stopped is not opened: back to the results.
  connect(range_, &RangeView::openingCancelled, this, [this] {
    if (navigation_.view == SearchView::Range) Navigate(NavigationEvent::SearchTabClicked);
  });
  // Enter on a highlighted row acts as a tap on it.
  connect(ListBox1, &PlateList::rowActivated, this, &SearchPage::ActivateRow);
  connect(range_, &RangeView::rowActivated, this, &SearchPage::ActivateRow);
  // Alt+Enter on a highlighted single plate opens its details.
  connect(ListBox1, &PlateList::rowDetailsRequested, this, &SearchPage::ShowRowDetails);
  connect(range_, &RangeView::rowDetailsRequested, this, &SearchPage::ShowRowDetails);
  ListBox1->setAccessibleName(QStringLiteral("Search results"));

  connect(form_, &SearchForm::shortlistClicked, this, &SearchPage::ShowShortlist);
  connect(shortlist_, &ShortlistStore::changed, this, [this] {
    MarkShortlistedRows();
    form_->setShortlistCount(static_cast<int>(shortlist_->entries().size()));
    Q_EMIT shortlistChanged();
  });
  form_->setShortlistCount(static_cast<int>(shortlist_->entries().size()));

  connect(form_, &SearchForm::watchingClicked, this, &SearchPage::ShowWatching);
  connect(watches_, &WatchKeeper::changed, this, &SearchPage::ShowWatchState);
  connect(watches_, &WatchKeeper::found, this, [this](const SearchRequest& search, const RoundChange& change) {
    for (const Watch& w : watches_->watches()) {
      if (SameSearch(w.search, search)) Q_EMIT watchNews(search, CriteriaInWords(w, QLocale()), change);
    }
  });
}

void SearchPage::AfterFirstFrame() {
  ShowWatchState();
}

void SearchPage::ShowWatchState() {
  const int unseen = watches_->unseen();
  form_->setWatchingCount(static_cast<int>(watches_->watches().size()), unseen);
  const bool watched = !resultsRequest_.word.isEmpty() && watches_->isWatched(resultsRequest_);
  CardCaption(WatchSearchCard)->setText(watched ? QStringLiteral("Watching") : QStringLiteral("Watch"));
  WatchSearchCard->setAccessibleName(watched ? QStringLiteral("This search is watched")
                                             : QStringLiteral("Watch this search"));
  Q_EMIT watchesChanged(unseen);
}

SearchPage::~SearchPage() {
  FSearchStatusTimer->stop();
}

void SearchPage::BuildResultPages() {
  searchResults = new QStackedWidget(this);
  searchResults->setObjectName(QStringLiteral("searchResults"));
  searchResults->setAutoFillBackground(true);
  auto* results =
      new ListPage(QStringLiteral("plateList"), QStringLiteral("ListBox1"), QStringLiteral("SearchResultsDisclaimer"));
  ListBox1 = results->list();
  SearchResultsDisclaimer = results->disclaimer();
  searchResults->addWidget(results);
  // Under the results, at the right of the disclaimer: keep checking this search.
  WatchSearchCard =
      MakeCardButton(results, QStringLiteral("WatchSearchCard"), QString(), QStringLiteral("Watch"),
                     {colours::kUnselectedFill, colours::kChoiceBorder, 11, 13, true, colours::kAccentGold});
  WatchSearchCard->setToolTip(QStringLiteral("Look for new plates and lower prices for this search (Ctrl+S)"));
  WatchSearchCard->setFocusPolicy(Qt::TabFocus);
  results->setAction(WatchSearchCard, 92);
  connect(WatchSearchCard, &RoundedCard::clicked, this, &SearchPage::WatchThisSearch);
  xmlDebugPage_ = new QWidget;
  xmlDebugPage_->setObjectName(QStringLiteral("XMLdebug"));
  searchResults->addWidget(xmlDebugPage_);
  searchResults->addWidget(range_->page());
  // A plate's details and the shortlist join the pager when first opened: the
  // first frame does not pay for them.
}

QPlainTextEdit* SearchPage::dataMemo() {
  if (!DataMemo) {
    DataMemo = new QPlainTextEdit(xmlDebugPage_);
    DataMemo->setObjectName(QStringLiteral("DataMemo"));
    DataMemo->setReadOnly(true);
  }
  return DataMemo;
}

void SearchPage::ClearDataMemo() {
  if (DataMemo) DataMemo->clear();
}

void SearchPage::AddPagerPage(QWidget* page) {
  searchResults->addWidget(page);
  page->setGeometry(searchResults->rect());
}

PlateDetailsView* SearchPage::detailsView() {
  if (!details_) {
    details_ = new PlateDetailsView(host_, *shortlist_);
    AddPagerPage(details_);
  }
  return details_;
}

WatchingView* SearchPage::watchingView() {
  if (!watchingView_) {
    watchingView_ = new WatchingView(host_, *watches_);
    connect(watchingView_, &WatchingView::watchOpened, this, &SearchPage::ShowWatch);
    AddPagerPage(watchingView_);
  }
  return watchingView_;
}

WatchPlatesView* SearchPage::watchPlatesView() {
  if (!watchPlatesView_) {
    watchPlatesView_ = new WatchPlatesView(host_, *watches_);
    connect(watchPlatesView_, &WatchPlatesView::detailsRequested, this, &SearchPage::ShowPlateDetails);
    AddPagerPage(watchPlatesView_);
  }
  return watchPlatesView_;
}

void SearchPage::ShowWatching() {
  // From a watch's plates or the details of one, back to the list of watches;
  // from anywhere else, on top of what was showing.
  watchingView()->Refresh();
  if (navigation_.view != SearchView::Watching) {
    if (navigation_.view != SearchView::Form) Navigate(NavigationEvent::OtherTabActivated);
    Navigate(NavigationEvent::WatchingOpened);
  }
  watchingView_->setFocus(Qt::OtherFocusReason);
}

void SearchPage::ShowWatch(const SearchRequest& search) {
  if (navigation_.view != SearchView::Watching) ShowWatching();
  watchPlatesView()->ShowWatch(search);
  MarkShortlistedRows();
  Navigate(NavigationEvent::WatchOpened);
  watchPlatesView_->setFocus(Qt::OtherFocusReason);
}

void SearchPage::WatchThisSearch() {
  if (navigation_.view != SearchView::Results || resultsRequest_.word.isEmpty()) return;
  switch (watches_->add(resultsRequest_, form_->AgeRowTexts().value(resultsRequest_.maxAge + 1), resultsRows_)) {
    case WatchKeeper::Added::Yes:
    case WatchKeeper::Added::Already:
      break;
    case WatchKeeper::Added::Full:
      host_.showMessage(QStringLiteral("You are watching %1 searches, as many as Tarnwick keeps. Remove one to "
                                       "watch %2.")
                            .arg(kMaxWatches)
                            .arg(resultsRequest_.word));
      break;
  }
  ShowWatchState();
}

ShortlistView* SearchPage::shortlistView() {
  if (!shortlistView_) {
    shortlistView_ = new ShortlistView(host_, *shortlist_);
    connect(shortlistView_, &ShortlistView::detailsRequested, this, &SearchPage::ShowPlateDetails);
    AddPagerPage(shortlistView_);
  }
  return shortlistView_;
}

void SearchPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QRect r = rect();
  form_->setPanelGeometry(QRect(6, 8, r.width() - 12, r.height() - 14));
  searchResults->setGeometry(r);
  // Pages of a hidden pager get no resize events; size them now so their lists
  // know their width when rows are built.
  for (int i = 0; i < searchResults->count(); ++i) {
    QWidget* page = searchResults->widget(i);
    page->setGeometry(searchResults->rect());
    if (auto* listPage = qobject_cast<ListPage*>(page)) listPage->relayout();
  }
  ApplyLayout();
  // A taller range page may now have room for more plates than are loaded.
  if (navigation_.view == SearchView::Range) range_->CheckPagingSoon();
}

void SearchPage::ApplyLayout() {
  const QSize panel = form_->panelSize();
  form_->applyLayout(ComputeSearchPageLayout(panel.width(), panel.height()));
}

void SearchPage::Navigate(NavigationEvent event) {
  ApplyNavigation(::Navigate(navigation_, event));
}

void SearchPage::ApplyNavigation(const NavigationState& state) {
  navigation_ = state;
  switch (state.view) {
    case SearchView::Form:
      searchResults->hide();
      searchResults->lower();
      form_->SetSearchFormVisible(true);
      break;
    case SearchView::Results:
    case SearchView::Range:
    case SearchView::Details:
    case SearchView::Shortlist:
    case SearchView::Watching:
    case SearchView::WatchPlates: {
      form_->SetSearchFormVisible(false);
      QWidget* page = nullptr;
      switch (state.view) {
        case SearchView::Results:
          page = searchResults->widget(0);
          break;
        case SearchView::Range:
          page = searchResults->widget(2);
          break;
        case SearchView::Details:
          page = detailsView();
          break;
        case SearchView::Shortlist:
          page = shortlistView();
          break;
        case SearchView::Watching:
          page = watchingView();
          if (!watchingView_->isVisible()) watchingView_->Refresh();
          break;
        default:
          page = watchPlatesView();
          break;
      }
      searchResults->setCurrentWidget(page);
      searchResults->show();
      searchResults->raise();
      break;
    }
  }
  Q_EMIT captionChanged(state.caption);
}

void SearchPage::ShowPlateDetails(const PlateData& plate, const QString& word) {
  if (plate.isGroup()) return;
  detailsView()->ShowPlate(plate, word);
  Navigate(NavigationEvent::DetailsOpened);
  details_->setFocus(Qt::OtherFocusReason);
}

void SearchPage::ShowShortlist() {
  shortlistView()->Refresh();
  Navigate(NavigationEvent::ShortlistOpened);
}

bool SearchPage::isShortlisted(const QString& registration) const {
  return shortlist_->contains(registration);
}

void SearchPage::ShowRowDetails(ResultRow* row) {
  if (!row || !row->hasTemplate() || row->data().isGroup()) return;
  ShowPlateDetails(row->data(), resultsWord_);
}

void SearchPage::MarkShortlistedRows() {
  const auto marked = [this](const PlateData& d) { return !d.isGroup() && shortlist_->contains(d.registration()); };
  for (ResultRow* row : ListBox1->rows()) {
    if (row->hasTemplate()) SetShortlistMark(row, marked(row->data()));
  }
  range_->MarkRows(marked);
  if (watchPlatesView_) watchPlatesView_->MarkRows(marked);
}

void SearchPage::SearchForWord(const QString& word) {
  Navigate(NavigationEvent::OtherTabActivated);
  // A word from the dictionary or the valuation comes from the service.
  form_->SetWord(word);
  searchBtnClick();
}

const QStringList& SearchPage::searchHistory() const {
  return form_->searchHistory();
}

// ---- taps on plate rows ---------------------------------------------------------

void SearchPage::ConnectRow(ResultRow* row) {
  connect(row, &ResultRow::pressed, this, &SearchPage::ResultItemMouseDown);
  connect(row, &ResultRow::released, this, &SearchPage::ResultItemMouseUp);
  if (!row->data().isGroup()) SetShortlistMark(row, shortlist_->contains(row->data().registration()));
  connect(row, &ResultRow::contextMenuRequested, this, [this](ResultRow* r, QPoint at) {
    QPointer<ResultRow> target(r);
    QMenu* menu = MakePlateRowMenu(
        this, r->data(),
        [this, target] {
          if (target) ActivateRow(target);
        },
        [this, target] {
          if (target) ShowRowDetails(target);
        });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
  });
}

void SearchPage::ResultItemMouseDown(ResultRow* sender, QPointF pos) {
  resultGesture_ = TapGesture{};
  resultGesture_.pressX = pos.x();
  resultGesture_.pressY = pos.y();
  FResultPressList = nullptr;
  FResultPressedItem = sender;
  if (!sender) return;
  if (auto* list = static_cast<PlateList*>(FindAncestorOfClass(sender, &PlateList::staticMetaObject))) {
    FResultPressList = list;
    resultGesture_.hasList = true;
    resultGesture_.pressViewportY = list->viewportY();
  }
}

void SearchPage::ResultItemMouseUp(ResultRow*, QPointF pos) {
  const double currentY = FResultPressList ? FResultPressList->viewportY() : 0;
  const bool moved = GestureMoved(resultGesture_, pos.x(), pos.y(), currentY);
  // The pressed row may have been destroyed meanwhile (the list was refilled);
  // the guarded pointer is then null and nothing is done.
  ResultRow* row = FResultPressedItem.data();
  FResultPressedItem = nullptr;
  resultGesture_.moved = false;
  if (moved || !row) return;
  if (row->data().isGroup()) {
    listClick(row);
  } else {
    range_->rangeItemClick(row);
  }
}

void SearchPage::ResultListViewportPositionChange(QPointF oldPos, QPointF newPos, bool contentSizeChanged) {
  if (ViewportChangeMarksMove(oldPos.y(), newPos.y(), contentSizeChanged)) resultGesture_.moved = true;
}

void SearchPage::ActivateRow(ResultRow* row) {
  if (!row || !row->hasTemplate()) return;  // the no-match row acts through its button
  if (row->data().isGroup()) {
    listClick(row);
  } else {
    range_->rangeItemClick(row);
  }
}

void SearchPage::listClick(QObject* sender) {
  ResultRow* row = RowOfSender(sender);
  if (!row) return;
  range_->Seed(row->data(), SearchCriteria.Budget, SearchCriteria.Accuracy);
  ClearDataMemo();
  Navigate(NavigationEvent::RangeOpened);
  range_->LoadRangePage();
}
