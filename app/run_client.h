#pragma once

#include <functional>

struct TPlatform;

// Which program is running: the client, or its alias that always shows the demo.
enum class ClientProgram { Tarnwick, Demo };

// The program: its command line, the choice of service (and the demo service
// inside this process when none is set), the application object, the theme and
// icon, the window, the event loop, and a quick way out. `adjust` may change the
// platform before the window is made (a benchmark gives it a fresh documents
// folder); the product passes nothing.
int RunClient(int argc, char* argv[], ClientProgram program = ClientProgram::Tarnwick,
              const std::function<void(TPlatform&)>& adjust = {});
