// The product's window started exactly as a user starts it, but with its service
// at a loopback port nothing listens on, so measuring it sends nothing off the
// machine. The documents folder is a fresh temporary one.
#include <QString>
#include <QTemporaryDir>

#include "app/run_client.h"
#include "ui/platform.h"

int main(int argc, char* argv[]) {
  QTemporaryDir documents;
  return RunClient(argc, argv, [&](TPlatform& platform) {
    platform.baseUrl = QStringLiteral("https://127.0.0.1:9/");
    platform.documentsDir = documents.path();
  });
}
