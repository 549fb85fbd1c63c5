#pragma once
#include "database/Record.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace ldg {

class Database;

// The records of one account table read lately, by key: a grid scrolling back
// and forth reads each record from the database once. When full, the oldest
// read makes room. A read that failed is never kept, so the next use tries again.
class RowCache {
public:
    RowCache(std::shared_ptr<Database> database, const QString& table);

    static constexpr std::size_t kLimit = 1024;

    // The record with key `key`, kept or read now. With NoWait a busy database
    // gives up at once (for painting); otherwise it waits for the connection's
    // busy timeout. The reference is valid until the next call.
    const RecordRow& view(long long key, RowWait wait);
    // A row that tells why no record could be given, for view's callers.
    const RecordRow& failure(RowState state, QString error = {});
    // The record read from the database now, not kept; `stored`, when given,
    // receives its fields as stored.
    RecordRow read(long long key, RowWait wait, StoredFields* stored = nullptr) const;
    // The kept read of `key`, or nullptr.
    RecordRow* find(long long key);
    void forget(long long key) { rows_.erase(key); }
    void clear();

private:
    const RecordRow& keep(long long key, RecordRow&& row);

    std::shared_ptr<Database> database_;
    QString rowSql_;  // a record's fields by key
    struct KeptRow {
        RecordRow row;
        std::size_t slot;
    };
    std::unordered_map<long long, KeptRow> rows_;
    std::vector<long long> slots_;  // keys in reading order, a ring
    std::size_t nextSlot_ = 0;
    RecordRow failed_;  // the last failed read, for view
};

}  // namespace ldg
