/*
 * Runs the program's exportRecords for tests and folds its result into a single string.
 */
#include "support/ResultExport.h"

#include "export/RecordExport.h"
#include "database/DataSource.h"

namespace ldg::test {

QString exportResult(DataSource& source, const QString& path, const std::array<QString, kExportColumns>& captions,
                     CutCells* cut, std::uint32_t sheetRows)
{
    const ResultExport result = exportRecords(source, path, captions, {}, sheetRows);
    // The first record is made current only when the export started; otherwise the current record
    // stays where it was.
    if (result.started)
        source.moveFirst();
    if (cut)
        *cut = result.cut;
    return result.outcome == ResultExport::Outcome::NoRecords ? kNoRecords : result.error;
}

}  // namespace ldg::test
