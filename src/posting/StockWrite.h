#pragma once
#include <QString>

namespace ldg {

class DataSource;

// How a read-compute-write of one stock field ended.
enum class StockWriteOutcome {
    Written,
    Gone,                // another program removed the record
    Unreadable,          // the record or the result could not be read: database busy or failing
    OldValueOutOfRange,  // the stored value's number lies beyond a double
    NewValueOutOfRange,  // so does the sum
    Refused,             // the database refused the write
};

struct StockWriteResult {
    StockWriteOutcome outcome;
    QString reason;  // SQLite's message, or what was wrong, for Unreadable and Refused
};

// Adds `delta` to the leading number of field ak (k = 1..20) of the record with key
// `key` in `source` and stores the sum as number text. The value is read inside the
// write itself, so the sum is built on what the file holds at that moment, never
// on an older or failed read; anything but Written leaves the record as it was.
// A NULL field counts as 0.
StockWriteResult addToStockField(DataSource& source, long long key, int k, double delta);

}  // namespace ldg
