/*
 * Gives a page control the shared look (Tahoma 8.25 pt, page colours, focus only on click) and
 * places it in twips with its top moved up by kTabsHeight.
 */
#include "app/PageLook.h"

#include "platform/Twips.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace ldg {

void applyPageLook(QWidget* control)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    control->setFont(font);
    QPalette palette = control->palette();
    // Base and Button take the same colour, so edit fields and buttons share one background.
    palette.setColor(QPalette::Base, QColor(0xFC, 0xFE, 0xED));    // &HEDFEFC
    palette.setColor(QPalette::Button, QColor(0xFC, 0xFE, 0xED));
    palette.setColor(QPalette::Text, QColor(0x00, 0x40, 0x40));    // &H404000
    palette.setColor(QPalette::ButtonText, QColor(0x00, 0x40, 0x40));
    control->setPalette(palette);
    control->setFocusPolicy(Qt::ClickFocus);
}

void placeOnPage(QWidget* control, double left, double top, double width, double height)
{
    applyPageLook(control);
    placeTwips(control, left, top - kTabsHeight, width, height);
}

}  // namespace ldg
