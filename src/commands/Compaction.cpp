#include "commands/Compaction.h"

#include "database/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace ldg {
namespace {

constexpr int kAccountTables = 3;
// The header's write and read versions (bytes 18 and 19) of a database in write-ahead log mode.
constexpr int kWriteAheadLogVersion = 2;
const QString kTemporaryName = QStringLiteral("Temporary Database.db");
using TableCounts = std::array<long long, kAccountTables>;

// A connection that is always closed; opened read-only, so the file is never written.
class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            error_ = lastError(db_);
        else {
            Database::registerTextFunctions(db_);
            // Whole-file passes (copy, check, counts) read through a mapping, not page copies.
            sqlite3_exec(db_, "PRAGMA mmap_size=4294967296", nullptr, nullptr, nullptr);
        }
    }
    ~ReadOnlyConnection() { sqlite3_close_v2(db_); }
    ReadOnlyConnection(const ReadOnlyConnection&) = delete;
    ReadOnlyConnection& operator=(const ReadOnlyConnection&) = delete;

    const QString& error() const { return error_; }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    QString error_;
};

QString countRecords(sqlite3* db, TableCounts& counts)
{
    for (int n = 1; n <= kAccountTables; ++n) {
        Statement st(db, QStringLiteral("SELECT count(*) FROM table%1").arg(n));
        if (!st.ok() || st.step() != SQLITE_ROW)
            return lastError(db);
        counts[std::size_t(n - 1)] = st.integer(0);
    }
    return {};
}

// Why the file cannot be copied safely now, or "" when it can. A journal of a
// transaction that did not end holds part of the database. A database in
// write-ahead log mode, or with a log or shared-memory file beside it, may be open
// in another program, which would go on writing into a log beside the new file
// and damage it; and a connection to it would leave such files behind. The
// header says so before SQLite ever opens the file.
QString notSafeToCopy(const QString& file)
{
    const QFileInfo journal(file + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() > 0)
        return QStringLiteral("an unfinished transaction is left in %1").arg(journal.filePath());
    for (const char* suffix : {"-wal", "-shm"}) {
        const QFileInfo side(file + QLatin1String(suffix));
        if (side.exists() || side.isSymLink())
            return QStringLiteral("%1 lies beside it: another program may have it open").arg(side.filePath());
    }
    QFile header(file);
    if (!header.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(file);
    const QByteArray versions = header.read(20).mid(18);
    if (versions.contains(char(kWriteAheadLogVersion)))
        return QStringLiteral("it is in write-ahead log mode, which other programs may be using");
    return {};
}

// The header's change counter: every committed write moves it.
QByteArray changeCounter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return {};
    return file.read(4);
}

QString removeStale(const QString& destination)
{
    for (const QString& path : {destination, destination + QStringLiteral("-journal")}) {
        const QFileInfo info(path);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
            return QStringLiteral("cannot remove the old file %1").arg(path);
    }
    return {};
}

QString copyCompacted(const QString& source, const QString& destination, TableCounts& counts)
{
    ReadOnlyConnection db(source);
    if (!db.error().isEmpty())
        return db.error();
    // The copy is written without SQLite's own syncs: it is checked, synced whole and only then
    // renamed over the database, so a copy cut short by a crash is never used.
    sqlite3_exec(db.handle(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (QString error = countRecords(db.handle(), counts); !error.isEmpty())
        return error;
    Statement vacuum(db.handle(), QStringLiteral("VACUUM INTO ?"));
    if (!vacuum.ok())
        return lastError(db.handle());
    vacuum.bind(1, destination);
    if (vacuum.step() != SQLITE_DONE)
        return lastError(db.handle());
    return {};
}

QString checkCopy(const QString& destination, const TableCounts& expected)
{
    ReadOnlyConnection db(destination);
    if (!db.error().isEmpty())
        return db.error();
    Statement check(db.handle(), QStringLiteral("PRAGMA integrity_check"));
    if (!check.ok() || check.step() != SQLITE_ROW)
        return lastError(db.handle());
    if (const QString verdict = check.text(0); verdict != QLatin1String("ok"))
        return QStringLiteral("the compacted copy is damaged: %1").arg(verdict);
    TableCounts counts{};
    if (QString error = countRecords(db.handle(), counts); !error.isEmpty())
        return error;
    if (counts != expected)
        return QStringLiteral("the compacted copy does not hold every record");
    return {};
}

QString syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("cannot open %1").arg(path);
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced ? QString() : QStringLiteral("cannot write %1 to the disk").arg(path);
}

QString replace(const QString& source, const QString& destination, const QByteArray& counterBefore)
{
    if (changeCounter(source) != counterBefore)
        return QStringLiteral("the database changed while it was compacted");
    if (QString error = notSafeToCopy(source); !error.isEmpty())
        return error;  // another program opened it meanwhile
    QFile::setPermissions(destination, QFile::permissions(source));
    if (std::rename(QFile::encodeName(destination).constData(), QFile::encodeName(source).constData()) != 0)
        return QStringLiteral("cannot replace %1").arg(source);
    // The rename itself is on disk once the folder is.
    syncPath(QFileInfo(source).absolutePath(), O_RDONLY | O_DIRECTORY);
    return {};
}

}  // namespace

QString databaseFileBehind(const QString& databasePath)
{
    const QString target = QFileInfo(databasePath).canonicalFilePath();
    return target.isEmpty() ? databasePath : target;
}

QString temporaryDatabasePath(const QString& databasePath)
{
    return QFileInfo(databaseFileBehind(databasePath)).dir().filePath(kTemporaryName);
}

void removeLeftoverTemporaryDatabase(const QString& databasePath)
{
    // Beside the link too: that is where a compaction put it before links were followed.
    for (const QString& temporary :
         {QFileInfo(databasePath).dir().filePath(kTemporaryName), temporaryDatabasePath(databasePath)})
        // A kill while the copy was written can leave its journal as well. Compaction only ever
        // writes plain files there: a link of that name is the user's.
        for (const QString& leftover : {temporary, temporary + QStringLiteral("-journal")})
            if (const QFileInfo info(leftover); info.isFile() && !info.isSymLink())
                QFile::remove(leftover);
}

QString CompactData(const QString& databasePath, const QString& destination, const CompactionFault& fault)
{
    const QString source = databaseFileBehind(databasePath);
    if (!QFileInfo(source).isFile())
        return QStringLiteral("%1 does not exist").arg(databasePath);
    if (QString error = notSafeToCopy(source); !error.isEmpty())
        return error;
    const QByteArray counter = changeCounter(source);

    TableCounts counts{};
    std::future<QString> synced;
    const std::pair<CompactionStep, std::function<QString()>> steps[] = {
        {CompactionStep::RemoveStale, [&] { return removeStale(destination); }},
        {CompactionStep::Copy, [&] { return copyCompacted(source, destination, counts); }},
        // The check reads the copy from memory while the kernel writes it out: both run at once
        // (or one after the other, when no thread can be started).
        {CompactionStep::Check,
         [&] {
             synced = std::async(std::launch::async | std::launch::deferred,
                                 [&] { return syncPath(destination, O_RDONLY); });
             return checkCopy(destination, counts);
         }},
        {CompactionStep::Sync, [&] { return synced.get(); }},
        // The fault comes before the replacement here: a failed rename changes nothing.
        {CompactionStep::Replace, [] { return QString(); }},
    };
    QString error;
    for (const auto& [which, work] : steps) {
        error = work();
        if (error.isEmpty() && fault)
            error = fault(which);
        if (!error.isEmpty())
            break;
    }
    if (error.isEmpty())
        error = replace(source, destination, counter);
    if (!error.isEmpty()) {
        if (synced.valid())
            synced.wait();
        removeStale(destination);
    }
    return error;
}

}  // namespace ldg
