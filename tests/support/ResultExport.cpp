#include "support/ResultExport.h"

#include "export/RecordExport.h"
#include "platform/DataSource.h"

#include <optional>

namespace ldg::test {

QString exportResult(DataSource& source, const QString& path, const std::array<QString, kExportColumns>& captions,
                     CutCells* cut, std::uint32_t sheetRows)
{
    std::optional<RecordsWorkbook> workbook;
    // A row the workbook refuses stops the read with the workbook's reason.
    const QString error = source.refreshThrough([&](sqlite3_stmt* row) {
        if (!workbook)
            workbook.emplace(path, captions, sheetRows);
        return workbook->error().isEmpty() ? workbook->addRow(row) : workbook->error();
    });
    if (!workbook)
        return error.isEmpty() ? kNoRecords : error;
    source.moveFirst();
    if (!error.isEmpty()) {
        workbook->discard();
        return error;
    }
    return workbook->close(cut);
}

}  // namespace ldg::test
