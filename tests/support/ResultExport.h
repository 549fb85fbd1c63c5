#pragma once
#include "export/WorkbookWriter.h"

#include <QString>

#include <array>
#include <cstdint>

namespace ldg {
class DataSource;
}

namespace ldg::test {

// What "Export to Excel" does to an account's result, without its windows: the
// program's own export (exportRecords), then the first record current.
// Returns "" when the workbook was written, else why not (kNoRecords when the
// result is empty, which writes no workbook). `cut`, when given, receives the
// cells written shorter than their field. Also run by the export benchmark.
inline const QString kNoRecords = QStringLiteral("no records");

QString exportResult(DataSource& source, const QString& path, const std::array<QString, kExportColumns>& captions,
                     CutCells* cut = nullptr, std::uint32_t sheetRows = WorkbookWriter::kSheetRows);

}  // namespace ldg::test
