#pragma once

class QString;
class QWidget;

namespace ldg {

// Gives `window` the alpha `level` (255 opaque). Returns 0 when applied, 1 for a
// level outside 0..255, which changes nothing. A level below 100 leaves the window
// opaque: a nearly invisible modal window would lock the user out.
int SetWindowTransparency(QWidget* window, int level);

// A secondary window's load: applies the main window's level text (the tag of its
// transparency list) unless its number is 255. A text that is no number reads as
// 0, which leaves the window opaque.
void ApplyTransparencyLevel(QWidget* window, const QString& level);

}  // namespace ldg
