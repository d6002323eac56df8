#include "app/tform1.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>

#include "app/about_box.h"
#include "app/lazy_tab.h"
#include "dictionary/dictionary_page.h"
#include "search/criteria.h"
#include "search/search_form.h"
#include "search/search_page.h"
#include "search/watches.h"
#include "trading/trader_settings.h"
#include "trading/trading_page.h"
#include "ui/accessibility.h"
#include "ui/exchange_runner.h"
#include "ui/tab_bar.h"
#include "valuation/valuation_page.h"

namespace {
constexpr int kDesignWidth = 394;
constexpr int kDesignHeight = 566;
constexpr int kMinimumWidth = 333;
constexpr int kStartWithoutFrameMs = 500;
}  // namespace

TForm1::TForm1(TPlatform platform, QWidget* parent)
    : QWidget(parent), platform_(std::move(platform)), waitOverlay_(this) {
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  InstallAccessibility();
  setObjectName(QStringLiteral("Form1"));
  // Made-up data must never pass for the real thing.
  setWindowTitle(platform_.demoService ? QStringLiteral("Tarnwick — demo data") : QStringLiteral("Tarnwick"));
  resize(kDesignWidth, kDesignHeight);
  setAutoFillBackground(true);
  setMinimumWidth(kMinimumWidth);

  auto* tabs = new TabWidget(this);
  tabs->setObjectName(QStringLiteral("mainTabWindow"));
  mainTabWindow = tabs;
  tabBar_ = tabs->bar();

  searchPage_ = new SearchPage(*this);
  mainTabWindow->addTab(searchPage_, InitialSearchCaption());
  dictionaryTab_ = new LazyTab(QStringLiteral("DictionaryTab"), [this] {
    dictionaryPage_ = new DictionaryPage(*this);
    dictionaryPage_->ApplyLayout(mainTabWindow->width());
    return dictionaryPage_;
  });
  mainTabWindow->addTab(dictionaryTab_, QStringLiteral("\u25A4  Dictionary"));
  valuationTab_ = new LazyTab(QStringLiteral("ValuationTab"), [this] {
    valuationPage_ = new ValuationPage(*this);
    return valuationPage_;
  });
  mainTabWindow->addTab(valuationTab_, QStringLiteral("£  Valuation"));
  // The trader settings are read once, now; the page shows them when it is built.
  const TraderSettings stored = LoadTraderSettingsFile(TraderSettingsPath(platform_.documentsDir));
  tradingTab_ = new LazyTab(QStringLiteral("TradingTab"), [this, stored] {
    tradingPage_ = new TradingPage(*this, stored);
    return tradingPage_;
  });
  mainTabWindow->addTab(tradingTab_, QStringLiteral("\u21C4  Trading"));
  // A trader verified in an earlier run has plates to load after the start-up load.
  if (TradingPage::WantedAtStart(stored)) builtTradingPage();
  // The overlay lies above the tabs.
  waitOverlay_.raise();

  tabBar_->setTabHeight(44);
  mainTabWindow->setCurrentIndex(0);
  connect(mainTabWindow, &QTabWidget::currentChanged, this, [this](int) { MainNavigationClick(mainTabWindow); });
  connect(tabBar_, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index == static_cast<int>(MainTab::Search)) MainNavigationClick(searchPage_);
  });
  connect(searchPage_, &SearchPage::shortlistChanged, this, [this] {
    if (dictionaryPage_) dictionaryPage_->MarkShortlisted();
  });
  connect(searchPage_, &SearchPage::watchesChanged, this, &TForm1::ShowWatchCount);
  connect(searchPage_, &SearchPage::watchNews, this, &TForm1::WatchNews);
  connect(searchPage_, &SearchPage::captionChanged, this, [this](const QString& caption) {
    mainTabWindow->setTabText(static_cast<int>(MainTab::Search), caption);
    if (searchPage_->searchView() != SearchView::Details) detailsFromTab_ = -1;
  });

  InstallKeyboardShortcuts();
  ApplyAdaptiveLayout();
}

void TForm1::InstallKeyboardShortcuts() {
  // Nothing the keyboard does reaches the window while the wait overlay is up,
  // but Esc, which stops the wait when it can be stopped.
  auto shortcut = [this](const QKeySequence& keys, auto action) {
    auto* s = new QShortcut(keys, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, [this, keys, action] {
      if (!waitOverlay_.isShown()) {
        action();
      } else if (keys == QKeySequence(Qt::Key_Escape)) {
        waitOverlay_.cancel();
      }
    });
  };
  for (int i = 0; i < 4; ++i) {
    shortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)),
             [this, i] { switchToTab(static_cast<MainTab>(i)); });
  }
  // Back: range page to result list to form, as a click on the Search tab's caption.
  const auto back = [this] {
    if (mainTabWindow->currentWidget() == searchPage_ && searchPage_->searchView() != SearchView::Form) {
      MainNavigationClick(searchPage_);
    }
  };
  // Esc also stops what loads without the overlay: the trader's plates.
  shortcut(QKeySequence(Qt::Key_Escape), [this, back] {
    if (mainTabWindow->currentWidget() == tradingTab_ && tradingPage_ && tradingPage_->CancelLoading()) return;
    back();
  });
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), back);
  shortcut(QKeySequence(Qt::Key_F1), [this] { ShowAboutBox(); });
  // Ctrl+Q closes the window, also while it waits: what is in flight stops.
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  quit->setContext(Qt::WindowShortcut);
  connect(quit, &QShortcut::activated, this, &QWidget::close);
  // Ctrl+J opens the watched searches; Ctrl+S watches the search on show.
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_J), [this] {
    switchToTab(MainTab::Search);
    searchPage_->ShowWatching();
  });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
    if (mainTabWindow->currentWidget() == searchPage_) searchPage_->WatchThisSearch();
  });
  // Ctrl+B opens the shortlist, as a browser shows its bookmarks.
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_B), [this] {
    switchToTab(MainTab::Search);
    searchPage_->ShowShortlist();
  });
  // The tab strip's context menu leads to the About box too.
  tabBar_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tabBar_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TabStripMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("About Tarnwick"), this, [this] { ShowAboutBox(); });
    menu->popup(tabBar_->mapToGlobal(at));
  });
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The start-up load waits for the first frame (see paintEvent); should the
  // window never be painted, it starts anyway.
  if (!FStarted) QTimer::singleShot(kStartWithoutFrameMs, this, &TForm1::FormShow);
}

void TForm1::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The window is on screen: a moment later the probe and the blocking loads,
  // and with them the HTTP and TLS libraries, which the first frame does not
  // need. The moment lets the first frames reach the screen undisturbed.
  if (!FStarted && !startQueued_) {
    startQueued_ = true;
    QTimer::singleShot(platform_.startDelayMs, this, &TForm1::FormShow);
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  // What is in flight ends now, not at its time-out: the window closes at once,
  // and every file is already saved.
  exchanges_.shutdown(1000);
  QWidget::closeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mainTabWindow->setGeometry(rect());
  waitOverlay_.cover(rect());
  ApplyAdaptiveLayout();
}

void TForm1::FormShow() {
  if (FStarted) return;
  FStarted = true;
  FStartupLoading = true;
  searchPage_->AfterFirstFrame();
  // The probe, the age list and the category tree, one after the other, off the
  // UI thread: the window paints and answers meanwhile. Offline, one message
  // says so and both stay empty.
  searchPage_->LoadAgeData([this](bool online) {
    if (online) {
      LoadCategoryTreeAtStart();
    } else {
      StartupFinished();
    }
  });
}

void TForm1::LoadCategoryTreeAtStart() {
  // The tree reports its own failures.
  builtDictionaryPage()->LoadXMLToFMXTree([this] { StartupFinished(); });
}

void TForm1::StartupFinished() {
  FStartupLoading = false;
  // A search asked for meanwhile goes out now; the watched searches' first
  // round follows it.
  searchPage_->StartupFinished();
  // A trader verified in an earlier run: the plates come last.
  if (tradingPage_) tradingPage_->StartupFinished();
}

void TForm1::ShowWatchCount(int unseen) {
  // Made-up data must never pass for the real thing; news waiting says so too.
  QString title = platform_.demoService ? QStringLiteral("Tarnwick \u2014 demo data") : QStringLiteral("Tarnwick");
  if (unseen > 0) title += QStringLiteral(" \u00B7 %1 new").arg(unseen);
  setWindowTitle(title);
}

void TForm1::WatchNews(const SearchRequest& search, const QString& criteria, const RoundChange& change) {
  // Said on the desktop when the user is elsewhere; the window's title and the
  // form's button carry it in any case.
  if (isActiveWindow() || !platform_.notify) return;
  QPointer<TForm1> self(this);
  platform_.notify(NewsInWords(search.word, change), criteria, [self, search] {
    if (!self) return;
    self->showNormal();
    self->raise();
    self->activateWindow();
    self->switchToTab(MainTab::Search);
    self->searchPage_->ShowWatch(search);
  });
}

void TForm1::showMessage(const QString& text) {
  if (platform_.showMessage) platform_.showMessage(this, text);
}

void TForm1::MainNavigationClick(QObject* sender) {
  QWidget* active = mainTabWindow->currentWidget();
  // The tab strip reports a click on the Search tab on mouse press, before the
  // tab changes: the Trading tab is then still the current one although the user
  // is leaving it, which must not reload the plates.
  const bool leavingForSearch = sender == searchPage_ && active != searchPage_;
  if (tradingPage_) {
    tradingPage_->MainNavigation(sender == tradingTab_ || sender == tradingPage_,
                                 active == tradingTab_ && !leavingForSearch);
  }
  const int backTo = sender == searchPage_ && active == searchPage_ && searchPage_->searchView() == SearchView::Details
                         ? detailsFromTab_
                         : -1;
  searchPage_->Navigate(active == searchPage_ ? NavigationEvent::SearchTabClicked : NavigationEvent::OtherTabActivated);
  // Details opened from another tab's list go back to that list. Queued: a click
  // on the tab strip picks the Search tab after this, when the press is handled.
  if (backTo >= 0) QTimer::singleShot(0, this, [this, backTo] { mainTabWindow->setCurrentIndex(backTo); });
}

void TForm1::searchForWord(const QString& word) {
  switchToTab(MainTab::Search);
  searchPage_->SearchForWord(word);
}

void TForm1::ShowAboutBox() {
  // Asked again while it is open, the same box comes to the front.
  if (aboutBox_) {
    aboutBox_->raise();
    aboutBox_->activateWindow();
    return;
  }
  aboutBox_ = MakeAboutBox(this, platform_);
  aboutBox_->open();
}

void TForm1::showPlateDetails(const PlateData& plate, const QString& word) {
  const int from = mainTabWindow->currentIndex();
  switchToTab(MainTab::Search);
  searchPage_->ShowPlateDetails(plate, word);
  if (from != static_cast<int>(MainTab::Search) && searchPage_->searchView() == SearchView::Details) {
    detailsFromTab_ = from;
  }
}

bool TForm1::isShortlisted(const QString& registration) const {
  return searchPage_->isShortlisted(registration);
}

void TForm1::switchToTab(MainTab tab) {
  mainTabWindow->setCurrentIndex(static_cast<int>(tab));
}

void TForm1::ApplyAdaptiveLayout() {
  tabBar_->setTabHeight(50);
  searchPage_->ApplyLayout();
  if (dictionaryPage_) dictionaryPage_->ApplyLayout(mainTabWindow->width());
  if (valuationPage_) valuationPage_->ApplyLayout();
  if (tradingPage_) tradingPage_->ApplyLayout();
}

DictionaryPage* TForm1::builtDictionaryPage() {
  dictionaryTab_->page();
  return dictionaryPage_;
}

TradingPage* TForm1::builtTradingPage() {
  tradingTab_->page();
  return tradingPage_;
}
