#pragma once

namespace ldg {

class Form1;

// " Compact and Repair Database ": after the user agrees, unloads the main window,
// compacts the database file, loads the window anew and then reports the outcome.
// The work runs once the click that asked for it has been handled, since it
// destroys the window that the click came from.
void CompactAndRestart(Form1& form);

}  // namespace ldg
