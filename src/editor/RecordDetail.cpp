#include "editor/RecordDetail.h"

#include "platform/DataGrid.h"
#include "platform/MessageBoxes.h"

#include <QStringList>

namespace ldg {

bool requireSelectedRecord(QWidget* parent, const DataGrid& grid)
{
    if (grid.row() != -1)
        return true;
    WarningBox(parent, QStringLiteral("No Selected a Record in This Account ! ") + QLatin1Char('\r') +
                           QStringLiteral("Please Select a Record ! "));
    return false;
}

QString recordDetailText(const DataGrid& grid)
{
    QStringList lines;
    for (int column = 0; column < kUserFieldCount; ++column)
        lines << grid.columnCaption(column) + QStringLiteral(": ") + grid.columnText(column) + QLatin1Char(' ');
    return lines.join(QLatin1Char('\r'));
}

void ShowRecordDetails(QWidget* parent, const DataGrid& grid, const QString& title)
{
    if (requireSelectedRecord(parent, grid))
        InformationBox(parent, recordDetailText(grid), title);
}

}  // namespace ldg
