#pragma once

class QWidget;

namespace ldg {

// What a window manager of the X Window System knows about a top-level window
// beyond the states Qt reports: a maximising along one axis only (Qt reports the
// window as normal then). On any other platform nothing is ever partly maximised.

// True while the window manager holds `window` maximised vertically or
// horizontally but not both.
bool partlyMaximised(const QWidget& window);
// Asks the window manager to end both one-axis maximisings; it then gives the
// window back the size and place it had before.
void leavePartialMaximise(const QWidget& window);

}  // namespace ldg
