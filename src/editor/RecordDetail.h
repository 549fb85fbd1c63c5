#pragma once
#include "database/DataSource.h"

#include <QString>

#include <optional>

class QWidget;

namespace ldg {

class DataGrid;

// The warning for a record that another program removed from the database.
inline const QString kRecordRemovedText = QStringLiteral("This Record is No Longer in The Database ! ");

// Shows the no-selected-record warning and returns false when `grid` has no
// current row; true otherwise.
bool requireSelectedRecord(QWidget* parent, const DataGrid& grid);

// After another program removed a record the user chose: runs the data source's
// statement again, so that its grid no longer shows the record, then shows the
// removed-record warning over `parent` (after the database warning when the
// statement fails).
void reportRemovedRecord(QWidget* parent, DataSource& source);

// The record with key `key`, the one the user chose, as the database holds it
// now, never an older copy; `stored` receives its fields as stored. A record it
// cannot give is reported over `parent` and comes back as nothing: the database
// warning when it or the data source's result cannot be read; when another
// program removed it, reportRemovedRecord.
std::optional<RecordRow> readChosenRecord(QWidget* parent, DataSource& source, long long key,
                                          StoredFields* stored = nullptr);

// The current row of `grid` as twenty "caption: value " lines joined by a carriage
// return.
QString recordDetailText(const DataGrid& grid);
QString recordDetailText(const DataGrid& grid, const RecordRow& record);

// Shows the grid's current record as an information message titled `title`; the
// no-selected-record warning when the grid has no current row, the database
// warning when the record could not be read.
void ShowRecordDetails(QWidget* parent, const DataGrid& grid, const QString& title);

}  // namespace ldg
