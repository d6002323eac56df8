#include <curl/curl.h>

#include <QApplication>
#include <QIcon>
#include <QThreadPool>
#include <cstdlib>

#include "app/tform1.h"
#include "ui/platform.h"
#include "ui/theme.h"

int main(int argc, char* argv[]) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwick.png")));
  QApplication::setDesktopFileName(QStringLiteral("uk.tarnwick.Tarnwick"));
  ApplyDarkTheme(app);
  int rc = 0;
  {
    TForm1 form(TPlatform::Production());
    form.show();
    rc = QApplication::exec();
  }
  // A request still in flight may take up to its time-out; every file is already
  // written in full, so do not wait for it on the way out.
  QThreadPool::globalInstance()->clear();
  if (QThreadPool::globalInstance()->activeThreadCount() > 0) std::_Exit(rc);
  curl_global_cleanup();
  return rc;
}
