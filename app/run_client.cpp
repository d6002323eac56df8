#include "app/run_client.h"

#include <QApplication>
#include <QIcon>
#include <QThreadPool>
#include <cstdlib>

#include "app/tform1.h"
#include "service/curl_library.h"
#include "ui/platform.h"
#include "ui/theme.h"

int RunClient(int argc, char* argv[], const std::function<void(TPlatform&)>& adjust) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwick.png")));
  QApplication::setDesktopFileName(QStringLiteral("uk.tarnwick.Tarnwick"));
  ApplyDarkTheme(app);
  int rc = 0;
  {
    TPlatform platform = TPlatform::Production();
    if (adjust) adjust(platform);
    TForm1 form(platform);
    form.show();
    rc = QApplication::exec();
  }
  // A request still in flight may take up to its time-out; every file is already
  // written in full, so do not wait for it on the way out.
  QThreadPool::globalInstance()->clear();
  if (QThreadPool::globalInstance()->activeThreadCount() > 0) std::_Exit(rc);
  ShutdownCurl();
  return rc;
}
