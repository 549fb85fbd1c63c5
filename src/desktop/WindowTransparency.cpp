/*
 * Turns a transparency level, given as a number or as text, into the opacity Qt applies to a
 * window, keeping low levels opaque.
 */
#include "desktop/WindowTransparency.h"

#include "text/NumberText.h"

#include <QWidget>

namespace ldg {

int SetWindowTransparency(QWidget* window, int level)
{
    if (level < 0 || level > 255)
        return 1;
    // Level 128, for example, gives 128/255, about 0.50.
    window->setWindowOpacity(level < 100 ? 1.0 : level / 255.0);
    return 0;
}

void ApplyTransparencyLevel(QWidget* window, const QString& level)
{
    const LeadingNumber number = valueOf(level);
    if (number.overflow || number.value == 255)
        return;
    if (const auto whole = toWholeNumber16(number.value))
        SetWindowTransparency(window, *whole);
}

}  // namespace ldg
