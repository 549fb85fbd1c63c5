#include "editor/RecordDetail.h"

#include "app/Account.h"
#include "platform/DataGrid.h"
#include "platform/Database.h"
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
    const DataSource* source = grid.dataSource();
    return recordDetailText(grid, grid.row() < 0 ? RecordRow{} : source->row(grid.row()));
}

QString recordDetailText(const DataGrid& grid, const RecordRow& record)
{
    QStringList lines;
    for (int column = 0; column < kUserFieldCount; ++column)
        lines << grid.columnCaption(column) + QStringLiteral(": ") + record.values[std::size_t(column)] +
                     QLatin1Char(' ');
    return lines.join(QLatin1Char('\r'));
}

void ShowRecordDetails(QWidget* parent, const DataGrid& grid, const QString& title)
{
    if (!requireSelectedRecord(parent, grid))
        return;
    const DataSource* source = grid.dataSource();
    const RecordRow record = source->row(grid.row());
    if (record.state == RowState::Unreadable) {
        WarningBox(parent, databaseFailureText(source->database().path(), record.error));
        return;
    }
    InformationBox(parent, recordDetailText(grid, record), title);
}

}  // namespace ldg
