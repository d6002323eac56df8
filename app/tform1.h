#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/exchange_runner.h"
#include "ui/page_host.h"
#include "ui/platform.h"
#include "ui/wait_overlay.h"

class DictionaryPage;
struct RoundChange;
struct SearchRequest;
class LazyTab;
class QMessageBox;
class QTabWidget;
class SearchPage;
class TabBar;
class TradingPage;
class ValuationPage;

// The main window: the four tabs, each a page of its own, the wait overlay over
// all of them, the one-time start-up load, and the wiring between the pages.
class TForm1 : public QWidget, public PageHost {
  Q_OBJECT
 public:
  explicit TForm1(TPlatform platform, QWidget* parent = nullptr);
  ~TForm1() override;

  // The start-up load, once: probe, age list, category tree, then a verified
  // trader's plates. Runs a moment after the first frame.
  void FormShow();
  // The layout pass of every page that is built.
  void ApplyAdaptiveLayout() override;

  // What the pages may ask of the window.
  const TPlatform& platform() const override { return platform_; }
  void showMessage(const QString& text) override;
  WaitOverlay& waitOverlay() override { return waitOverlay_; }
  ExchangeRunner& exchanges() override { return exchanges_; }
  bool startupLoading() const override { return FStartupLoading; }
  void searchForWord(const QString& word) override;
  void showPlateDetails(const PlateData& plate, const QString& word) override;
  bool isShortlisted(const QString& registration) const override;

  bool started() const { return FStarted; }
  // The pages, for a look at their state; the Dictionary, Valuation and
  // Trading pages exist once their tab has been shown (or the start-up load
  // needed them), null before.
  const SearchPage& searchPage() const { return *searchPage_; }
  const DictionaryPage* dictionaryPage() const { return dictionaryPage_; }
  const ValuationPage* valuationPage() const { return valuationPage_; }
  const TradingPage* tradingPage() const { return tradingPage_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void MainNavigationClick(QObject* sender);
  void switchToTab(MainTab tab);
  void ShowAboutBox();
  // The pages built when first needed; asking for one builds it.
  DictionaryPage* builtDictionaryPage();
  TradingPage* builtTradingPage();
  void InstallKeyboardShortcuts();
  void LoadCategoryTreeAtStart();
  void StartupFinished();
  void ShowWatchCount(int unseen);
  void WatchNews(const SearchRequest& search, const QString& criteria, const RoundChange& change);

  TPlatform platform_;
  QTabWidget* mainTabWindow = nullptr;
  TabBar* tabBar_ = nullptr;
  SearchPage* searchPage_ = nullptr;
  LazyTab* dictionaryTab_ = nullptr;
  LazyTab* valuationTab_ = nullptr;
  LazyTab* tradingTab_ = nullptr;
  DictionaryPage* dictionaryPage_ = nullptr;
  ValuationPage* valuationPage_ = nullptr;
  TradingPage* tradingPage_ = nullptr;
  WaitOverlay waitOverlay_;
  // After the overlay: it goes first, cancelling what is in flight while the
  // overlay and the pages are still there.
  ExchangeRunner exchanges_{*this};
  bool FStarted = false;
  bool startQueued_ = false;
  bool FStartupLoading = false;
  // The tab a plate's details on show were opened from, when not the Search tab
  // (-1 otherwise): back from them returns there.
  int detailsFromTab_ = -1;
  // The About box while it is open.
  QPointer<QMessageBox> aboutBox_;
};
