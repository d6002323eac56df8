// Renders the main views of the window to PNG files, against the demo service,
// so that the look can be checked without a display:
//   tarnwick_screens OUTDIR

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGestureEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/tform1.h"
#include "demo_service/demo_server.h"
#include "dictionary/dictionary_page.h"
#include "tests/support/fake_service.h"
#include "tests/support/form_access.h"
#include "tests/support/test_platform.h"
#include "trading/account_panel.h"
#include "trading/my_plates_card.h"
#include "trading/sell_form.h"
#include "trading/trading_page.h"
#include "trading/trading_widgets.h"
#include "ui/plate_list.h"
#include "ui/plate_row.h"
#include "ui/rounded_card.h"
#include "ui/theme.h"
#include "valuation/valuation_page.h"

namespace {

void save(QWidget* w, const QString& dir, const char* name) {
  QCoreApplication::processEvents();
  w->grab().save(QDir(dir).filePath(QLatin1String(name)));
}

// The Trading tab's views, rendered at the end (below).
void saveTradingViews(const QString& out);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ApplyDarkTheme(app);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);

  QTemporaryDir data;
  demo::ServiceOptions options;
  options.dataDir = data.path();
  options.quiet = true;
  demo::DemoService service(options);
  service.start();
  TestPlatform platform;
  TForm1 form(platform.make(service.baseUrl()));
  form.show();
  WaitFor([&] { return form.started() && !form.startupLoading(); });
  save(&form, out, "search-form.png");

  Criteria(form).searchword->setText(QStringLiteral("ROSE"));
  Search(form).searchBtnClick();
  save(&form, out, "search-waiting.png");
  WaitFor([&] { return !Overlay(form).waitBox->isVisible(); });
  save(&form, out, "results.png");

  form.MainNavigationClick(form.mainTabWindow->widget(0));
  Criteria(form).gowildClick();
  Criteria(form).bnobudgetClick();
  Search(form).searchBtnClick();
  WaitFor([&] { return !Overlay(form).waitBox->isVisible(); });
  save(&form, out, "results-wild.png");
  for (ResultRow* row : Search(form).ListBox1->rows()) {
    if (row->tagNumber() > 1) {
      Search(form).listClick(row);
      break;
    }
  }
  WaitFor([&] { return !Range(form).rangeLoading(); });
  save(&form, out, "range.png");

  form.MainNavigationClick(form.mainTabWindow->widget(0));
  form.MainNavigationClick(form.mainTabWindow->widget(0));
  for (const char* w : {"KIM", "DAVE", "SMITH"}) {
    Criteria(form).searchword->setText(QLatin1String(w));
    History(form).AddSearchHistory(QLatin1String(w), 3000, 2, 2);
  }
  QTest::mouseClick(Criteria(form).searchword, Qt::LeftButton);
  save(&form, out, "history.png");
  History(form).FSearchHistoryPopup->hide();

  form.resize(900, 700);
  save(&form, out, "search-form-wide.png");
  form.resize(394, 566);

  // Dictionary: a category opened, a word list, then interesting plates.
  DictionaryPage& dictionary = *form.dictionaryPage();
  form.mainTabWindow->setCurrentIndex(1);
  QTreeWidget* tree = dictionary.dictTreeView;
  QTreeWidgetItem* animals = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    if (tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == QLatin1String("Animals"))
      animals = tree->topLevelItem(i);
  }
  save(&form, out, "dictionary.png");
  if (animals && animals->childCount() > 0) {
    dictionary.dictTreeViewMouseUp(tree->visualItemRect(animals).center());
    dictionary.TreeItemMouseUp(animals->child(0));
    WaitFor([&] { return !Overlay(form).waitBox->isVisible(); });
    save(&form, out, "dictionary-words.png");
  }
  QTreeWidgetItem* interesting = tree->topLevelItem(0);
  dictionary.dictTreeViewMouseUp(tree->visualItemRect(interesting).center());
  dictionary.TreeItemMouseUp(interesting->child(1));
  WaitFor([&] { return !Overlay(form).waitBox->isVisible(); });
  save(&form, out, "dictionary-interesting.png");
  form.resize(1000, 700);
  save(&form, out, "dictionary-wide.png");
  form.resize(394, 566);

  saveTradingViews(out);

  // ---- Valuation tab: empty, waiting, valued (phone size), then wide and low.
  form.resize(394, 566);
  form.switchToTab(MainTab::Valuation);
  save(&form, out, "valuation.png");
  ValuationPage& valuation = *form.valuationPage();
  valuation.valuationPlateEdit->setText(QStringLiteral(" ros 3 "));
  valuation.valuationWordEdit->setText(QStringLiteral("rose"));
  valuation.valuationButtonClick();
  save(&form, out, "valuation-waiting.png");
  WaitFor([&] { return !Overlay(form).waitBox->isVisible(); });
  save(&form, out, "valuation-result.png");
  form.resize(1000, 700);
  save(&form, out, "valuation-wide.png");
  form.resize(394, 440);
  save(&form, out, "valuation-low.png");
  QPanGesture pan;
  pan.setOffset(QPointF(0, -250));
  QGestureEvent panned(QList<QGesture*>{&pan});
  QApplication::sendEvent(valuation.ValuationViewport, &panned);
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
  other.switchToTab(MainTab::Valuation);
  other.valuationPage()->valuationPlateEdit->setText(QStringLiteral("MAR 1A"));
  other.valuationPage()->valuationWordEdit->setText(QStringLiteral("MARIA"));
  other.valuationPage()->valuationButtonClick();
  WaitFor([&] { return !Overlay(other).waitBox->isVisible(); });
  save(&other, out, "valuation-long.png");
  other.resize(1000, 700);
  save(&other, out, "valuation-long-wide.png");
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
    form.switchToTab(MainTab::Trading);
    save(&form, out, "trading-unverified.png");
    // The wait overlay while the code is being e-mailed.
    fake.script("trader_account.php", {200, "OK|sent", 300});
    AccountPanel& account = form.tradingPage()->account();
    account.TradingNameEdit->setText(QStringLiteral("Ann Lee"));
    account.TradingEmailEdit->setText(QStringLiteral("ann@example.com"));
    account.TradingSendCodeClick();
    save(&form, out, "trading-sending.png");
    WaitFor([&] { return !Overlay(form).waitBox->isVisible(); });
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
  TradingPage& trading = *form.tradingPage();
  const auto loaded = [&] {
    return WaitFor(
        [&] { return trading.myPlates().TradingMyPlatesStatus->text() != QStringLiteral("Loading your plates..."); });
  };
  loaded();
  form.switchToTab(MainTab::Trading);
  loaded();
  save(&form, out, "trading-verified.png");
  // "Edit" in one column brings the sell form into view.
  trading.myPlates().TradingEditPlateClick(trading.myPlates().plateRows()[0]->editButton());
  save(&form, out, "trading-edit.png");
  form.resize(1000, 700);
  save(&form, out, "trading-wide-edit.png");
  trading.ToggleMyPlatesSection();
  loaded();
  save(&form, out, "trading-wide.png");
}

}  // namespace
