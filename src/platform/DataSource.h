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
class KeyLoader;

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
// A refresh reads the first screen's keys at once and the rest on a thread of its
// own (KeyLoader), so a large result shows before it is complete. Until it is,
// the result is loading: loadedCount() keys are known and every call that needs
// the whole result (the record count, a move past the loaded keys, a write)
// waits for it first, so to every caller the result is always complete.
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
    // stays and the reason is returned. Where no thread can be started for the
    // rest of a large result, it is read here.
    QString refresh();

    // How many keys the first screen reads before the rest is read on a thread.
    static constexpr int kFirstScreenRows = 128;
    // A table whose record keys reach this far has its whole result read on the
    // loader's thread from the start, beside the first screen's own read: a large
    // result then takes the time of the slower read, not of both.
    static constexpr long long kEarlyLoadKeys = 16 * kFirstScreenRows;

    bool hasResult() const { return hasResult_; }
    int recordCount() const;  // waits for a loading result
    // The keys known so far, without waiting: all of them once loading ended.
    int loadedCount() const { return int(keys_.size()); }
    bool loading() const { return loader_ != nullptr; }
    // Counts the refreshes that succeeded: tells a result from the next one.
    int refreshNumber() const { return refreshNumber_; }
    // Waits, with waitStarted/waitEnded around it, for the rest of a loading result.
    // A rest that cannot be read brings the previous result and statement back and
    // is reported with loadFailed.
    void finishLoading() const;
    // The same for a command that reports the outcome of its own refresh: "" when
    // the result is complete, else why its rest could not be read (the previous
    // result and statement are back, and loadFailed is not emitted).
    QString completeResult();
    // Waits in the same way for every result still being read from the database
    // file, this one's and the other accounts': their reads would hold a write back.
    void finishBackgroundReads();

    // A loading result is never empty and the position never passes its loaded
    // keys, so none of these needs to wait.
    bool bof() const { return keys_.empty() || position_ < 0; }
    bool eof() const { return keys_.empty() || position_ >= loadedCount(); }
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
    // The same for a loaded record, without copying: the reference is valid until
    // the next read or change of this data source.
    const RecordRow& rowView(int index, RowWait wait = RowWait::Wait) const;
    // The key (a21) of record `index`; 0 when there is no such record. Only a
    // record past the loaded keys waits for a loading result.
    long long recordKey(int index) const;
    // Forgets what was read of record `index`, so that its next read asks the
    // database: after a write made beside the data source, or to see what another
    // program changed. The grid shows the row again.
    void forgetRow(int index);
    // The same for the record with key `key`; the grid shows it again when it is
    // the current record.
    void forgetRecord(long long key);
    // Record `index` read again from the database without waiting, for a record
    // another program may have changed: the views are told when it differs from
    // what they show. A read that fails leaves what was read before in place.
    RecordRow rereadRow(int index);

    // The writes to the current record take its key before they wait for a
    // loading result: a whole result that replaces the first screen moves the
    // record the user chose, and the write still goes to that record.

    // Inserts a record; it joins the end of the result and becomes current.
    QString addNew(const RecordFields& values);
    // Stores all twenty fields into the current record.
    QString update(const RecordFields& values);
    // Stores the fields marked in `which` (bit k-1 for ak) into the current record
    // and leaves every other field's value as it is; with none marked it still
    // checks that the record is there.
    QString updateFields(const RecordFields& values, std::bitset<kUserFieldCount> which);
    // Stores `value` into field k (1..20) of the current record alone.
    QString updateField(int k, const QString& value);
    // Deletes the current record; the next record becomes current, else the
    // previous one, else none.
    QString deleteCurrent();

signals:
    void resultReplaced();
    // A loading result is complete: records loadedBefore.. joined its end.
    void rowsAppended(int loadedBefore);
    // A caller waits for a loading result (the busy cursor's time).
    void waitStarted();
    void waitEnded();
    // The rest of a result could not be read: the previous result is back.
    void loadFailed(const QString& error);
    // A loading result ended: complete, or failed and replaced by the previous one.
    void loadingEnded(bool complete);
    void rowChanged(int index);
    void rowInserted(int index);
    void rowRemoved(int index);
    void currentChanged(int index);

protected:
    // Starts the loader of the rest of the result; throws std::system_error when
    // no thread can be started (virtual so that a test can refuse the thread).
    virtual std::unique_ptr<KeyLoader> newLoader();

private:
    QString openDatabase();
    // Runs one insert, update or delete with `values` and then `key` (when not 0)
    // bound in order, in a transaction that commits only when it changed exactly
    // one record.
    QString runWrite(const QString& sql, std::span<const QString> values, long long key);
    void readRow(long long key, RecordRow& row) const;
    void moveTo(int position);
    bool largeTable() const;
    // A new loader, or none when no thread can be started.
    std::unique_ptr<KeyLoader> tryNewLoader();
    void startLoading(std::unique_ptr<KeyLoader> loader);
    void discard(std::unique_ptr<KeyLoader> loader) const;
    // The loader's report, on the window thread.
    void takeLoadedKeys();
    void stopLoading() const;
    // Waits for a loading result; "" or why its rest could not be read.
    QString completeLoading(bool announceFailure) const;
    long long currentKey() const;  // 0 when there is no current record
    // The current record's key, then waits for a loading result.
    long long chosenKeyOnceLoaded();
    // The whole result; where it does not begin with the loaded keys, the record
    // that was current stays current, found by its key (none when it is gone).
    void takeWholeResult(KeyList&& whole) const;
    void restorePrevious() const;
    void keepSpare(KeyList&& keys) const;
    const RecordRow& failure(RowState state, QString error = {}) const;
    const RecordRow& remember(long long key, RecordRow&& row) const;
    void forget(long long key) const;
    void clearRows() const;

    std::shared_ptr<Database> database_;
    QString table_;
    QString rowSql_;  // a record's fields by key
    std::optional<RecordQuery> recordSource_;
    std::optional<RecordQuery> resultSource_;   // the statement of the result held
    std::optional<RecordQuery> previousSource_;  // ... and of previous_
    bool hasResult_ = false;
    bool previousHadResult_ = false;
    int refreshNumber_ = 0;
    // Completing a loading result changes what the caller sees no more than
    // reading a field does: it is kept in mutable members.
    mutable KeyList keys_;
    mutable KeyList spare_;     // a previous result's memory, refilled by the next load
    mutable KeyList previous_;  // the result a loading one replaced, until it completes
    mutable int previousPosition_ = -1;
    mutable std::unique_ptr<KeyLoader> loader_;
    mutable int position_ = -1;

    // Rows read lately, by key; when full, the oldest read makes room.
    struct CachedRow {
        RecordRow row;
        std::size_t slot;
    };
    mutable std::unordered_map<long long, CachedRow> rowCache_;
    mutable std::vector<long long> cacheSlots_;  // keys in reading order, a ring
    mutable std::size_t nextSlot_ = 0;
    mutable RecordRow failed_;  // the last failed read, for rowView
};

}  // namespace ldg
