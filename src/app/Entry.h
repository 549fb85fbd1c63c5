#pragma once
#include <memory>

namespace ldg {

class Form1;
class SingleInstance;

// The program's entry: refuses to run beside a running copy (a warning, then no
// window) and otherwise opens the main window, modeless.
std::unique_ptr<Form1> Main(SingleInstance& instance);

}  // namespace ldg
