#pragma once
#include <QString>

class QWidget;

namespace ldg {

class DataGrid;
struct RecordRow;

// Shows the no-selected-record warning and returns false when `grid` has no
// current row; true otherwise.
bool requireSelectedRecord(QWidget* parent, const DataGrid& grid);

// The current row of `grid` as twenty "caption: value " lines joined by a carriage
// return.
QString recordDetailText(const DataGrid& grid);
QString recordDetailText(const DataGrid& grid, const RecordRow& record);

// Shows the grid's current record as an information message titled `title`; the
// no-selected-record warning when the grid has no current row, the database
// warning when the record could not be read.
void ShowRecordDetails(QWidget* parent, const DataGrid& grid, const QString& title);

}  // namespace ldg
