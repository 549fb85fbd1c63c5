#pragma once
#include "window/MainWindowHost.h"

#include <memory>

namespace ldg {

class SingleInstance;

// The program's entry: refuses to run beside a running copy (a warning, then no
// window) and otherwise opens the main window, modeless, under the owner that
// keeps it for the program's run.
std::unique_ptr<MainWindowHost> Main(SingleInstance& instance);

}  // namespace ldg
