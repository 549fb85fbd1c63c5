#pragma once
#include "export/WorkbookWriter.h"
#include "platform/RecordQuery.h"

#include <QDateTime>
#include <QString>

struct sqlite3;

namespace ldg {

// The folder exported workbooks go to: the user's documents folder when it
// exists, else the home folder.
QString exportFolder();

// A path in `folder` that names no file yet: "Ledgora Export " with the date and
// time, and " (2)", " (3)", ... when that name is taken. Never built from user text.
QString newExportPath(const QString& folder, const QDateTime& when);

// Writes the records that `query` selects on `db`, in its order, under `captions`
// into a new workbook at `path`, reading them in one pass over the statement;
// first removes what earlier exports left unfinished in that folder. Returns ""
// or the reason it failed; a failure leaves no file at `path`. `cut`, when given,
// receives the cells written shorter than their field.
QString writeRecordsWorkbook(sqlite3* db, const RecordQuery& query,
                             const std::array<QString, kExportColumns>& captions, const QString& path,
                             CutCells* cut = nullptr, std::uint32_t sheetRows = WorkbookWriter::kSheetRows);

// Removes what exports left unfinished in every folder an export writes to; for
// the program's start.
void removeUnfinishedExports();

}  // namespace ldg
