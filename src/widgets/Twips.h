#pragma once

class QSize;
class QWidget;

namespace ldg {

// Sizes are kept in twips (1440 per inch) and converted to pixels at the screen's
// logical DPI only where a widget is sized.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);

// Places `widget` inside its parent at a design position given in twips.
void placeTwips(QWidget* widget, double left, double top, double width, double height);

// The screen's size in pixels (0 x 0 without a screen).
QSize screenPixels();
// Moves a top-level window to the middle of the screen.
void centerOnScreen(QWidget* window);

}  // namespace ldg
