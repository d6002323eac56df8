#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "app/navigation.h"
#include "app/platform.h"
#include "search/criteria.h"

class PlateList;
class ResultRow;
class RoundedCard;
class Spinner;
class OverlayPanel;
class TabBar;
class QLineEdit;
struct SearchRequest;
struct RangeRequest;

// The main window. It owns every control and all window state; handlers are thin
// glue between controls, the logic routines and background requests.
class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(TPlatform platform, QWidget* parent = nullptr);
  ~TForm1() override;

  const TPlatform& platform() const { return FPlatform; }

  // The search settings of the whole window.
  TSearchCriteria SearchCriteria;

  // ---- start-up and navigation
  void FormShow();
  void MainNavigationClick(QObject* sender);
  void SetSearchFormVisible(bool visible);
  bool EnsureOnline();
  void ShowMessage(const QString& text);
  void ApplyAdaptiveLayout();
  SearchView searchView() const { return FNavigation.view; }

  // ---- wait overlay
  void ShowWaitOverlay(const QString& caption);
  void HideWaitOverlay(bool resetCaption);
  void PlaceOverlayForSearch();
  void PlaceOverlayCentred();

  // ---- search criteria
  void LoadAgeData();
  void ageListItemClick(QListWidgetItem* item);
  void b1000Click();
  void b3000Click();
  void b5000Click();
  void bnobudgetClick();
  void exactClick();
  void mediumClick();
  void gowildClick();
  void ShowCriteriaSelection();
  void searchwordChange(const QString& text);
  void searchwordClick();

  // ---- search request, progress and results
  void searchBtnClick();
  void SearchStatusTick();
  void ShowSearchResults(const QByteArray& bytes, const SearchRequest& sent);
  void ShowSearchFailure(const QString& message);
  void AddNoMatchRow();
  void WidenSearchClick();
  void TryAnotherWordClick();

  // ---- taps on plate rows
  void ResultItemMouseDown(ResultRow* sender, QPointF pos);
  void ResultItemMouseUp(ResultRow* sender, QPointF pos);
  void ResultListViewportPositionChange(QPointF oldPos, QPointF newPos, bool contentSizeChanged);
  void rangeListViewportPositionChange(QPointF oldPos, QPointF newPos, bool contentSizeChanged);
  void listClick(QObject* sender);

  // ---- range pages and links
  void LoadRangePage();
  void ShowRangePage(const QByteArray& bytes, const RangeRequest& sent);
  void ShowRangeFailure(const QString& message);
  void rangeItemClick(QObject* sender);
  bool OpenLink(const QString& link);

  // ---- search history
  void LoadSearchHistory();
  void SaveSearchHistory();
  void AddSearchHistory(const QString& word, qint32 budget, qint32 accuracy, qint16 maxAge);
  void ShowSearchHistoryPopup();
  void SearchHistoryItemClick(QObject* sender);
  void SearchHistoryDeleteClick(QObject* sender);
  const QStringList& searchHistory() const { return FSearchHistory; }

  // Controls the tests and other features reach by name too.
  QTabWidget* mainTabWindow = nullptr;
  QStackedWidget* searchResults = nullptr;
  QLineEdit* searchword = nullptr;
  QListWidget* ageList = nullptr;
  PlateList* ListBox1 = nullptr;
  PlateList* rangeList = nullptr;
  QPlainTextEdit* DataMemo = nullptr;
  QLabel* SearchResultsDisclaimer = nullptr;
  QLabel* RangeResultsDisclaimer = nullptr;
  OverlayPanel* waitBox = nullptr;
  Spinner* waitWheel = nullptr;
  QLabel* Label3 = nullptr;
  QTimer* FSearchStatusTimer = nullptr;
  RoundedCard* FSearchHistoryPopup = nullptr;
  QListWidget* FSearchHistoryList = nullptr;

  // Window state (read by tests through these accessors only where no control shows it).
  bool started() const { return FStarted; }
  bool startupLoading() const { return FStartupLoading; }
  int searchStatusStage() const { return FSearchStatusStage; }
  int rangePage() const { return FRangePage; }
  bool rangeLoading() const { return FRangeLoading; }
  bool rangeHasMore() const { return FRangeHasMore; }
  QString rangeMark() const { return FRangeMark; }
  QString rangeChars() const { return FRangeChars; }
  QString rangeEMode() const { return FRangeEMode; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void BuildSearchTab(QWidget* tab);
  void BuildSearchForm(QWidget* panel);
  void BuildResultPages();
  void BuildOtherTabs();
  void BuildWaitOverlay();
  void BuildSearchHistoryPopup();
  void ApplyNavigation(const NavigationState& state);
  void ConnectRow(ResultRow* row);
  void PlaceWaitChildren();
  void ApplySearchPageLayout();
  QStringList AgeRowTexts() const;
  QPixmap SourcePixmap(int icon) const;

  TPlatform FPlatform;
  NavigationState FNavigation;
  TabBar* FTabBar = nullptr;
  QWidget* FSearchTab = nullptr;
  QWidget* FTradingTab = nullptr;
  QWidget* SearchPanel = nullptr;
  QList<RoundedCard*> FBudgetCards;
  QList<RoundedCard*> FAccuracyCards;

  bool FStarted = false;
  bool FStartupLoading = false;

  int FSearchStatusStage = 0;
  QDateTime FSearchStatusStarted;

  QStringList FSearchHistory;

  // Gesture on a plate row; the row may be destroyed before the release.
  QPointer<ResultRow> FResultPressedItem;
  bool FResultPressedGrouped = false;
  double FResultPressX = 0;
  double FResultPressY = 0;
  QPointer<PlateList> FResultPressList;
  double FResultPressViewportY = 0;
  bool FResultGestureMoved = false;

  QString FRangeMark;
  QString FRangeChars;
  QString FRangeEMode;
  int FRangePage = 0;
  bool FRangeLoading = false;
  bool FRangeHasMore = false;

  bool FTraderVerified = false;
  QString FTraderToken;

  QPixmap Image1;  // DVLA
  QPixmap Image2;  // eBay
  QPixmap Image3;  // trader
};
