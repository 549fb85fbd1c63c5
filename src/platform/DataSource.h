#pragma once
#include "platform/KeyList.h"
#include "platform/RecordQuery.h"

#include <QObject>
#include <QString>

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace ldg {

class Database;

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

// An account's data source: a record source (statement and bound values) over one
// account table, its result, and a current record.
//
// The result holds only the ordered record keys; fields are read on demand, so
// memory grows by a few bytes per record, not by the records' text. A refresh that
// fails keeps the old result. Every failure comes back as SQLite's message; ""
// means success.
//
// Positions follow a record set's rules: before the first record (beginning of
// file), on record 0..count-1, or after the last (end of file).
class DataSource : public QObject {
    Q_OBJECT
public:
    DataSource(std::shared_ptr<Database> database, QString table, QObject* parent = nullptr);
    ~DataSource() override;

    const QString& table() const { return table_; }
    const Database& database() const { return *database_; }

    void setRecordSource(const RecordQuery& query);
    const std::optional<RecordQuery>& recordSource() const { return recordSource_; }
    QString recordSourceText() const;  // "" while there is none

    // Runs the record source and swaps in its result; on failure the old result
    // stays and the reason is returned.
    QString refresh();

    bool hasResult() const { return hasResult_; }
    int recordCount() const { return int(keys_.size()); }
    bool bof() const { return keys_.empty() || position_ < 0; }
    bool eof() const { return keys_.empty() || position_ >= recordCount(); }
    int currentRecord() const { return (bof() || eof()) ? -1 : position_; }

    // Moves return false, and move nothing, where a record set refuses the move.
    bool moveFirst();
    bool movePrevious();
    bool moveNext();
    bool moveLast();
    // Makes record `index` current (the grid's row selection); -1 leaves no current record.
    void setCurrentRecord(int index);

    // A field of the current record by name ("a1".."a20"); "" when it is NULL or
    // there is no current record.
    QString field(const QString& name) const;
    // Record `index` of the result, read from the database on first use. A read
    // that failed is not kept, so the next call tries again. With NoWait a busy
    // database gives up at once (for painting); otherwise it waits for the
    // connection's busy timeout.
    RecordRow row(int index, RowWait wait = RowWait::Wait) const;
    // Record `index` read again from the database without waiting, for a record
    // another program may have changed: the views are told when it differs from
    // what they show. A read that fails leaves what was read before in place.
    RecordRow rereadRow(int index);

    // Inserts a record; it joins the end of the result and becomes current.
    QString addNew(const RecordFields& values);
    // Stores all twenty fields into the current record.
    QString update(const RecordFields& values);
    // Stores `value` into field k (1..20) of the current record alone.
    QString updateField(int k, const QString& value);
    // Deletes the current record; the next record becomes current, else the
    // previous one, else none.
    QString deleteCurrent();

signals:
    void resultReplaced();
    void rowChanged(int index);
    void rowInserted(int index);
    void rowRemoved(int index);
    void currentChanged(int index);

private:
    QString openDatabase();
    // Runs one insert, update or delete with `values` and then `key` (when not 0)
    // bound in order, in a transaction that commits only when it changed exactly
    // one record.
    QString runWrite(const QString& sql, std::span<const QString> values, long long key);
    RecordRow readRow(long long key) const;
    void moveTo(int position);

    std::shared_ptr<Database> database_;
    QString table_;
    std::optional<RecordQuery> recordSource_;
    bool hasResult_ = false;
    KeyList keys_;
    int position_ = -1;
    mutable std::unordered_map<long long, RecordRow> rowCache_;
};

}  // namespace ldg
