#pragma once
#include <QString>

struct sqlite3;

namespace ldg {

// How a read-compute-write of one stock field ended.
enum class StockWriteOutcome {
    Written,
    Unreadable,          // the field could not be read: database busy or failing, record gone
    OldValueOutOfRange,  // the stored value's number lies beyond a double
    NewValueOutOfRange,  // so does the sum
    Refused,             // the database refused the write
};

struct StockWriteResult {
    StockWriteOutcome outcome;
    QString reason;  // SQLite's message, or what was wrong, for Unreadable and Refused
};

// Adds `delta` to the leading number of field ak (k = 1..20) of the record with key
// `key` in `table` and stores the sum as number text. The value is read inside the
// write transaction itself, so the sum is built on what the file holds at that
// moment, never on an older or failed read; anything but Written leaves the record
// as it was. A NULL field counts as 0.
StockWriteResult addToStockField(sqlite3* db, const QString& table, long long key, int k, double delta);

}  // namespace ldg
