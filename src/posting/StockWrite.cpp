#include "posting/StockWrite.h"

#include "platform/Database.h"
#include "platform/NumberText.h"

#include <sqlite3.h>

namespace ldg {
namespace {

StockWriteResult readComputeWrite(sqlite3* db, const QString& table, long long key, int k, double delta)
{
    LeadingNumber old;
    {
        Statement read(db, QStringLiteral("SELECT ") + fieldName(k) + QStringLiteral(" FROM ") + table +
                               QStringLiteral(" WHERE a21 = ?"));
        if (!read.ok())
            return {StockWriteOutcome::Unreadable, lastError(db)};
        read.bind(1, key);
        const int rc = read.step();
        if (rc == SQLITE_DONE)
            return {StockWriteOutcome::Unreadable, kRecordGoneText};
        if (rc != SQLITE_ROW)
            return {StockWriteOutcome::Unreadable, lastError(db)};
        old = valueOf(read.text(0));
    }
    if (old.overflow)
        return {StockWriteOutcome::OldValueOutOfRange, {}};
    const auto sum = numberText(old.value + delta);
    if (!sum)
        return {StockWriteOutcome::NewValueOutOfRange, {}};

    Statement write(db, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + fieldName(k) +
                            QStringLiteral(" = ? WHERE a21 = ?"));
    if (!write.ok())
        return {StockWriteOutcome::Refused, lastError(db)};
    write.bind(1, *sum);
    write.bind(2, key);
    if (QString error = changedExactlyOne(db, write.step()); !error.isEmpty())
        return {StockWriteOutcome::Refused, error};
    return {StockWriteOutcome::Written, {}};
}

}  // namespace

StockWriteResult addToStockField(sqlite3* db, const QString& table, long long key, int k, double delta)
{
    if (!db)
        return {StockWriteOutcome::Unreadable, QStringLiteral("the database is not open")};
    // IMMEDIATE takes the write lock before the read: no other program can change
    // the field between the read and the write.
    if (QString error = runFixed(db, QStringLiteral("BEGIN IMMEDIATE")); !error.isEmpty())
        return {StockWriteOutcome::Unreadable, error};
    StockWriteResult result = readComputeWrite(db, table, key, k, delta);
    if (result.outcome == StockWriteOutcome::Written) {
        if (QString error = runFixed(db, QStringLiteral("COMMIT")); !error.isEmpty())
            result = {StockWriteOutcome::Refused, error};
    }
    if (!sqlite3_get_autocommit(db))
        runFixed(db, QStringLiteral("ROLLBACK"));  // nothing of an unfinished posting stays
    return result;
}

}  // namespace ldg
