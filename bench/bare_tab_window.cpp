// A bare Qt Widgets window, 394 x 566, with four labelled tabs: the yardstick
// the product's start-up is compared with.
//   bare_tab_window           the window alone
//   bare_tab_window --https   the same window, which once it is up makes one
//                             HTTPS request through libcurl (loaded as the
//                             product loads it) from a worker thread, to a
//                             loopback port nothing listens on
#include <curl/curl.h>
#include <dlfcn.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <cstring>
#include <thread>

#include "bench/quit_after.h"

namespace {

void OneHttpsRequest() {
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  auto global_init = reinterpret_cast<CURLcode (*)(long)>(dlsym(library, "curl_global_init"));
  auto easy_init = reinterpret_cast<CURL* (*)()>(dlsym(library, "curl_easy_init"));
  auto easy_setopt = reinterpret_cast<CURLcode (*)(CURL*, CURLoption, ...)>(dlsym(library, "curl_easy_setopt"));
  auto easy_perform = reinterpret_cast<CURLcode (*)(CURL*)>(dlsym(library, "curl_easy_perform"));
  auto easy_cleanup = reinterpret_cast<void (*)(CURL*)>(dlsym(library, "curl_easy_cleanup"));
  if (!global_init || !easy_init || !easy_setopt || !easy_perform || !easy_cleanup) return;
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
  CURL* curl = easy_init();
  if (!curl) return;
  easy_setopt(curl, CURLOPT_URL, "https://127.0.0.1:9/");
  easy_setopt(curl, CURLOPT_NOBODY, 1L);
  easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3500L);
  easy_perform(curl);
  easy_cleanup(curl);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTabWidget tabs;
  tabs.setWindowTitle(QStringLiteral("Bare"));
  for (const char* name : {"Search", "Dictionary", "Valuation", "Trading"}) {
    tabs.addTab(new QLabel(QLatin1String(name)), QLatin1String(name));
  }
  tabs.resize(394, 566);
  tabs.show();
  std::thread worker;
  if (argc > 1 && std::strcmp(argv[1], "--https") == 0) {
    QTimer::singleShot(0, &tabs, [&worker] { worker = std::thread(OneHttpsRequest); });
  }
  QuitAfterIfAsked();
  const int code = QApplication::exec();
  if (worker.joinable()) worker.join();
  return code;
}
