#include "app/tform1.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/layout_rules.h"
#include "app/widgets.h"
#include "search/plate_list.h"
#include "search/result_row.h"
#include "search/search_results.h"
#include "service/connectivity.h"
#include "service/http_client.h"

namespace {
constexpr int kDesignWidth = 394;
constexpr int kDesignHeight = 566;
constexpr int kMinimumWidth = 333;

QPixmap loadIcon(const QString& path, QSize logical) {
  QPixmap pm(path);
  if (!pm.isNull() && pm.width() > 0) pm.setDevicePixelRatio(static_cast<double>(pm.width()) / logical.width());
  return pm;
}
}  // namespace

TForm1::TForm1(TPlatform platform, QWidget* parent) : QWidget(parent), FPlatform(std::move(platform)) {
  FormCreate();
}

TForm1::~TForm1() {
  if (FSearchStatusTimer) FSearchStatusTimer->stop();
  FSearchHistory.clear();
}

void TForm1::FormCreate() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Tarnwick"));
  resize(kDesignWidth, kDesignHeight);
  setAutoFillBackground(true);

  Image1 = loadIcon(QStringLiteral(":/icons/icondvla.png"), QSize(32, 16));
  Image2 = loadIcon(QStringLiteral(":/icons/iconebay.png"), QSize(39, 16));
  Image3 = loadIcon(QStringLiteral(":/icons/icontrader.png"), QSize(32, 17));

  auto* tabs = new TabWidget(this);
  tabs->setObjectName(QStringLiteral("mainTabWindow"));
  mainTabWindow = tabs;
  FTabBar = tabs->bar();
  FSearchTab = new QWidget;
  FSearchTab->setObjectName(QStringLiteral("Search"));
  mainTabWindow->addTab(FSearchTab, InitialSearchCaption());
  BuildSearchTab(FSearchTab);
  BuildOtherTabs();
  BuildResultPages();
  BuildWaitOverlay();

  // 1-2. History and its pop-up.
  LoadSearchHistory();
  BuildSearchHistoryPopup();

  // 3. The search status timer.
  FSearchStatusTimer = new QTimer(this);
  FSearchStatusTimer->setInterval(500);
  connect(FSearchStatusTimer, &QTimer::timeout, this, &TForm1::SearchStatusTick);

  // 4.
  setMinimumWidth(kMinimumWidth);

  // 6.
  FStartupLoading = false;

  // 7. Main tabs.
  FTabBar->setTabHeight(44);
  mainTabWindow->setTabPosition(QTabWidget::North);
  mainTabWindow->setCurrentIndex(0);
  connect(mainTabWindow, &QTabWidget::currentChanged, this, [this](int) { MainNavigationClick(mainTabWindow); });

  // 8. The results pager lives in the Search tab, filling it, behind the form.
  searchResults->setParent(FSearchTab);
  searchResults->setGeometry(FSearchTab->rect());
  searchResults->hide();
  searchResults->lower();

  // 9-10.
  SetSearchFormVisible(true);
  connect(FTabBar, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index == 0) MainNavigationClick(FSearchTab);
  });

  // 11.
  ShowCriteriaSelection();
  connect(rangeList, &PlateList::viewportPositionChanged, this, &TForm1::rangeListViewportPositionChange);
  connect(ListBox1, &PlateList::viewportPositionChanged, this, &TForm1::ResultListViewportPositionChange);

  // 12.
  ApplyAdaptiveLayout();
}

void TForm1::BuildOtherTabs() {
  // The dictionary, valuation and trading pages keep their named containers so
  // the layout pass can find them; their content arrives with those features.
  auto* dictionary = new QWidget;
  dictionary->setObjectName(QStringLiteral("Dictionary"));
  mainTabWindow->addTab(dictionary, QStringLiteral("\u25A4  Dictionary"));
  auto* valuation = new QWidget;
  valuation->setObjectName(QStringLiteral("Valuation"));
  mainTabWindow->addTab(valuation, QStringLiteral("£  Valuation"));
  FTradingTab = new QWidget;
  FTradingTab->setObjectName(QStringLiteral("Trading"));
  mainTabWindow->addTab(FTradingTab, QStringLiteral("\u21C4  Trading"));
}

void TForm1::BuildWaitOverlay() {
  waitBox = new OverlayPanel(this);
  waitBox->setObjectName(QStringLiteral("waitBox"));
  waitBox->hide();
  waitWheel = new Spinner(waitBox);
  waitWheel->setObjectName(QStringLiteral("waitWheel"));
  waitWheel->setGeometry(181, 205, 32, 32);
  waitWheel->hide();
  Label3 = new QLabel(QStringLiteral("Loading..."), waitBox);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(137, 243, 120, 22);
  Label3->setAlignment(Qt::AlignCenter);
  QPalette pal = Label3->palette();
  pal.setColor(QPalette::WindowText, Argb(0xFFF1F3F5));
  Label3->setPalette(pal);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!FStarted) QMetaObject::invokeMethod(this, &TForm1::FormShow, Qt::QueuedConnection);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mainTabWindow->setGeometry(rect());
  if (waitBox) waitBox->setGeometry(rect());
  ApplyAdaptiveLayout();
}

void TForm1::FormShow() {
  if (FStarted) return;
  FStarted = true;
  FStartupLoading = true;
  QCoreApplication::processEvents();
  if (EnsureOnline()) {
    try {
      LoadAgeData();
    } catch (const ServiceError& e) {
      ShowMessage(QStringLiteral("Age list failed:\r\n") + e.message());
    } catch (const std::exception& e) {
      ShowMessage(QStringLiteral("Age list failed:\r\n") + QString::fromUtf8(e.what()));
    }
  }
  FStartupLoading = false;
}

bool TForm1::EnsureOnline() {
  if (IsServiceReachable(FPlatform.baseUrl, FPlatform.scaled(endpoints::kProbeTimeouts))) return true;
  ShowMessage(NoConnectionMessage());
  return false;
}

void TForm1::ShowMessage(const QString& text) {
  if (FPlatform.showMessage) FPlatform.showMessage(this, text);
}

void TForm1::MainNavigationClick(QObject* sender) {
  Q_UNUSED(sender);
  const bool searchActive = mainTabWindow->currentWidget() == FSearchTab;
  ApplyNavigation(Navigate(FNavigation, searchActive ? NavigationEvent::SearchTabClicked
                                                     : NavigationEvent::OtherTabActivated));
}

void TForm1::ApplyNavigation(const NavigationState& state) {
  FNavigation = state;
  switch (state.view) {
    case SearchView::Form:
      searchResults->hide();
      if (mainTabWindow->currentWidget() == FSearchTab) searchResults->lower();
      SetSearchFormVisible(true);
      break;
    case SearchView::Results:
    case SearchView::Range:
      SetSearchFormVisible(false);
      searchResults->setCurrentIndex(state.view == SearchView::Results ? 0 : 2);
      searchResults->show();
      searchResults->raise();
      break;
  }
  mainTabWindow->setTabText(0, state.caption);
}

void TForm1::SetSearchFormVisible(bool visible) {
  for (const char* name : {"Label2", "bgtlbl", "Label4", "Label5", "searchword", "ageList"}) {
    if (auto* w = findChild<QWidget*>(QLatin1String(name))) w->setVisible(visible);
  }
}

// ---- wait overlay -------------------------------------------------------------

void TForm1::ShowWaitOverlay(const QString& caption) {
  waitBox->setGeometry(rect());
  waitBox->show();
  waitBox->raise();
  waitBox->setFocus(Qt::OtherFocusReason);
  waitWheel->show();
  waitWheel->setSpinning(true);
  Label3->setText(caption);
}

void TForm1::HideWaitOverlay(bool resetCaption) {
  waitWheel->setSpinning(false);
  waitWheel->hide();
  waitBox->hide();
  if (resetCaption) Label3->setText(QStringLiteral("Loading..."));
}

void TForm1::PlaceOverlayForSearch() {
  const int w = waitBox->width();
  const int h = waitBox->height();
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignCenter);
  const int sx = (w - waitWheel->width()) / 2;
  const int sy = (h - waitWheel->height()) / 2 - 28;
  waitWheel->move(sx, sy);
  Label3->setGeometry(16, sy + waitWheel->height() + 6, w - 32, 52);
}

void TForm1::PlaceOverlayCentred() {
  const int w = waitBox->width();
  const int h = waitBox->height();
  const int sx = (w - waitWheel->width()) / 2;
  const int sy = (h - waitWheel->height()) / 2 - 18;
  waitWheel->move(sx, sy);
  Label3->setGeometry((w - 120) / 2, sy + waitWheel->height() + 6, 120, 22);
}

// ---- layout -------------------------------------------------------------------

void TForm1::ApplyAdaptiveLayout() {
  if (FTabBar) FTabBar->setTabHeight(50);
  if (!findChild<QWidget*>(QStringLiteral("SearchPanel"))) return;
  ApplySearchPageLayout();
}

void TForm1::ApplySearchPageLayout() {
  QWidget* panel = SearchPanel;
  const SearchPageLayout l = ComputeSearchPageLayout(panel->width(), panel->height());
  auto find = [this](const char* name) { return findChild<QWidget*>(QLatin1String(name)); };
  auto setX = [](QWidget* w, double x, double width) {
    if (w) w->setGeometry(static_cast<int>(std::lround(x)), w->y(), static_cast<int>(std::lround(width)), w->height());
  };
  for (const char* name : {"Label2", "searchword", "bgtlbl", "Label4", "AgeCard", "Label5", "SearchButtonCard"}) {
    setX(find(name), l.fullX, l.fullWidth);
  }
  const char* budget[] = {"Budget1000Card", "Budget3000Card", "Budget5000Card", "BudgetUnlimitedCard"};
  for (int i = 0; i < 4; ++i) setX(find(budget[i]), l.budgetX[i], l.budgetWidth);
  const char* accuracy[] = {"AccuracyExactCard", "AccuracyMediumCard", "AccuracyWildCard"};
  for (int i = 0; i < 3; ++i) setX(find(accuracy[i]), l.accuracyX[i], l.accuracyWidth);
  if (FSearchHistoryPopup && searchword) {
    FSearchHistoryPopup->setGeometry(searchword->x(), searchword->y() + searchword->height() + 2,
                                     searchword->width(), FSearchHistoryPopup->height());
  }
  const std::pair<const char*, double> fonts[] = {
      {"Label2", 14}, {"bgtlbl", 14},  {"Label4", 14},    {"Label5", 14},   {"searchword", 22},
      {"B1Text", 15}, {"B3Text", 15},  {"B5Text", 15},    {"BUnlimitedText", 14},
      {"ExactText", 15}, {"MediumText", 15}, {"WildText", 15}, {"SearchButtonText", 20}};
  for (const auto& [name, size] : fonts) {
    if (QWidget* w = find(name)) SetFontSize(w, StoreF(size * l.scale));
  }
  if (QWidget* age = find("AgeCard")) {
    age->setGeometry(age->x(), static_cast<int>(kSearchAgeCardTop), age->width(), static_cast<int>(l.ageCardHeight));
    const int b = age->y() + age->height();
    if (QWidget* w = find("Label5")) w->move(w->x(), b + 8);
    for (const char* name : accuracy) {
      if (QWidget* w = find(name)) w->move(w->x(), b + 30);
    }
    if (QWidget* w = find("SearchButtonCard")) w->move(w->x(), b + 80);
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FSearchTab && event->type() == QEvent::Resize) {
    const QRect r = FSearchTab->rect();
    SearchPanel->setGeometry(6, 8, r.width() - 12, r.height() - 14);
    searchResults->setGeometry(r);
    // Pages of a hidden pager get no resize events; size them now so their lists
    // know their width when rows are built.
    for (int i = 0; i < searchResults->count(); ++i) {
      QWidget* page = searchResults->widget(i);
      page->setGeometry(searchResults->rect());
      if (auto* listPage = qobject_cast<ListPage*>(page)) listPage->relayout();
    }
  } else if (watched == SearchPanel && event->type() == QEvent::Resize) {
    ApplyAdaptiveLayout();
  } else if (watched == searchword && event->type() == QEvent::MouseButtonRelease) {
    searchwordClick();
  }
  return QWidget::eventFilter(watched, event);
}

QPixmap TForm1::SourcePixmap(int icon) const {
  switch (static_cast<SourceIcon>(icon)) {
    case SourceIcon::Dvla:
      return Image1;
    case SourceIcon::Ebay:
      return Image2;
    case SourceIcon::Trader:
      return Image3;
    case SourceIcon::None:
      break;
  }
  return {};
}
