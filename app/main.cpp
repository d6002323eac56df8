#include "app/run_client.h"

int main(int argc, char* argv[]) { return RunClient(argc, argv); }
