/*
 * Checks and shows the record a grid's user chose. A guard warns when the grid has no current row,
 * and the detail text pairs each column caption with its field value. The chosen key is read
 * afresh, and a missing or unreadable record is turned into a warning. ShowRecordDetails chains
 * these steps: the selection check, the read, then the information box.
 */
#include "editor/RecordDetail.h"

#include "window/Account.h"
#include "widgets/DataGrid.h"
#include "database/Database.h"
#include "widgets/MessageBoxes.h"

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
    DataSource* source = grid.dataSource();
    // A negative row is never passed to the data source; an empty RecordRow is used instead.
    return recordDetailText(grid, grid.row() < 0 ? RecordRow{} : source->row(grid.row()));
}

QString recordDetailText(const DataGrid& grid, const RecordRow& record)
{
    QStringList lines;
    // Only the first kUserFieldCount columns are listed, in grid order.
    for (int column = 0; column < kUserFieldCount; ++column)
        lines << grid.columnCaption(column) + QStringLiteral(": ") + record.values[std::size_t(column)] +
                     QLatin1Char(' ');
    return lines.join(QLatin1Char('\r'));
}

void reportRemovedRecord(QWidget* parent, DataSource& source)
{
    // No blank row behind the warning.
    if (const QString error = source.refresh(); !error.isEmpty())
        WarningBox(parent, databaseFailureText(source.database().path(), error));
    WarningBox(parent, kRecordRemovedText);
}

std::optional<RecordRow> readChosenRecord(QWidget* parent, DataSource& source, long long key, StoredFields* stored)
{
    RecordRow record = source.readRecord(key, stored);
    switch (record.state) {
    case RowState::Read:
        return record;
    case RowState::Unreadable:
        WarningBox(parent, databaseFailureText(source.database().path(), record.error));
        return std::nullopt;
    case RowState::Missing:
        // A missing record falls through to reportRemovedRecord, which refreshes the grid before
        // it warns.
        break;
    }
    reportRemovedRecord(parent, source);
    return std::nullopt;
}

void ShowRecordDetails(QWidget* parent, const DataGrid& grid, const QString& title)
{
    if (!requireSelectedRecord(parent, grid))
        return;
    // The key comes from the grid's selection, but the values come from a new read, so the box
    // shows the record the database holds now.
    if (const auto record = readChosenRecord(parent, *grid.dataSource(), grid.selectedKey()))
        InformationBox(parent, recordDetailText(grid, *record), title);
}

}  // namespace ldg
