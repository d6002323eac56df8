// Renders the main views of the window to PNG files, against the demo service,
// so that the look can be checked without a display:
//   tarnwick_screens OUTDIR

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGestureEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "app/tform1.h"
#include "demo_service/demo_server.h"
#include "ranges/range_view.h"
#include "search/watches.h"
#include "service/plate_data.h"
#include "tests/support/controls.h"
#include "tests/support/fake_service.h"
#include "tests/support/form_access.h"
#include "tests/support/test_platform.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/rounded_card.h"
#include "ui/theme.h"

namespace {

void save(QWidget* w, const QString& dir, const char* name) {
  QCoreApplication::processEvents();
  w->grab().save(QDir(dir).filePath(QLatin1String(name)));
}

// The one control of `root` named `name`; the program stops when it is missing.
template <typename T = QWidget>
T* find(const QWidget& root, const char* name) {
  T* found = root.findChild<T*>(QLatin1String(name));
  if (!found) qFatal("no control named %s", name);
  return found;
}

void click(QWidget* w, QPoint at = {}) {
  QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

void typeInto(QWidget* field, const QString& text) {
  click(field);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, text);
}

void chooseTab(QWidget& form, MainTab tab) {
  QTabBar* bar = find<QTabWidget>(form, "mainTabWindow")->findChild<QTabBar*>();
  click(bar, bar->tabRect(static_cast<int>(tab)).center());
}

// A release over an item of the category tree, as the mouse makes it.
void release(QTreeWidget* tree, QTreeWidgetItem* item) {
  tree->scrollToItem(item);
  click(tree->viewport(), tree->visualItemRect(item).center());
}

bool overlayHidden(TForm1& form) {
  return WaitFor([&] { return !form.waitOverlay().isShown(); });
}

// The Trading tab's views, rendered at the end (below).
// A window against a demo service of its own, shown, with its start-up load done.
struct DemoWindow {
  static demo::ServiceOptions Options(const QString& dir) {
    demo::ServiceOptions options;
    options.dataDir = dir;
    options.quiet = true;
    return options;
  }

  QTemporaryDir data;
  demo::DemoService service{Options(data.path())};
  TestPlatform platform;
  std::unique_ptr<TForm1> form;

  DemoWindow() {
    service.start();
    form = std::make_unique<TForm1>(platform.make(service.baseUrl()));
    form->show();
    WaitFor([&] { return form->started() && !form->startupLoading(); });
  }
};

void saveTradingViews(const QString& out);
void saveDetailsViews(const QString& out);
void saveLetteringViews(const QString& out);
void saveWatchingViews(const QString& out);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ApplyDarkTheme(app);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);

  DemoWindow demo;
  TForm1& form = *demo.form;
  save(&form, out, "search-form.png");

  QLineEdit* word = find<QLineEdit>(form, "searchword");
  click(word);
  QTest::keyClicks(word, QStringLiteral("ROSE"));
  find<QWidget>(form, "SearchHistoryPopup")->hide();
  click(find(form, "SearchButtonCard"));
  save(&form, out, "search-waiting.png");
  overlayHidden(form);
  save(&form, out, "results.png");

  chooseTab(form, MainTab::Search);
  click(find(form, "AccuracyWildCard"));
  click(find(form, "BudgetUnlimitedCard"));
  click(find(form, "SearchButtonCard"));
  overlayHidden(form);
  save(&form, out, "results-wild.png");
  for (ResultRow* row : find<PlateList>(form, "ListBox1")->rows()) {
    if (row->tagNumber() > 1) {
      click(row, QPoint(60, 20));
      break;
    }
  }
  WaitFor([&] { return !Search(form).range().rangeLoading() && !form.waitOverlay().isShown(); });
  save(&form, out, "range.png");

  // Three more searches at £3000, Medium and the fourth vehicle age, then the
  // saved searches dropped down under the word field. The age list and the
  // cards are put back as they stood.
  chooseTab(form, MainTab::Search);
  chooseTab(form, MainTab::Search);
  click(find(form, "Budget3000Card"));
  click(find(form, "AccuracyMediumCard"));
  auto* ages = find<QListWidget>(form, "ageList");
  const int shownRow = ages->currentRow();
  const int shownScroll = ages->verticalScrollBar()->value();
  ages->setCurrentRow(3);
  for (const char* w : {"KIM", "DAVE", "SMITH"}) {
    click(word);
    QTest::keyClicks(word, QLatin1String(w));
    QTest::keyClick(word, Qt::Key_Return);
    overlayHidden(form);
    chooseTab(form, MainTab::Search);
  }
  ages->setCurrentRow(shownRow);
  ages->verticalScrollBar()->setValue(shownScroll);
  click(find(form, "AccuracyWildCard"));
  click(find(form, "BudgetUnlimitedCard"));
  click(word);
  save(&form, out, "history.png");
  find<QWidget>(form, "SearchHistoryPopup")->hide();

  form.resize(900, 700);
  save(&form, out, "search-form-wide.png");
  form.resize(394, 566);

  // Dictionary: a category opened, a word list, then interesting plates.
  chooseTab(form, MainTab::Dictionary);
  auto* tree = find<QTreeWidget>(form, "dictTreeView");
  QTreeWidgetItem* animals = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == QLatin1String("Animals"))
      animals = tree->topLevelItem(i);
  }
  save(&form, out, "dictionary.png");
  if (animals && animals->childCount() > 0) {
    release(tree, animals);
    release(tree, animals->child(0));
    overlayHidden(form);
    save(&form, out, "dictionary-words.png");
  }
  QTreeWidgetItem* interesting = tree->topLevelItem(0);
  release(tree, interesting);
  release(tree, interesting->child(1));
  overlayHidden(form);
  save(&form, out, "dictionary-interesting.png");
  form.resize(1000, 700);
  save(&form, out, "dictionary-wide.png");
  form.resize(394, 566);

  saveTradingViews(out);

  // ---- Valuation tab: empty, waiting, valued (phone size), then wide and low.
  form.resize(394, 566);
  chooseTab(form, MainTab::Valuation);
  save(&form, out, "valuation.png");
  typeInto(find(form, "valuationPlateEdit"), QStringLiteral(" ros 3 "));
  typeInto(find(form, "valuationWordEdit"), QStringLiteral("rose"));
  click(find(form, "valuationButtonCard"));
  save(&form, out, "valuation-waiting.png");
  overlayHidden(form);
  save(&form, out, "valuation-result.png");
  form.resize(1000, 700);
  save(&form, out, "valuation-wide.png");
  form.resize(394, 440);
  save(&form, out, "valuation-low.png");
  QPanGesture pan;
  pan.setOffset(QPointF(0, -250));
  QGestureEvent panned(QList<QGesture*>{&pan});
  QApplication::sendEvent(find(form, "ValuationViewport"), &panned);
  save(&form, out, "valuation-low-panned.png");

  // Long texts from a scripted service: how the cards carry what does not fit.
  FakeService fake;
  fake.script("age_data.php", {200, "<ages/>"});
  fake.script("value_v2.php",
              {200,
               "<valuation><headline>MAR 1A is a loose but charming reading of MARIA, the name</headline>"
               "<estimate_low>12,345,678</estimate_low><estimate_mid>23,456,789.50</estimate_mid>"
               "<plate>MAR 1A</plate><word>MARIA</word><format>Prefix</format>"
               "<comparable_count>3</comparable_count><basis>Reading score 3 (1 is exact); only three "
               "comparable prefix plates were found, so the range is wide and the midpoint is a guess."
               "</basis><disclaimer>Estimates come from recent asking prices and are not an offer to buy or "
               "sell; prices vary with demand.</disclaimer></valuation>"});
  TestPlatform scripted;
  TForm1 other(scripted.make(fake.baseUrl()));
  other.show();
  WaitFor([&] { return other.started() && !other.startupLoading(); });
  chooseTab(other, MainTab::Valuation);
  typeInto(find(other, "valuationPlateEdit"), QStringLiteral("MAR 1A"));
  typeInto(find(other, "valuationWordEdit"), QStringLiteral("MARIA"));
  click(find(other, "valuationButtonCard"));
  overlayHidden(other);
  save(&other, out, "valuation-long.png");
  other.resize(1000, 700);
  save(&other, out, "valuation-long-wide.png");
  saveDetailsViews(out);
  saveLetteringViews(out);
  saveWatchingViews(out);
  return 0;
}

namespace {

// ---- Trading tab ----------------------------------------------------------
// Against a fake service: an unverified trader, then a verified one with three
// listed plates, narrow and wide, and the sell form taking a plate in.
void saveTradingViews(const QString& out) {
  FakeService fake;
  fake.script("age_data.php", {200,
                               "<ages current_index=\"-1\" list_item_index=\"0\"><age label=\"Any age\" "
                               "code=\"-1\"/></ages>"});
  fake.script("trader_manage.php",
              {200,
               "<plates>"
               "<plate id=\"1\" vrm=\"R0 SE\" price=\"2,500\" keyword=\"ROSE\" url=\"\" status=\"Live\"/>"
               "<plate id=\"2\" vrm=\"KIM 1\" price=\"999.99\" keyword=\"KIM\" url=\"\" "
               "status=\"Pending review\"/>"
               "<plate id=\"3\" vrm=\"D4 VE\" price=\"1,750\" keyword=\"DAVE\" url=\"https://example.com/d4ve\" "
               "status=\"Live - 12 views this week\"/>"
               "</plates>"});
  {
    TestPlatform platform;
    TForm1 form(platform.make(fake.baseUrl()));
    form.show();
    WaitFor([&] { return form.started() && !form.startupLoading(); });
    chooseTab(form, MainTab::Trading);
    save(&form, out, "trading-unverified.png");
    // The wait overlay while the code is being e-mailed.
    fake.script("trader_account.php", {200, "OK|sent", 300});
    typeInto(find(form, "TradingNameEdit"), QStringLiteral("Ann Lee"));
    typeInto(find(form, "TradingEmailEdit"), QStringLiteral("ann@example.com"));
    click(find(form, "TradingSendCodeCard"));
    save(&form, out, "trading-sending.png");
    overlayHidden(form);
    save(&form, out, "trading-code-sent.png");
  }
  TestPlatform platform;
  QFile settings(QDir(platform.docs.path()).filePath(QStringLiteral("tarnwick_trader.ini")));
  if (settings.open(QIODevice::WriteOnly)) {
    settings.write("[Trader]\nToken=screens\nName=Ann Lee\nEmail=ann@example.com\nPhone=07700 900123\n");
    settings.close();
  }
  TForm1 form(platform.make(fake.baseUrl()));
  form.show();
  WaitFor([&] { return form.started() && !form.startupLoading(); });
  const auto loaded = [&] {
    return WaitFor([&] {
      return find<QLabel>(form, "TradingMyPlatesStatus")->text() != QStringLiteral("Loading your plates...");
    });
  };
  loaded();
  chooseTab(form, MainTab::Trading);
  loaded();
  save(&form, out, "trading-verified.png");
  // "Edit" in one column brings the sell form into view.
  click(find<RoundedCard>(form, "TraderPlateEdit"));
  save(&form, out, "trading-edit.png");
  form.resize(1000, 700);
  save(&form, out, "trading-wide-edit.png");
  click(find(form, "TradingMyPlatesTitle"));
  loaded();
  save(&form, out, "trading-wide.png");
}

// A plate's details from a search (a DVLA plate, read with a mis-spacing, and a
// trader's plate), each kept on the shortlist, then the shortlist itself.
void saveDetailsViews(const QString& out) {
  DemoWindow demo;
  TForm1& form = *demo.form;
  QLineEdit* word = find<QLineEdit>(form, "searchword");
  click(word);
  QTest::keyClicks(word, QStringLiteral("ROSE"));
  find<QWidget>(form, "SearchHistoryPopup")->hide();
  click(find(form, "AccuracyWildCard"));
  click(find(form, "BudgetUnlimitedCard"));
  click(find(form, "SearchButtonCard"));
  overlayHidden(form);
  auto* list = find<PlateList>(form, "ListBox1");
  // Alt+Enter on a highlighted row opens its details.
  const auto openDetails = [&](const std::function<bool(const PlateData&)>& pick) {
    if (Search(form).searchView() == SearchView::Details) QTest::keyClick(&form, Qt::Key_Escape);
    for (int i = 0; i < list->count(); ++i) {
      const PlateData& d = list->rows().at(i)->data();
      if (!d.isGroup() && pick(d)) {
        list->setFocus();
        list->setHighlightedRow(i);
        QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
        return true;
      }
    }
    return false;
  };
  if (openDetails([](const PlateData& d) { return d.icon == SourceIcon::Dvla; })) {
    save(&form, out, "details-dvla.png");
    // Its price against its valuation, under the cost.
    WaitFor([&] { return find<QWidget>(form, "PlateDetailsFairPriceBand")->isVisible(); });
    auto* scroll = find<QScrollArea>(form, "PlateDetailsScroll");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    save(&form, out, "details-fair-price.png");
    scroll->verticalScrollBar()->setValue(0);
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
  }
  if (openDetails([](const PlateData& d) { return d.icon == SourceIcon::Trader; })) {
    save(&form, out, "details-trader.png");
    form.resize(1000, 700);
    save(&form, out, "details-wide.png");
    form.resize(394, 566);
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
  }
  QTest::keyClick(&form, Qt::Key_Escape);
  save(&form, out, "results-starred.png");
  QTest::keyClick(&form, Qt::Key_B, Qt::ControlModifier);
  save(&form, out, "shortlist.png");
  form.resize(1000, 700);
  save(&form, out, "shortlist-wide.png");
}

}  // namespace

namespace {

// The details of plates whose lettering and spacing need care: a narrow 1 in
// the first group, a 1 on its own, digits read as letters in a whole group, and
// a current-format plate, each for the word a buyer would search.
void saveLetteringViews(const QString& out) {
  FakeService fake;
  fake.script("age_data.php", {200, "<ages/>"});
  fake.scriptSequence(
      "rmsearch_beta.php",
      {{200,
        "<results><info/><info/>"
        R"(<p a="-1" s="2" n="1" l="2500" e="d" c="K1 MAA" m="K1 MAA" d="https://dvla.example/k1maa"/>)"
        R"(<p a="-1" s="1" n="1" l="4000" e="t" c="KIM 1" m="KIM 1" d="https://trader.example/kim1"/>)"
        "</results>"},
       {200,
        "<results><info/><info/>"
        R"(<p a="-1" s="2" n="1" l="12000" e="d" c="808 A" m="808 A" d="https://dvla.example/808a"/>)"
        "</results>"},
       {200,
        "<results><info/><info/>"
        R"(<p a="-1" s="2" n="1" l="399" e="d" c="RO62 SEE" m="RO62 SEE" d="https://dvla.example/ro62see"/>)"
        R"(<p a="-1" s="3" n="1" l="650" e="d" c="R05 EEE" m="R05 EEE" d="https://dvla.example/r05eee"/>)"
        "</results>"}});
  TestPlatform platform;
  TForm1 form(platform.make(fake.baseUrl()));
  form.show();
  WaitFor([&] { return form.started() && !form.startupLoading(); });
  click(find(form, "AccuracyWildCard"));
  click(find(form, "BudgetUnlimitedCard"));
  auto* list = find<PlateList>(form, "ListBox1");
  const auto search = [&](const QString& word) {
    while (Search(form).searchView() != SearchView::Form) QTest::keyClick(&form, Qt::Key_Escape);
    typeInto(find(form, "searchword"), word);
    find<QWidget>(form, "SearchHistoryPopup")->hide();
    click(find(form, "SearchButtonCard"));
    overlayHidden(form);
  };
  const auto details = [&](const QString& registration, const char* file) {
    if (Search(form).searchView() == SearchView::Details) QTest::keyClick(&form, Qt::Key_Escape);
    for (int i = 0; i < list->count(); ++i) {
      if (list->rows().at(i)->data().registration() != registration) continue;
      list->setFocus();
      list->setHighlightedRow(i);
      QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
      save(&form, out, file);
      return;
    }
    qWarning("no row %s", qPrintable(registration));
  };
  search(QStringLiteral("KIM"));
  details(QStringLiteral("K1 MAA"), "details-k1-maa.png");
  details(QStringLiteral("KIM 1"), "details-kim-1.png");
  search(QStringLiteral("BOB"));
  details(QStringLiteral("808 A"), "details-808-a.png");
  search(QStringLiteral("ROSE"));
  details(QStringLiteral("RO62 SEE"), "details-ro62-see.png");
  details(QStringLiteral("R05 EEE"), "details-r05-eee.png");
}

}  // namespace

namespace {

// Watched searches: ROSE and KIM watched yesterday, checked today against a
// scripted service that has new and cheaper plates for ROSE; the list of
// watches, then ROSE's plates.
void saveWatchingViews(const QString& out) {
  FakeService fake;
  fake.script("age_data.php",
              {200, "<ages current_index=\"-1\" list_item_index=\"0\"><age label=\"Any age\" code=\"-1\"/></ages>"});
  fake.script("getcats.php", {200, "<cats/>"});
  const auto reply = [](std::initializer_list<std::tuple<const char*, const char*, char>> plates) {
    QByteArray body = "<results><info/><info/>";
    for (const auto& [registration, price, source] : plates) {
      body += QByteArray(R"(<p a="-1" s="1" n="1" l=")") + price + R"(" e=")" + QByteArray(1, source) + R"(" c=")" +
              registration + R"(" m=")" + registration + R"(" d="https://dvla.example/x"/>)";
    }
    return body + "</results>";
  };
  fake.scriptSequence(
      "rmsearch_beta.php",
      {{200, reply({{"ROS 3", "2600", 'd'}, {"R0 SE", "2450", 't'}, {"ROS 5E", "899", 'e'}, {"ROSE 1", "5200", 'd'}})},
       {200, reply({{"K1 MAA", "2500", 'd'}})}});
  TestPlatform platform;
  platform.watchSpacingMs = 10;
  {
    Watch rose;
    rose.search = {QStringLiteral("ROSE"), 999999, 2, -1};
    rose.ageLabel = QStringLiteral("Any age");
    for (const auto& [registration, price] :
         {std::pair{"ROS 3", 2600.0}, {"R0 SE", 2950.0}, {"ROSE 1", 5200.0}, {"ROS 1E", 1200.0}}) {
      PlateData row;
      row.mark = QLatin1String(registration);
      row.plateText = QString(row.mark).remove(QLatin1Char(' '));
      row.groupSize = 1;
      row.icon = SourceIcon::Dvla;
      rose.plates.push_back({row, price, false, std::nullopt});
    }
    rose.checked = platform.clock.addDays(-1);
    Watch kim;
    kim.search = {QStringLiteral("KIM"), 3000, 20, -1};
    kim.ageLabel = QStringLiteral("Any age");
    kim.unreachable = platform.clock.addSecs(-7200);
    SaveWatchesFile(QDir(platform.docs.path()).filePath(WatchesFileName()), {rose, kim});
  }
  TForm1 form(platform.make(fake.baseUrl()));
  form.show();
  WaitFor([&] { return form.started() && !form.startupLoading(); });
  WaitFor([&] { return fake.count("rmsearch_beta.php") == 2 && form.exchanges().inFlight() == 0; });
  QCoreApplication::processEvents();
  save(&form, out, "search-form-watching.png");
  click(find(form, "WatchingCard"));
  save(&form, out, "watching.png");
  auto* list = find<PlateList>(form, "WatchingList");
  QTest::mouseClick(list->rows().at(0), Qt::LeftButton, {}, QPoint(60, 20));
  save(&form, out, "watch-plates.png");
}

}  // namespace
