#pragma once
#include "database/LoadingResult.h"
#include "database/Record.h"
#include "database/RecordQuery.h"
#include "database/RecordWriter.h"
#include "database/RowCache.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3_stmt;

namespace ldg {

class Database;
class KeyLoader;

// An account's data source: a record source (statement and bound values) over one
// account table, its result, and a current record.
//
// The result holds only the ordered record keys (LoadingResult); fields are read
// on demand and kept a while (RowCache), so memory grows by a few bytes per
// record, not by the records' text. A refresh reads the first screen's keys at
// once and the rest on a thread of its own, so a large result shows before it is
// complete. Whatever needs the whole result (the record count, a move past the
// loaded keys, a command) waits for it here, under waitStarted/waitEnded.
//
// Commands reach records through one door: they name the record by the key the
// user chose, taken when it was chosen, and the data source resolves it after
// whatever waiting is needed. Found, in the result shown or else in the file,
// the command acts on it; gone from the file, it is refused with
// kRecordGoneText; when the rest of a loading result cannot be read, the
// previous result comes back, with the chosen record current where it holds it
// (with no choice in the new result: the record current before it), and the
// command is refused with the reason. Every write goes through the
// RecordWriter. Every failure comes back as its reason, SQLite's message or a
// text of the program's own (kRecordGoneText, kRecordChangedText, ...); "" means success.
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

    // Runs the record source: its first screen at once, the rest in the
    // background. On failure the old result stays (a result still loading gives
    // way to the last complete one) and the reason is returned.
    QString refresh();
    // Runs the record source and waits for its whole result. On failure the
    // previous statement and result are back and the reason is returned.
    QString refreshWhole();
    // Runs the record source once, on the program's connection, handing each row
    // of its statement (all 21 fields) to `eachRow`, which may stop the read with
    // a reason of its own; the keys read become the whole result. On failure it
    // returns the reason the read or `eachRow` gave; the result shown, its
    // statement and its current record stay, but for a result still loading: the
    // last complete one comes back, with the record that was current current
    // where it holds it, and no current record where not.
    QString refreshThrough(const std::function<QString(sqlite3_stmt* row)>& eachRow);

    static constexpr int kFirstScreenRows = LoadingResult::kFirstScreenRows;
    static constexpr long long kEarlyLoadKeys = LoadingResult::kEarlyLoadKeys;

    bool hasResult() const { return result_.statement().has_value(); }
    int recordCount();  // waits for a loading result
    // The keys known so far, without waiting: all of them once loading ended.
    int loadedCount() const { return result_.size(); }
    bool loading() const { return result_.loading(); }
    // Counts the refreshes that succeeded: tells a result from the next one.
    int refreshNumber() const { return refreshNumber_; }
    // True when this result is whole now. Otherwise `then(complete)` runs when
    // its rest arrives (false when it could not be read), unless a newer result
    // replaced it first.
    bool whenComplete(QObject* context, std::function<void(bool complete)> then);
    // Waits for the rest of a loading result, for a view that shows its end.
    void fetchRest();

    // A loading result is never empty and the position never passes its loaded
    // keys, so none of these needs to wait.
    bool bof() const { return result_.size() == 0 || position_ < 0; }
    bool eof() const { return result_.size() == 0 || position_ >= loadedCount(); }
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
    QString field(const QString& name);
    // Record `index` of the result, read from the database on first use. A read
    // that failed is not kept, so the next call tries again. With NoWait a busy
    // database gives up at once (for painting); otherwise it waits for the
    // connection's busy timeout. Only a record past the loaded keys waits for a
    // loading result.
    RecordRow row(int index, RowWait wait = RowWait::Wait) { return rowView(index, wait); }
    // The same without copying: the reference is valid until the next read or
    // change of this data source.
    const RecordRow& rowView(int index, RowWait wait = RowWait::Wait);
    // The key (a21) of record `index`; 0 when there is no such record. Only a
    // record past the loaded keys waits for a loading result.
    long long recordKey(int index);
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

    // The door. Where the record with `key` stands once the result is whole, made
    // current: row >= 0 and no error. A record the result does not hold is looked
    // for in the file: there, row -1 and no error, and commands act on it by its
    // key; else kRecordGoneText, or why the file could not be read. Or why the
    // rest of the result could not be read.
    struct Resolved {
        int row = -1;
        QString error;
    };
    Resolved resolve(long long key);
    // Record `key` as the database holds it now, never an older copy, resolved
    // first: Missing when it is gone, Unreadable with the reason when it or the
    // result could not be read. `stored` receives its fields as stored.
    RecordRow readRecord(long long key, StoredFields* stored = nullptr);
    // Inserts a record; it joins the end of the whole result and becomes current.
    QString addNew(const RecordFields& values);
    // Stores the fields marked in `which` (bit k-1 for ak) into record `key`; with
    // `expected`, only while the record still holds it (else kRecordChangedText).
    // The views then show what the database holds, written or not.
    QString update(long long key, const RecordFields& values, std::bitset<kUserFieldCount> which,
                   const StoredFields* expected = nullptr);
    // Deletes record `key` (with `expected`, as update); when the result holds it,
    // the next record becomes current, else the previous one, else none.
    QString remove(long long key, const StoredFields* expected = nullptr);
    // Replaces field k of record `key` with what `change` makes of its stored
    // value, in one write (RecordWriter::changeField).
    RecordWriter::FieldWrite changeField(long long key, int k, const RecordWriter::FieldChange& change);

signals:
    void resultReplaced();
    // A loading result is complete: records loadedBefore.. joined its end.
    void rowsAppended(int loadedBefore);
    // A caller waits for a loading result (the busy cursor's time).
    void waitStarted();
    void waitEnded();
    // The rest of a result could not be read, and no command reports it: the
    // previous result is back.
    void loadFailed(const QString& error);
    // A loading result ended: complete, or failed and replaced by the previous one.
    void loadingEnded(bool complete);
    void rowChanged(int index);
    void rowInserted(int index);
    void rowRemoved(int index);
    void currentChanged(int index);

protected:
    // Starts the loader of `query`'s keys, reusing `spare`'s memory; throws
    // std::system_error when no thread can be started (virtual so that a test can
    // refuse the thread or watch the loader).
    virtual std::unique_ptr<KeyLoader> newLoader(const RecordQuery& query, KeyList spare);

private:
    QString openDatabase();
    // Runs the record source through `run` (a load of LoadingResult) and shows
    // its result; on failure a load it stopped gives way to the last complete one.
    QString load(const std::function<LoadingResult::Loaded(const RecordQuery&)>& run);
    // After a failed refresh: the statement of the result shown is the record source again.
    void keepShownStatement();
    // Makes the loaded keys the result shown, with the first record current.
    void showNewResult();
    // Shows the result after a failed load brought the previous one back.
    void showRestored(long long chosen);
    void watchLoading();
    // The loader's report, on the window thread.
    void takeLoadedKeys();
    // Waits for a loading result. The whole result keeps the record `named` (a
    // command's), else the current one, current where it holds it; a rest that
    // cannot be read brings the previous result back with `named`, else
    // keyToRestore(), current where it holds it, else none. "" or why.
    QString completeLoading(std::optional<long long> named, bool announceFailure);
    long long currentKey() const;  // 0 when there is no current record
    // The record to make current should the previous result come back: the one
    // the user chose in a loading result, else the one current before it loaded.
    long long keyToRestore() const;
    // "" when the file holds record `key`; else kRecordGoneText or why it could not be read.
    QString findInFile(long long key);
    void moveTo(int position);

    std::shared_ptr<Database> database_;
    QString table_;
    std::optional<RecordQuery> recordSource_;
    LoadingResult result_;
    RowCache rows_;
    RecordWriter writer_;
    int position_ = -1;
    // While a result loads and the user has chosen no record in it: the record
    // current before, not the first one that the new result made current.
    std::optional<long long> keptBeforeLoad_;
    int refreshNumber_ = 0;
};

}  // namespace ldg
