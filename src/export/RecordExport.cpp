#include "export/RecordExport.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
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

QString readRecords(sqlite3* db, const RecordQuery& query, WorkbookWriter& writer)
{
    Statement st(db, query.text());
    if (!st.ok())
        return lastError(db);
    for (int i = 0; i < query.values.size(); ++i)
        st.bind(i + 1, query.values[i]);
    sqlite3_stmt* row = st.handle();
    WorkbookWriter::Row fields{};
    int rc;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        for (int k = 0; k < kExportColumns; ++k)
            fields[std::size_t(k)] = reinterpret_cast<const char*>(sqlite3_column_text(row, k));
        if (!writer.addRecord(fields))
            return writer.error();
    }
    return rc == SQLITE_DONE ? QString() : lastError(db);
}

}  // namespace

QString writeRecordsWorkbook(sqlite3* db, const RecordQuery& query,
                             const std::array<QString, kExportColumns>& captions, const QString& path,
                             std::uint32_t sheetRows)
{
    QString error;
    {
        WorkbookWriter writer(path, captions, sheetRows);
        error = writer.error();
        if (error.isEmpty())
            error = readRecords(db, query, writer);
        const QString closed = writer.close();
        if (error.isEmpty())
            error = closed;
    }
    if (!error.isEmpty())
        QFile::remove(path);
    return error;
}

}  // namespace ldg
