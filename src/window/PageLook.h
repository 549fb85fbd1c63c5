#pragma once

class QPushButton;
class QWidget;

namespace ldg {

// Height of a tab strip's tabs: design positions on a page are measured from the
// strip's top edge, Qt places pages below the tabs.
inline constexpr double kTabsHeight = 360;

// The look shared by the lists, boxes and buttons of the main window's pages:
// Tahoma 8.25 pt, back colour &HEDFEFC, text colour &H404000, no tab stop.
// The colours hold while the control is enabled; disabled, it looks disabled.
void applyPageLook(QWidget* control);
// The page look for a button that also has the grey &H808080 border.
void applyPageButtonLook(QPushButton* button);

// Gives `control` the page look and places it on a tab strip's page at its
// design position (twips, the top measured from the strip's top edge).
void placeOnPage(QWidget* control, double left, double top, double width, double height);

}  // namespace ldg
