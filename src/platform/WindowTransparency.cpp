/*
 * Maps an alpha level of 0..255 to Qt's opacity, so 128 gives 128 / 255, about 0.5.
 */
#include "platform/WindowTransparency.h"

#include <QWidget>

namespace ldg {

int SetWindowTransparency(QWidget* window, int level)
{
    if (level < 0 || level > 255)
        return 1;
    window->setWindowOpacity(level < 100 ? 1.0 : level / 255.0);
    return 0;
}

}  // namespace ldg
