// tarnwick-demo [--latency MS] [--rate-limit N]
// The same as "tarnwick --demo": the window with the demo service running inside
// the same process on 127.0.0.1, so every tab works without a real service.
#include "app/run_client.h"

int main(int argc, char* argv[]) {
  return RunClient(argc, argv, ClientProgram::Demo);
}
