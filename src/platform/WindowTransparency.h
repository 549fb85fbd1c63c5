#pragma once

class QWidget;

namespace ldg {

// Gives `window` the alpha `level` (255 opaque). Returns 0 when applied, 1 for a
// level outside 0..255, which changes nothing. A level below 100 leaves the window
// opaque: a nearly invisible modal window would lock the user out.
int SetWindowTransparency(QWidget* window, int level);

}  // namespace ldg
