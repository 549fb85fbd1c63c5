/*
 * Reads single records of one table by key and keeps up to kLimit of them in a ring, the oldest
 * making room. view serves kept rows or reads and keeps new ones, while failed reads go to one
 * shared slot and are never kept. read steps a statement held by the database with the key bound,
 * optionally without waiting on a busy database, and can also return the fields as stored for
 * later comparison by a writer.
 */
#include "database/RowCache.h"

#include "database/Database.h"
#include "database/RecordQuery.h"

#include <sqlite3.h>

#include <optional>

namespace ldg {
namespace {

// Makes the connection give up at once on a busy database while it lives.
class NoBusyWait {
public:
    // The timeout is put back to the database's usual value when the guard ends, on every return
    // path of the read.
    explicit NoBusyWait(sqlite3* db) : db_(db) { sqlite3_busy_timeout(db_, 0); }
    ~NoBusyWait() { sqlite3_busy_timeout(db_, Database::kBusyTimeoutMs); }
    NoBusyWait(const NoBusyWait&) = delete;
    NoBusyWait& operator=(const NoBusyWait&) = delete;

private:
    sqlite3* db_;
};

void readFields(sqlite3_stmt* st, RecordRow& row, StoredFields* stored)
{
    if (stored)  // first: a storage class is only told before a conversion
        *stored = storedFields(st);
    for (int k = 0; k < kUserFieldCount; ++k) {
        const int type = sqlite3_column_type(st, k);
        const bool isNull = type == SQLITE_NULL;
        // A NULL field leaves its value at the default empty string and only sets its null bit.
        row.null[std::size_t(k)] = isNull;
        if (!isNull)
            row.values[std::size_t(k)] =
                storedText(reinterpret_cast<const char*>(sqlite3_column_text(st, k)), sqlite3_column_bytes(st, k));
    }
}

}  // namespace

StoredFields storedFields(sqlite3_stmt* row)
{
    StoredFields fields;
    for (int k = 0; k < kUserFieldCount; ++k) {
        // The storage class is taken before the bytes, since fetching the bytes may convert the
        // value and change the class reported.
        const int type = sqlite3_column_type(row, k);
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, k));
        fields[std::size_t(k)] = {type, QByteArray(bytes, sqlite3_column_bytes(row, k))};
    }
    return fields;
}

RowCache::RowCache(std::shared_ptr<Database> database, const QString& table)
    : database_(std::move(database)),
      rowSql_(QStringLiteral("SELECT ") + userFieldsList() + QStringLiteral(" FROM ") + table +
              QStringLiteral(" WHERE a21 = ?"))
{
}

const RecordRow& RowCache::view(long long key, RowWait wait)
{
    if (auto it = rows_.find(key); it != rows_.end())
        return it->second.row;
    RecordRow row = read(key, wait);
    // A failed read replaces failed_ and is not kept, so the next view of the key reads the
    // database again; the reference stays valid only until the next call.
    if (row.state != RowState::Read) {
        failed_ = std::move(row);
        return failed_;
    }
    return keep(key, std::move(row));
}

const RecordRow& RowCache::failure(RowState state, QString error)
{
    failed_ = failedRow(state, std::move(error));
    return failed_;
}

RecordRow RowCache::read(long long key, RowWait wait, StoredFields* stored) const
{
    if (!database_->isOpen())
        return failedRow(RowState::Unreadable, QStringLiteral("the database is not open"));
    sqlite3* db = database_->handle();
    std::optional<NoBusyWait> noWait;
    if (wait == RowWait::NoWait)
        noWait.emplace(db);
    sqlite3_stmt* st = database_->keptStatement(rowSql_);
    if (!st)
        return failedRow(RowState::Unreadable, lastError(db));
    sqlite3_bind_int64(st, 1, key);
    RecordRow row;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        readFields(st, row, stored);
    else if (rc == SQLITE_DONE)
        row = failedRow(RowState::Missing);  // removed behind our back
    else
        row = failedRow(RowState::Unreadable, lastError(db));
    // Resetting the kept statement ends its read, so it holds no read lock after this call.
    sqlite3_reset(st);  // ends the read
    return row;
}

RecordRow* RowCache::find(long long key)
{
    const auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : &it->second.row;
}

// Keeps a row read, in place of the oldest one kept when the cache is full.
const RecordRow& RowCache::keep(long long key, RecordRow&& row)
{
    std::size_t slot = slots_.size();
    // The first kLimit keys fill the ring in order; after that nextSlot_ walks 0 to kLimit-1
    // round, so the 1025th read takes slot 0 and evicts the key read first.
    if (slot < kLimit) {
        slots_.push_back(key);
    } else {
        slot = nextSlot_;
        nextSlot_ = (nextSlot_ + 1) % kLimit;
        // The old entry is erased only when it still sits in this slot, since a key forgotten and
        // read again lives in a newer slot and must stay.
        if (auto old = rows_.find(slots_[slot]); old != rows_.end() && old->second.slot == slot)
            rows_.erase(old);
        slots_[slot] = key;
    }
    return rows_.insert_or_assign(key, KeptRow{std::move(row), slot}).first->second.row;
}

void RowCache::clear()
{
    rows_.clear();
    slots_.clear();
    nextSlot_ = 0;
}

}  // namespace ldg
