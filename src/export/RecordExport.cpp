#include "export/RecordExport.h"

#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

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

// Field `k` of the statement's row, as the grid shows it: through the grid's own
// conversion, Statement::text, but for plain UTF-8, which that conversion leaves
// as it is and the writer takes as it is stored. An empty field gets no cell.
bool addField(const Statement& st, int k, WorkbookWriter& writer)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st.handle(), k));
    const int size = sqlite3_column_bytes(st.handle(), k);
    if (bytes && isPlainUtf8(bytes, size))
        return size == 0 || writer.addPlainField(k, bytes, size);
    const QString field = st.text(k);
    return field.isEmpty() || writer.addField(k, field);
}

QString readRecords(sqlite3* db, const RecordQuery& query, WorkbookWriter& writer)
{
    Statement st(db, query.text());
    if (!st.ok())
        return lastError(db);
    for (int i = 0; i < query.values.size(); ++i)
        st.bind(i + 1, query.values[i]);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        if (!writer.beginRecord())
            return writer.error();
        for (int k = 0; k < kExportColumns; ++k)
            if (!addField(st, k, writer))
                return writer.error();
        writer.endRecord();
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
