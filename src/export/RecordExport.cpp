/*
 * Writes the rows of one read of an account's result into a new workbook in the export folder.
 * exportRecords runs a single DataSource::refreshThrough and creates a RecordsWorkbook only when
 * the first row arrives, after the optional firstRow callback. That workbook first clears leftover
 * temporary files from its folder and then opens its WorkbookWriter. Each row is written field by
 * field, and a refused row stops the read with the writer's reason. Afterwards the read error, the
 * write error and whether any row came decide whether the workbook is discarded, skipped or closed
 * under its name.
 */
#include "export/RecordExport.h"

#include "database/DataSource.h"
#include "database/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <optional>

namespace ldg {

QString exportFolder()
{
    // A documents location that is empty or names no directory falls back to the home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString newExportPath(const QString& folder, const QDateTime& when)
{
    const QString stem =
        QStringLiteral("Ledgora Export ") + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".xlsx"));
    // Counting starts at 2, so a taken "stem.xlsx" becomes "stem (2).xlsx", then "stem (3).xlsx",
    // until a name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + QStringLiteral(" (%1).xlsx").arg(n));
    return path;
}

namespace {

// Field `k` of the statement's row, as the grid shows it: through the grid's own
// conversion, storedText, but for plain UTF-8, which that conversion leaves as it
// is and the writer takes as it is stored. An empty field gets no cell.
bool addField(sqlite3_stmt* row, int k, WorkbookWriter& writer)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, k));
    const int size = sqlite3_column_bytes(row, k);
    // An empty field returns true without writing, which leaves its cell empty.
    if (bytes && isPlainUtf8(bytes, size))
        return size == 0 || writer.addPlainField(k, bytes, size);
    const QString field = bytes ? storedText(bytes, size) : QString();
    return field.isEmpty() || writer.addField(k, field);
}

// `path`, once its folder holds nothing that earlier exports left unfinished.
const QString& inClearedFolder(const QString& path)
{
    // Runs from the member initializer, so leftovers are removed before writer_ creates its own
    // temporary file in the same folder.
    removeUnfinishedWorkbooks(QFileInfo(path).absolutePath());
    return path;
}

}  // namespace

RecordsWorkbook::RecordsWorkbook(const QString& path, const std::array<QString, kExportColumns>& captions,
                                 std::uint32_t sheetRows)
    : writer_(inClearedFolder(path), captions, sheetRows)
{
}

QString RecordsWorkbook::addRow(sqlite3_stmt* row)
{
    if (!writer_.beginRecord())
        return writer_.error();
    for (int k = 0; k < kExportColumns; ++k)
        if (!addField(row, k, writer_))
            return writer_.error();
    writer_.endRecord();
    return {};
}

QString RecordsWorkbook::close(CutCells* cut)
{
    if (cut)
        *cut = writer_.cutCells();
    return writer_.close();
}

ResultExport exportRecords(DataSource& source, const QString& path, const std::array<QString, kExportColumns>& captions,
                           const std::function<void()>& firstRow, std::uint32_t sheetRows)
{
    std::optional<RecordsWorkbook> workbook;
    QString writeError;
    // A row the workbook refuses stops the read with the workbook's reason.
    const QString readError = source.refreshThrough([&](sqlite3_stmt* row) {
        // Creating the workbook lazily means an empty result makes no file and calls firstRow at
        // most once.
        if (!workbook) {
            if (firstRow)
                firstRow();
            workbook.emplace(path, captions, sheetRows);
        }
        // Once the workbook holds an error, for example because it could not be created, every row
        // returns that error.
        writeError = workbook->error().isEmpty() ? workbook->addRow(row) : workbook->error();
        return writeError;
    });
    ResultExport result;
    result.started = workbook.has_value();
    // A read error with no write error means the read itself failed, not a row the workbook
    // refused.
    if (!readError.isEmpty() && writeError.isEmpty()) {
        if (workbook)
            workbook->discard();
        result.outcome = ResultExport::Outcome::ReadFailed;
        result.error = readError;
        return result;
    }
    if (!workbook) {
        result.outcome = ResultExport::Outcome::NoRecords;
        return result;
    }
    if (!writeError.isEmpty())
        workbook->discard();
    // With no write error, close() returns "" or why writing or naming the file failed.
    result.error = writeError.isEmpty() ? workbook->close(&result.cut) : writeError;
    if (!result.error.isEmpty())
        result.outcome = ResultExport::Outcome::WriteFailed;
    return result;
}

void removeUnfinishedExports()
{
    // These are the two folders that exportFolder() can return.
    removeUnfinishedWorkbooks(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    removeUnfinishedWorkbooks(QDir::homePath());
}

}  // namespace ldg
