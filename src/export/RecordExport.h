#pragma once
#include "export/WorkbookWriter.h"

#include <QDateTime>
#include <QString>

#include <functional>

struct sqlite3_stmt;

namespace ldg {

class DataSource;

// The folder exported workbooks go to: the user's documents folder when it
// exists, else the home folder.
QString exportFolder();

// A path in `folder` that names no file yet: "Ledgora Export " with the date and
// time, and " (2)", " (3)", ... when that name is taken. Never built from user text.
QString newExportPath(const QString& folder, const QDateTime& when);

// A new workbook at `path` filled with records as a statement gives them, row by
// row; first removes what earlier exports left unfinished in that folder. A
// workbook that is discarded, or fails, leaves no file at `path`.
class RecordsWorkbook {
public:
    RecordsWorkbook(const QString& path, const std::array<QString, kExportColumns>& captions,
                    std::uint32_t sheetRows = WorkbookWriter::kSheetRows);

    // Why the workbook cannot be written; "" while it can.
    const QString& error() const { return writer_.error(); }
    // Writes the statement's row, whose first columns are a1..a20; "" or why not.
    QString addRow(sqlite3_stmt* row);
    // Writes the file; "" or why not. `cut`, when given, receives the cells
    // written shorter than their field.
    QString close(CutCells* cut = nullptr);
    void discard() { writer_.discard(); }

private:
    WorkbookWriter writer_;
};

// How an export of a data source's result ended.
struct ResultExport {
    enum class Outcome { Written, NoRecords, ReadFailed, WriteFailed };
    Outcome outcome = Outcome::Written;
    QString error;      // why, for ReadFailed and WriteFailed
    bool started = false;  // a first record was read, so a workbook was begun
    CutCells cut;       // the cells of a written workbook that hold less than their field
};

// The export of an account's result: one read of `source`'s record source
// (DataSource::refreshThrough, whose keys become the account's result), each row
// into a RecordsWorkbook begun at the first row, after `firstRow` runs. The
// workbook is discarded when the read or a row fails and written otherwise; an
// empty result writes none.
ResultExport exportRecords(DataSource& source, const QString& path, const std::array<QString, kExportColumns>& captions,
                           const std::function<void()>& firstRow = {},
                           std::uint32_t sheetRows = WorkbookWriter::kSheetRows);

// Removes what exports left unfinished in every folder an export writes to; for
// the program's start.
void removeUnfinishedExports();

}  // namespace ldg
