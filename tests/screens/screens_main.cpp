// Renders the main views of the window to PNG files, against a scripted local
// service, so that the look can be checked without a display:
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
#include "tests/support/fake_service.h"
#include "tests/support/test_platform.h"

namespace {

QByteArray ageList() {
  QByteArray doc = "<ages current_index=\"2\" list_item_index=\"3\">";
  const char* rows[] = {"Any age (dateless)", "Before 1963", "1963 - 1983 (suffix)", "1983 - 2001 (prefix)",
                        "Sep 2001 - Feb 2002 (51)", "Mar 2002 - Aug 2002 (02)", "Sep 2002 - Feb 2003 (52)"};
  for (const char* r : rows) doc += QByteArray("<age label=\"") + r + "\" code=\"x\"/>";
  return doc + "</ages>";
}

QByteArray searchReply() {
  return R"(<results><q word="ROSE"/><n total="6"/>
<p a="-1" s="1" n="1" l="4250" h="4250" e="d" c="R0 SE" m="R0 SE" d="https://example.com/1"/>
<p a="-1" s="2" n="36" l="399" h="1299" e="d" c="ROS 3__" m="ROS 3__" d=""/>
<p a="-1" s="2" n="1" l="2750" e="e" c="ESO 1R" m="ESO 1R" v="1" d="https://example.com/2"/>
<p a="-1" s="2" n="1" l="1850" e="t" c="R05 EEE" m="R05 EEE" d="https://example.com/3"/>
<p a="-1" s="2" n="12" l="250" h="650" e="e" c="R05E __" m="R05E __" d=""/>
<p a="-1" s="2" n="1" l="2999.99" e="d" c="RO53 YYY" m="RO53 YYY" d="https://example.com/4"/>
</results>)";
}

QByteArray rangeReply() {
  QByteArray doc = "<range><a/><b/>";
  for (int i = 10; i < 30; ++i) {
    doc += "<p m=\"ROS 3" + QByteArray::number(i) + "\" h=\"" + QByteArray::number(399 + i * 17) + ".50\" e=\"" +
           (i % 3 ? "d" : "t") + "\" d=\"https://example.com/r\"/>";
  }
  return doc + "</range>";
}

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

  FakeService fake;
  fake.script("age_data.php", {200, ageList()});
  fake.script("rmsearch_beta.php", {200, searchReply()});
  fake.script("getrange.php", {200, rangeReply()});
  TestPlatform platform;
  TForm1 form(platform.make(fake.baseUrl()));
  form.show();
  WaitFor([&] { return form.started() && !form.startupLoading(); });
  save(&form, out, "search-form.png");

  form.searchword->setText(QStringLiteral("ROSE"));
  form.searchBtnClick();
  save(&form, out, "search-waiting.png");
  WaitFor([&] { return !form.waitBox->isVisible(); });
  save(&form, out, "results.png");

  form.listClick(form.ListBox1->rows()[1]);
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
