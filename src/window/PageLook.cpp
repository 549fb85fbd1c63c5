/*
 * Gives the controls of the main window's pages one shared look: the Tahoma font, the page's box
 * and ink colours for enabled drawing, and focus by click only. The button helper and the
 * placement helper both start from this look.
 */
#include "window/PageLook.h"

#include "widgets/DialogLook.h"
#include "widgets/Twips.h"

#include <QPushButton>

namespace ldg {

void applyPageLook(QWidget* control)
{
    control->setFont(tahoma(8.25));
    QPalette palette = control->palette();
    setEnabledColor(palette, QPalette::Base, kDialogBoxBack);
    setEnabledColor(palette, QPalette::Button, kDialogBoxBack);
    setEnabledColor(palette, QPalette::Text, kDialogInk);
    setEnabledColor(palette, QPalette::ButtonText, kDialogInk);
    control->setPalette(palette);
    control->setFocusPolicy(Qt::ClickFocus);
}

void applyPageButtonLook(QPushButton* button)
{
    applyPageLook(button);
    applyBorderedButtonLook(button);
}

void placeOnPage(QWidget* control, double left, double top, double width, double height)
{
    applyPageLook(control);
    // The page begins under its tabs, so a design top of 600 twips lands 240 twips below the
    // page's top edge.
    placeTwips(control, left, top - kTabsHeight, width, height);
}

}  // namespace ldg
