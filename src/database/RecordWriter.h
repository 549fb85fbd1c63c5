#pragma once
#include "database/Record.h"

#include <QString>

#include <bitset>
#include <functional>
#include <memory>
#include <optional>
#include <span>

struct sqlite3;

namespace ldg {

class Database;

// Why a write found the record other than the caller last read it.
inline const QString kRecordChangedText = QStringLiteral("another program changed the record meanwhile");

// Every change to the records of one account table. Each runs in a write
// transaction of its own, taken before anything is read, that commits only when
// the change did exactly what was asked: a refused write leaves nothing behind.
// Reads of the file still running on other connections finish first, so that
// their read lock never holds the write back. Every failure comes back as
// SQLite's message or one of the record texts; "" means success.
class RecordWriter {
public:
    RecordWriter(std::shared_ptr<Database> database, QString table);

    // Inserts a record; `key` receives its key.
    QString insert(const RecordFields& values, long long& key);
    // Stores the fields marked in `which` (bit k-1 for ak) into record `key`; with
    // none marked it still checks that the record is there. With `expected`, only
    // while the record holds those fields as stored, else kRecordChangedText.
    QString update(long long key, const RecordFields& values, std::bitset<kUserFieldCount> which,
                   const StoredFields* expected = nullptr);
    // Deletes record `key`; with `expected`, as update.
    QString remove(long long key, const StoredFields* expected = nullptr);

    // What a field change makes of the stored text: the new text, or none and
    // why not (without a reason the write still fails, with a reason of its own).
    using FieldChange = std::function<std::optional<QString>(const QString& stored, QString& refusal)>;
    struct FieldWrite {
        QString error;        // "" when written
        bool readable = true;  // false when the record could not be read (gone, busy, failing)
    };
    // Replaces field k (1..20) of record `key` with what `change` makes of its
    // value, read inside the same transaction: no other program can change the
    // field between the read and the write. NULL reads as "".
    FieldWrite changeField(long long key, int k, const FieldChange& change);

private:
    // Opens the database, takes the write lock, runs `body` and commits when it
    // returns ""; else rolls back.
    QString inTransaction(const std::function<QString(sqlite3*)>& body);
    // "" when record `key` holds `expected`.
    QString checkHolds(sqlite3* db, long long key, const StoredFields& expected) const;
    QString runOne(sqlite3* db, const QString& sql, std::span<const QString> values, long long key) const;

    std::shared_ptr<Database> database_;
    QString table_;
};

}  // namespace ldg
