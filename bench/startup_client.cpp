// The product's window started exactly as a user starts it, but with its service
// at a loopback port nothing listens on, so measuring it sends nothing off the
// machine. The documents folder is a fresh temporary one.
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "app/run_client.h"
#include "bench/quit_after.h"
#include "ui/platform.h"

int main(int argc, char* argv[]) {
  QTemporaryDir documents;
  std::vector<char*> args(argv, argv + argc);
  char service[] = "--service=https://127.0.0.1:9/";
  args.insert(args.begin() + (argc > 0 ? 1 : 0), service);
  args.push_back(nullptr);
  int count = static_cast<int>(args.size()) - 1;
  return RunClient(count, args.data(), ClientProgram::Tarnwick, [&](TPlatform& platform) {
    platform.documentsDir = documents.path();
    QuitAfterIfAsked();
  });
}
