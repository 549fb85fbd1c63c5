/*
 * Converts design sizes in twips (1440 per inch) to pixels and back at the primary screen's
 * logical DPI, which is read again on every call. Without a screen it falls back to 96 DPI.
 * Example: at 96 DPI, 1440 twips is 96 px and 15 twips is 1 px; at 120 DPI, 720 twips is 60 px.
 */
#include "widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace ldg {
namespace {

constexpr double kTwipsPerInch = 1440.0;

double dpiX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

int twipsToPixelsX(double twips)
{
    // lround rounds halves away from zero. At 96 DPI, 7.5 twips gives 0.5, which becomes 1 px.
    return int(std::lround(twips * dpiX() / kTwipsPerInch));
}

int twipsToPixelsY(double twips)
{
    return int(std::lround(twips * dpiY() / kTwipsPerInch));
}

double pixelsToTwipsX(int pixels)
{
    return pixels * kTwipsPerInch / dpiX();
}

double pixelsToTwipsY(int pixels)
{
    return pixels * kTwipsPerInch / dpiY();
}

QSize screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(0, 0);
}

void centerOnScreen(QWidget* window)
{
    // rect() leaves out the window frame, so the frame shifts the window slightly off the exact
    // middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void placeTwips(QWidget* widget, double left, double top, double width, double height)
{
    // Position and size are rounded separately, so the right edge can differ by a pixel from
    // rounding left + width.
    widget->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                        twipsToPixelsY(height));
}

}  // namespace ldg
