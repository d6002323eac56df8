#pragma once

#include <QDateTime>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "search/criteria.h"
#include "search/navigation.h"
#include "search/search_request.h"
#include "search/tap_rule.h"
#include "service/failure.h"
#include "service/plate_data.h"

class PageHost;
class PlateDetailsView;
class PlateList;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;
class RangeView;
class ResultRow;
class SearchForm;
class ShortlistStore;
class ShortlistView;
class RoundedCard;
class WatchKeeper;
class WatchingView;
class WatchPlatesView;
struct RoundChange;
struct PlateData;

// The Search tab: the criteria form with its history pop-up, and the results
// pager in front of it (result list, debug text, range page). It owns the
// search settings, the search request and its progress, the result list, the
// tap rule of both plate lists and the tab's own navigation.
class SearchPage : public QWidget {
  Q_OBJECT
 public:
  explicit SearchPage(PageHost& host);
  ~SearchPage() override;

  // The search settings, read by every request that searches or pages.
  const TSearchCriteria& searchCriteria() const { return SearchCriteria; }
  // The saved searches, newest first.
  const QStringList& searchHistory() const;
  // The range page's paging state.
  const RangeView& range() const { return *range_; }

  // The start-up load's age list (the run's first exchange, after the probe);
  // `done` runs when it is over, with whether the service could be reached.
  void LoadAgeData(std::function<void(bool online)> done);
  // The start-up load is over: a search asked for meanwhile goes out.
  void StartupFinished();
  // A search waits for the start-up load to end.
  bool searchWaiting() const { return pendingSearch_.has_value(); }

  // Moves the tab to the view an event leads to and shows its caption.
  void Navigate(NavigationEvent event);
  SearchView searchView() const { return navigation_.view; }
  QString caption() const { return navigation_.caption; }
  // The form, with `word` in the word field, then a search with the settings as they are.
  void SearchForWord(const QString& word);

  // The details of a single plate, found for `word`, in front of whatever the
  // tab shows; Back returns to it.
  void ShowPlateDetails(const PlateData& plate, const QString& word);
  // The kept plates, opened from the form.
  void ShowShortlist();
  bool isShortlisted(const QString& registration) const;

  // The watched searches, opened from the form (or Ctrl+J anywhere).
  void ShowWatching();
  // One watched search's plates, from the watched searches or a notification.
  void ShowWatch(const SearchRequest& search);
  // Watches the search whose results are shown (its button, or Ctrl+S there).
  void WatchThisSearch();
  // The window's first frame is out: the watched searches are read now, and the
  // form's button says what they found.
  void AfterFirstFrame();

  // The reply step of a search: parses, filters and shows the rows. Public for
  // the benchmark that measures building a page of rows.
  void ShowSearchResults(const QByteArray& bytes, const SearchRequest& sent);

  void ApplyLayout();

 Q_SIGNALS:
  void captionChanged(const QString& caption);
  // How many plates of the watched searches are new or cheaper, unseen.
  void watchesChanged(int unseen);
  // A round found new or cheaper plates for a watched search.
  void watchNews(const SearchRequest& search, const QString& criteria, const RoundChange& change);
  // A plate was added to or removed from the shortlist.
  void shortlistChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildResultPages();
  QPlainTextEdit* dataMemo();
  // Empties the debug text area; one not made yet is empty already.
  void ClearDataMemo();
  void searchBtnClick();
  // Sends a search whose word has been checked and recorded.
  void SendSearch(const SearchRequest& request);
  void SearchStatusTick();
  void ShowSearchFailure(const ServiceFailure& failure);
  void WidenSearchClick();
  void TryAnotherWordClick();
  void ResultItemMouseDown(ResultRow* sender, QPointF pos);
  void ResultItemMouseUp(ResultRow* sender, QPointF pos);
  void ResultListViewportPositionChange(QPointF oldPos, QPointF newPos, bool contentSizeChanged);
  void listClick(QObject* sender);
  // The keyboard's tap on a highlighted row.
  void ActivateRow(ResultRow* row);
  void AddNoMatchRow();
  void ReturnToFormAfterFailure();
  void ConnectRow(ResultRow* row);
  void ShowRowDetails(ResultRow* row);
  void AddPagerPage(QWidget* page);
  PlateDetailsView* detailsView();
  ShortlistView* shortlistView();
  WatchingView* watchingView();
  WatchPlatesView* watchPlatesView();
  void ShowWatchState();
  void MarkShortlistedRows();
  void ApplyNavigation(const NavigationState& state);

  PageHost& host_;
  TSearchCriteria SearchCriteria;
  SearchForm* form_;
  RangeView* range_;
  NavigationState navigation_;
  QStackedWidget* searchResults;
  PlateList* ListBox1;
  QLabel* SearchResultsDisclaimer;
  // The page that holds the debug text area, and the area itself, made when
  // first asked for: nothing is written to it in normal use, so it costs the
  // start nothing.
  QWidget* xmlDebugPage_ = nullptr;
  QPlainTextEdit* DataMemo = nullptr;
  QTimer* FSearchStatusTimer;
  ShortlistStore* shortlist_;
  PlateDetailsView* details_ = nullptr;
  ShortlistView* shortlistView_ = nullptr;
  // The word the rows on show were found for.
  QString resultsWord_;
  // The search whose results are on show, and its rows: what "Watch" keeps.
  SearchRequest resultsRequest_;
  std::vector<PlateData> resultsRows_;
  WatchKeeper* watches_;
  WatchingView* watchingView_ = nullptr;
  WatchPlatesView* watchPlatesView_ = nullptr;
  RoundedCard* WatchSearchCard;

  int FSearchStatusStage = 0;
  QDateTime FSearchStatusStarted;
  // A search asked for while the start-up load runs, and its share of the overlay.
  std::optional<SearchRequest> pendingSearch_;
  int pendingShare_ = 0;

  // One gesture at a time over both plate lists; the pressed row and its list
  // may be destroyed before the release.
  TapGesture resultGesture_;
  QPointer<ResultRow> FResultPressedItem;
  QPointer<PlateList> FResultPressList;
};
