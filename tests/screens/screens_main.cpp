// Renders the main views of the window to PNG files, against the demo service,
// so that the look can be checked without a display:
//   tarnwick_screens OUTDIR

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/tform1.h"
#include "demo_service/demo_server.h"
#include "dictionary/dictionary_page.h"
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
  return 0;
}
