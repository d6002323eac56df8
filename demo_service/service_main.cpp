// tarnwick-service --port N --data DIR [--latency MS] [--rate-limit N] [--quiet]
// The demo web service on 127.0.0.1 until interrupted.
#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "demo_service/demo_server.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  demo::ServiceOptions options;
  int port = 8080;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--port" && hasValue) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--data" && hasValue) {
      options.dataDir = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == "--latency" && hasValue) {
      options.latencyMs = std::atoi(argv[++i]);
    } else if (arg == "--rate-limit" && hasValue) {
      options.rateLimit = std::atoi(argv[++i]);
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else {
      std::fprintf(stderr,
                   "usage: tarnwick-service --port N --data DIR [--latency MS] [--rate-limit N] [--quiet]\n");
      return 2;
    }
  }
  if (options.dataDir.isEmpty()) options.dataDir = QDir::currentPath();
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts
  try {
    demo::DemoService service(options);
    service.start("127.0.0.1", port);
    std::fprintf(stderr, "[tarnwick-service] base URL %s; verification codes go to %s\n",
                 service.baseUrl().toLocal8Bit().constData(), service.outboxPath().toLocal8Bit().constData());
    int received = 0;
    sigwait(&signals, &received);
    service.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick-service: %s\n", e.what());
    return 1;
  }
  return 0;
}
