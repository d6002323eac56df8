// tarnwick-demo [--latency MS] [--rate-limit N]
// The Tarnwick window with the demo service running inside the same process on
// 127.0.0.1, so every tab works without the real service.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "service/curl_library.h"
#include "ui/platform.h"
#include "app/tform1.h"
#include "ui/theme.h"
#include "demo_service/demo_server.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tarnwick-demo"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwick.png")));
  QApplication::setDesktopFileName(QStringLiteral("uk.tarnwick.Tarnwick"));
  ApplyDarkTheme(app);

  demo::ServiceOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--latency") == 0) options.latencyMs = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--rate-limit") == 0) options.rateLimit = std::atoi(argv[i + 1]);
  }
  options.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  int rc = 0;
  {
    demo::DemoService service(options);
    service.start();
    std::fprintf(stderr, "Tarnwick demo: service at %s\nTrader verification e-mails are written to %s\n",
                 service.baseUrl().toLocal8Bit().constData(), service.outboxPath().toLocal8Bit().constData());
    TPlatform platform = TPlatform::Production();
    platform.baseUrl = service.baseUrl();
    TForm1 form(platform);
    form.setWindowTitle(QStringLiteral("Tarnwick"));
    form.show();
    rc = QApplication::exec();
    QThreadPool::globalInstance()->clear();
    QThreadPool::globalInstance()->waitForDone(2000);
  }
  ShutdownCurl();
  return rc;
}
