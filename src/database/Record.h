#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <bitset>

struct sqlite3_stmt;

namespace ldg {

inline constexpr int kUserFieldCount = 20;  // a1..a20; a21 is the record key

// The twenty user fields of a record, a1 first.
using RecordFields = std::array<QString, kUserFieldCount>;

// How a read of one record ended.
enum class RowState {
    Read,        // the record's fields
    Missing,     // no such record: removed behind our back, or no such row index
    Unreadable,  // the database could not be read (busy, locked, I/O error)
};

// Whether a read waits for a database that another program holds busy.
enum class RowWait { Wait, NoWait };

struct RecordRow {
    RecordFields values;           // NULL reads as ""; all empty unless state is Read
    std::bitset<kUserFieldCount> null;
    RowState state = RowState::Read;
    QString error;                 // why an unreadable record could not be read

    bool readable() const { return state == RowState::Read; }
};

// A row that gives no record, and why.
inline RecordRow failedRow(RowState state, QString error = {})
{
    RecordRow row;
    row.null.set();
    row.state = state;
    row.error = std::move(error);
    return row;
}

// One field as the database stores it: its storage class and its bytes. Two
// reads of a field that nobody changed give equal values, whatever the bytes
// (no valid text, a blob, NULL).
struct StoredField {
    int type = 0;  // SQLite's storage class
    QByteArray bytes;
    bool operator==(const StoredField&) const = default;
};
// A record's twenty fields as stored: what a write checks the record still holds.
using StoredFields = std::array<StoredField, kUserFieldCount>;
// The first twenty columns of the statement's row, as stored.
StoredFields storedFields(sqlite3_stmt* row);

}  // namespace ldg
