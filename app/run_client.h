#pragma once

#include <functional>

struct TPlatform;

// The program: the application object, the theme and icon, the window on the
// production platform, the event loop, and a quick way out. `adjust` may change
// the platform before the window is made (a benchmark points it at a loopback
// port); the product passes nothing.
int RunClient(int argc, char* argv[], const std::function<void(TPlatform&)>& adjust = {});
