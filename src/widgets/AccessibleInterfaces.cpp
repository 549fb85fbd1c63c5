/*
 * Installs the accessibility interfaces for the text boxes, drop-down lists and status panels,
 * once per run.
 */
#include "widgets/AccessibleInterfaces.h"

#include "accessibility/TextBoxAccessible.h"
#include "widgets/ComboListAccessible.h"
#include "widgets/StatusPanelAccessible.h"

#include <QAccessible>

namespace ldg {

void installAccessibleInterfaces()
{
    // A static's initializer runs only once, so repeated calls never install a factory twice.
    static const bool installed = [] {
        registerTextBoxAccessible();
        QAccessible::installFactory(comboListAccessible);
        QAccessible::installFactory(statusPanelAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace ldg
