/*
 * Builds the lock fixture from two SQLite connections on one file. On the program's own
 * connection, a stepped SELECT keeps a read open. A second connection makes a write whose COMMIT
 * is refused with SQLITE_BUSY. commit and releaseRead end that read, and the OnWait variants run
 * them once from DataSource::waitStarted. The file also holds the busy-cursor probe and a
 * bulk-insert helper.
 */
#include "support/HeldCommit.h"

#include "database/DataSource.h"
#include "database/Database.h"
#include "support/TestHome.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>

#include <sqlite3.h>

namespace ldg::test {

HeldCommit::HeldCommit(const Database& database, const QString& sql)
{
    sqlite3_prepare_v2(database.handle(), "SELECT a21 FROM table1", -1, &read_, nullptr);
    // With no row in table1, the read holds nothing, so no second connection opens and waiting()
    // stays false.
    if (sqlite3_step(read_) != SQLITE_ROW)
        return;
    sqlite3_open(database.path().toUtf8().constData(), &other_);
    // The && chain stops at the first failed step. waiting_ is true only when the write went
    // through and its COMMIT came back SQLITE_BUSY.
    waiting_ = sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_exec(other_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
               sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_BUSY;
}

HeldCommit::~HeldCommit()
{
    releaseRead();
    // sqlite3_get_autocommit returns zero while the write's transaction is still open. Rolling it
    // back drops its lock before the connection closes.
    if (other_ && !sqlite3_get_autocommit(other_))
        sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other_);
}

void HeldCommit::releaseRead()
{
    // sqlite3_finalize on null does nothing, so releasing twice (releaseRead, then commit or the
    // destructor) is harmless.
    sqlite3_finalize(read_);
    read_ = nullptr;
}

bool HeldCommit::commit()
{
    releaseRead();
    // Retries the COMMIT that was refused, now that the read is gone.
    return sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void HeldCommit::commitOnWait(DataSource& source)
{
    // Qt::SingleShotConnection disconnects after the first emission, so only the first wait
    // commits. The lambda captures this, so the fixture must outlive that emission.
    QObject::connect(&source, &DataSource::waitStarted, &source, [this] { commit(); }, Qt::SingleShotConnection);
}

void HeldCommit::releaseReadOnWait(DataSource& source)
{
    QObject::connect(&source, &DataSource::waitStarted, &source, [this] { releaseRead(); },
                     Qt::SingleShotConnection);
}

BusyCursorProbe::BusyCursorProbe(DataSource& source)
{
    // Connected after the window's own handler, which sets the cursor.
    QObject::connect(&source, &DataSource::waitStarted, &source, [this] {
        ++waits_;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // The bool adds 0 or 1.
        busy_ += cursor && cursor->shape() == Qt::WaitCursor;
    });
}

void addNamedRecords(const TestHome& home, int table, int records)
{
    // The recursive CTE counts from 1 to records. printf pads to seven digits, so i = 42 gives
    // 'name 0000042'.
    home.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                "INSERT INTO table%1 (a1, a2, a3) SELECT 'r' || i, printf('name %07d', i), '0' FROM n")
                     .arg(table)
                     .arg(records));
}

}  // namespace ldg::test
