#pragma once
#include <QPoint>
#include <QStringList>

class QWidget;

namespace ldg {
class ComboList;
class DataGrid;
}

namespace ldg::test {

// Picks item `index` of a list the way the user does: the drop-down opened by a
// click, the item highlighted in it and taken.
void pickItem(ComboList* list, int index);

// A double click with the left button at `at` as the platform delivers it: a
// click, then the second press with its double-click event and its release;
// then what the release set off runs.
void doubleClick(QWidget* widget, QPoint at);

// Types `text` into the widget with the focus-taking click first: ASCII as key
// presses, other characters as a keyboard layout delivers them.
void typeText(QWidget* box, const QString& text);

// The values of one column (0 = a1) of every record the grid's data source holds,
// in result order; empty while the grid is detached.
QStringList shownColumn(const DataGrid& grid, int column);

}  // namespace ldg::test
