#include "export/RecordExport.h"

#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>

namespace ldg {

QString exportFolder()
{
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
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + QStringLiteral(" (%1).xlsx").arg(n));
    return path;
}

namespace {

// Field `k` of the statement's row into `field`, as the grid shows it: through the
// grid's own conversion, Statement::text. ASCII, which that conversion leaves as
// it is, is copied into the buffer `field` already holds, saving an allocation
// per cell.
void readField(const Statement& st, int k, QString& field)
{
    const auto* bytes = sqlite3_column_text(st.handle(), k);
    const int size = sqlite3_column_bytes(st.handle(), k);
    if (!bytes || !std::all_of(bytes, bytes + size, [](unsigned char b) { return b < 0x80; })) {
        field = st.text(k);
        return;
    }
    field.resize(size);
    QChar* out = field.data();
    for (int i = 0; i < size; ++i)
        out[i] = QChar(char16_t(bytes[i]));
}

QString readRecords(sqlite3* db, const RecordQuery& query, WorkbookWriter& writer)
{
    Statement st(db, query.text());
    if (!st.ok())
        return lastError(db);
    for (int i = 0; i < query.values.size(); ++i)
        st.bind(i + 1, query.values[i]);
    WorkbookWriter::Row fields;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        for (int k = 0; k < kExportColumns; ++k)
            readField(st, k, fields[std::size_t(k)]);
        if (!writer.addRecord(fields))
            return writer.error();
    }
    return rc == SQLITE_DONE ? QString() : lastError(db);
}

}  // namespace

QString writeRecordsWorkbook(sqlite3* db, const RecordQuery& query,
                             const std::array<QString, kExportColumns>& captions, const QString& path,
                             CutCells* cut, std::uint32_t sheetRows)
{
    removeUnfinishedWorkbooks(QFileInfo(path).absolutePath());
    WorkbookWriter writer(path, captions, sheetRows);
    if (QString error = writer.error().isEmpty() ? readRecords(db, query, writer) : writer.error(); !error.isEmpty()) {
        writer.discard();
        return error;
    }
    if (cut)
        *cut = writer.cutCells();
    return writer.close();
}

void removeUnfinishedExports()
{
    removeUnfinishedWorkbooks(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    removeUnfinishedWorkbooks(QDir::homePath());
}

}  // namespace ldg
