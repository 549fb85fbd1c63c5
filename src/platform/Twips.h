#pragma once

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

}  // namespace ldg
