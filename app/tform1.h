#pragma once

#include <QWidget>
#include <memory>

#include "ui/page_host.h"
#include "ui/platform.h"
#include "ui/wait_overlay.h"

class DictionaryPage;
class LazyTab;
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

  void FormShow();
  void MainNavigationClick(QObject* sender);
  void ApplyAdaptiveLayout();

  // What the pages may ask of the window.
  const TPlatform& platform() const override { return platform_; }
  void showMessage(const QString& text) override;
  WaitOverlay& waitOverlay() override { return waitOverlay_; }
  bool startupLoading() const override { return FStartupLoading; }
  void searchForWord(const QString& word) override;
  void switchToTab(MainTab tab) override;
  void requestLayout() override { ApplyAdaptiveLayout(); }

  bool started() const { return FStarted; }
  QTabWidget* mainTabWindow = nullptr;
  SearchPage* searchPage() const { return searchPage_; }
  // The other pages are built when first needed; asking for one builds it.
  DictionaryPage* dictionaryPage();
  ValuationPage* valuationPage();
  TradingPage* tradingPage();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void InstallKeyboardShortcuts();
  void LoadCategoryTreeAtStart();
  void StartupFinished();

  TPlatform platform_;
  TabBar* tabBar_ = nullptr;
  SearchPage* searchPage_ = nullptr;
  LazyTab* dictionaryTab_ = nullptr;
  LazyTab* valuationTab_ = nullptr;
  LazyTab* tradingTab_ = nullptr;
  DictionaryPage* dictionaryPage_ = nullptr;
  ValuationPage* valuationPage_ = nullptr;
  TradingPage* tradingPage_ = nullptr;
  WaitOverlay waitOverlay_;
  bool FStarted = false;
  bool startQueued_ = false;
  bool FStartupLoading = false;
};
