// Renders the main views of the window to PNG files, against the demo service,
// so that the look can be checked without a display:
//   tarnwick_screens OUTDIR
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <curl/curl.h>

#include "app/tform1.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "search/plate_list.h"
#include "search/result_row.h"
#include "demo_service/demo_server.h"
#include <QTemporaryDir>
#include "tests/support/test_platform.h"

namespace {

void save(QWidget* w, const QString& dir, const char* name) {
  QCoreApplication::processEvents();
  w->grab().save(QDir(dir).filePath(QLatin1String(name)));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  curl_global_init(CURL_GLOBAL_DEFAULT);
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

  form.searchword->setText(QStringLiteral("ROSE"));
  form.searchBtnClick();
  save(&form, out, "search-waiting.png");
  WaitFor([&] { return !form.waitBox->isVisible(); });
  save(&form, out, "results.png");

  form.MainNavigationClick(form.mainTabWindow->widget(0));
  form.gowildClick();
  form.bnobudgetClick();
  form.searchBtnClick();
  WaitFor([&] { return !form.waitBox->isVisible(); });
  save(&form, out, "results-wild.png");
  for (ResultRow* row : form.ListBox1->rows()) {
    if (row->tagNumber() > 1) {
      form.listClick(row);
      break;
    }
  }
  WaitFor([&] { return !form.rangeLoading(); });
  save(&form, out, "range.png");

  form.MainNavigationClick(form.mainTabWindow->widget(0));
  form.MainNavigationClick(form.mainTabWindow->widget(0));
  for (const char* w : {"KIM", "DAVE", "SMITH"}) {
    form.searchword->setText(QLatin1String(w));
    form.AddSearchHistory(QLatin1String(w), 3000, 2, 2);
  }
  QTest::mouseClick(form.searchword, Qt::LeftButton);
  save(&form, out, "history.png");
  form.FSearchHistoryPopup->hide();

  form.resize(900, 700);
  save(&form, out, "search-form-wide.png");
  return 0;
}
