/*
 * Keeps an account's query result as an ordered list of record keys, and reads a record's twenty
 * user fields by key only when it is asked for, caching recent rows. refresh reads the first
 * screen of keys on the program's own connection and hands any rest to a KeyLoader, whose report
 * is queued back to this object. Every call that needs the whole result goes through
 * completeLoading, which waits and then either takes the whole key list or restores the previous
 * result. Writes run in an immediate transaction after background reads finish, then drop the
 * cached row so the next read shows what the database holds. Key lists no longer needed are parked
 * in spare_ so the next loader can reuse their memory.
 */
#include "platform/DataSource.h"

#include "platform/Database.h"
#include "platform/KeyLoader.h"

#include <sqlite3.h>

#include <algorithm>

namespace ldg {
namespace {

// The most rows remember keeps; past this, new rows take over the slots of the oldest in a ring.
constexpr std::size_t kRowCacheLimit = 1024;
const QString kNoCurrentRecordText = QStringLiteral("there is no current record");

// "a1,...,a20"
const QString& userFieldsList()
{
    // The first kUserFieldCount comma-separated names of allFieldsList, computed once on first
    // use.
    static const QString list = allFieldsList().section(QLatin1Char(','), 0, kUserFieldCount - 1);
    return list;
}

// Every field is marked NULL, so a failed row reads as empty fields, as RecordRow's values promise
// for any state but Read.
RecordRow failedRow(RowState state, QString error = {})
{
    RecordRow row;
    row.null.set();
    row.state = state;
    row.error = std::move(error);
    return row;
}

// Makes the connection give up at once on a busy database while it lives.
class NoBusyWait {
public:
    // A timeout of 0 makes a busy database fail the read at once; the destructor puts
    // Database::kBusyTimeoutMs back whichever way the read ended.
    explicit NoBusyWait(sqlite3* db) : db_(db) { sqlite3_busy_timeout(db_, 0); }
    ~NoBusyWait() { sqlite3_busy_timeout(db_, Database::kBusyTimeoutMs); }
    NoBusyWait(const NoBusyWait&) = delete;
    NoBusyWait& operator=(const NoBusyWait&) = delete;

private:
    sqlite3* db_;
};

}  // namespace

// rowSql_ is the single statement readRow runs for every record, with the key bound to its one
// parameter.
DataSource::DataSource(std::shared_ptr<Database> database, QString table, QObject* parent)
    : QObject(parent),
      database_(std::move(database)),
      table_(std::move(table)),
      rowSql_(QStringLiteral("SELECT ") + userFieldsList() + QStringLiteral(" FROM ") + table_ +
              QStringLiteral(" WHERE a21 = ?"))
{
}

DataSource::~DataSource()
{
    // Any running loader is stopped and its background read removed before the object goes.
    stopLoading();
}

void DataSource::setRecordSource(const RecordQuery& query)
{
    recordSource_ = query;
}

QString DataSource::recordSourceText() const
{
    return recordSource_ ? recordSource_->text() : QString();
}

QString DataSource::openDatabase()
{
    return database_->open();
}

QString DataSource::refresh()
{
    if (!recordSource_)
        return QStringLiteral("no record source");
    if (QString error = openDatabase(); !error.isEmpty())
        return error;
    // On a large table the loader starts before the first screen is read, so both reads run side
    // by side; otherwise a loader is made only once the first screen shows there is more.
    std::unique_ptr<KeyLoader> loader = largeTable() ? tryNewLoader() : nullptr;
    // One key more than the first screen tells whether there is more to read. The
    // first screen and the whole result run one statement, scanning in key order,
    // and SQLite's sorts keep that order among equal values, so the two agree; a
    // whole result that does not begin with the first screen replaces it.
    KeyList first;
    // Example: with kFirstScreenRows 128 this reads at most 129 keys; 129 means more remain, 128
    // or fewer means the result is complete.
    if (QString error = readKeys(database_->handle(),
                                 recordSource_->keysText() + QStringLiteral(" LIMIT %1").arg(kFirstScreenRows + 1),
                                 recordSource_->values, first);
        !error.isEmpty()) {
        // An early loader is stopped and its keys kept as spare memory; keys_ and the position are
        // untouched, so the old result stays.
        discard(std::move(loader));
        return error;
    }

    bool complete = first.size() <= std::size_t(kFirstScreenRows);
    if (complete) {
        // An early loader is not needed once the first screen holds every key.
        discard(std::move(loader));
    } else if (!loader && !(loader = tryNewLoader())) {
        // No thread to read the rest on: it is read here, as a small result is.
        if (QString error = readKeys(database_->handle(), recordSource_->keysText(), recordSource_->values, first);
            !error.isEmpty())
            return error;
        // The whole result now sits in first, read on this thread, so nothing is left to load.
        complete = true;
    }
    if (loader_) {
        // The first screen of an interrupted load is not saved: the fallback stays the last
        // complete result.
        stopLoading();  // previous_ still holds the last complete result
    } else if (!complete) {
        // The complete result being replaced is saved with its position and sources, so
        // restorePrevious can bring it back if the rest fails to load.
        previous_ = std::move(keys_);
        previousPosition_ = position_;
        previousHadResult_ = hasResult_;
        previousSource_ = resultSource_;
    } else {
        // A complete new result needs no fallback, so the old keys only lend their memory.
        keepSpare(std::move(keys_));
    }
    // A fallback left by an interrupted load is released as well.
    if (complete)
        keepSpare(std::move(previous_));
    keys_ = std::move(first);
    if (!complete)
        startLoading(std::move(loader));
    hasResult_ = true;
    resultSource_ = recordSource_;
    ++refreshNumber_;
    // The cache is emptied so records of the new result are read afresh rather than taken from
    // before the refresh.
    clearRows();
    // The first record becomes current, or none when the result is empty.
    position_ = keys_.empty() ? -1 : 0;
    emit resultReplaced();
    emit currentChanged(currentRecord());
    return {};
}

void DataSource::keepSpare(KeyList&& keys) const
{
    // Whichever list has the larger capacity is kept for the next loader; the argument is left
    // empty in both cases.
    if (keys.capacity() > spare_.capacity())
        spare_ = std::move(keys);
    keys = KeyList();
}

// The largest record key, found in the table's index at once; a table that cannot
// tell counts as small.
bool DataSource::largeTable() const
{
    Statement st(database_->handle(), QStringLiteral("SELECT max(a21) FROM ") + table_);
    // max(a21) is answered from the key index without a scan; example: a largest key of 5000
    // reaches kEarlyLoadKeys, 2048, so the table counts as large.
    return st.ok() && st.step() == SQLITE_ROW && st.integer(0) >= kEarlyLoadKeys;
}

std::unique_ptr<KeyLoader> DataSource::tryNewLoader()
{
    // A failed thread start and a lack of memory both give no loader, and refresh then reads the
    // rest itself.
    try {
        return newLoader();
    } catch (const std::system_error&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<KeyLoader> DataSource::newLoader()
{
    // The loader takes spare_'s memory and leaves spare_ empty; its callback only queues
    // takeLoadedKeys onto this object's thread, so keys_ is changed there alone.
    return std::make_unique<KeyLoader>(database_->path(), recordSource_->keysText(), recordSource_->values,
                                       std::exchange(spare_, KeyList()), [this] {
                                           QMetaObject::invokeMethod(
                                               this, [this] { takeLoadedKeys(); }, Qt::QueuedConnection);
                                       });
}

void DataSource::startLoading(std::unique_ptr<KeyLoader> loader)
{
    loader_ = std::move(loader);
    // The database can then finish this load, through finishLoading, when finishBackgroundReads is
    // called before a write.
    database_->addBackgroundRead(this, [this] { finishLoading(); });
}

void DataSource::discard(std::unique_ptr<KeyLoader> loader) const
{
    if (!loader)
        return;
    // The loader is stopped before its keys are taken, and the list it filled becomes spare
    // memory.
    loader->stop();
    keepSpare(std::move(loader->keys()));
}

void DataSource::takeLoadedKeys()
{
    // A queued report can arrive after its loader was stopped or replaced, so it acts only while
    // the current loader reports done.
    if (loader_ && loader_->done())
        finishLoading();
}

void DataSource::stopLoading() const
{
    if (!loader_)
        return;
    // Stopped first, so the loader's list is no longer being filled when it is moved to spare_.
    loader_->stop();
    keepSpare(std::move(loader_->keys()));
    loader_.reset();
    database_->removeBackgroundRead(this);
}

int DataSource::recordCount() const
{
    finishLoading();
    return loadedCount();
}

void DataSource::finishLoading() const
{
    completeLoading(true);
}

QString DataSource::completeResult()
{
    return completeLoading(false);
}

void DataSource::finishBackgroundReads()
{
    database_->finishBackgroundReads();
}

QString DataSource::completeLoading(bool announceFailure) const
{
    if (!loader_)
        return {};
    // const callers such as recordCount must still emit signals; the members changed here are
    // mutable or changed through self.
    auto* self = const_cast<DataSource*>(this);
    // waitStarted and waitEnded bracket only a real wait; a loader already done finishes without
    // them.
    bool waits = !loader_->done();
    if (waits)
        emit self->waitStarted();
    loader_->wait();
    QString error = loader_->error();
    KeyList loaded = std::move(loader_->keys());
    // The loader is released and unregistered before any signal, so a handler that calls back
    // finds nothing loading and does not wait again.
    loader_.reset();
    database_->removeBackgroundRead(this);
    if (!error.isEmpty()) {  // the program's own connection may still read it
        // std::exchange emits waitStarted only when no wait was announced yet, and sets waits so
        // waitEnded follows.
        if (!std::exchange(waits, true))
            emit self->waitStarted();
        // The rest is read again on the program's own connection.
        error = readKeys(database_->handle(), recordSource_->keysText(), recordSource_->values, loaded);
    }
    if (error.isEmpty())
        takeWholeResult(std::move(loaded));
    else
        restorePrevious();
    if (waits)
        emit self->waitEnded();
    if (!error.isEmpty() && announceFailure)
        emit self->loadFailed(error);
    emit self->loadingEnded(error.isEmpty());
    return error;
}

long long DataSource::chosenKeyOnceLoaded()
{
    // The key is taken before waiting, because a whole result that replaces the first screen may
    // move the record at the current position.
    const long long key = currentKey();
    finishLoading();
    return key;
}

long long DataSource::currentKey() const
{
    const int current = currentRecord();
    return current < 0 ? 0 : keys_[std::size_t(current)];
}

void DataSource::takeWholeResult(KeyList&& whole) const
{
    auto* self = const_cast<DataSource*>(this);
    const int before = loadedCount();
    // grows holds when the loaded keys begin the whole result; example: loaded [4,7,9] with whole
    // [4,7,9,12] appends row 3, while whole [4,9,12] replaces the result.
    const bool grows = whole.size() >= keys_.size() && std::equal(keys_.begin(), keys_.end(), whole.begin());
    const long long chosen = currentKey();
    keys_ = std::move(whole);
    // The whole result has arrived, so the fallback is no longer needed.
    keepSpare(std::move(previous_));
    if (grows) {
        // Nothing is emitted when the whole result adds no key beyond those loaded.
        if (loadedCount() > before)
            emit self->rowsAppended(before);
        return;
    }
    // Another program changed the table between the two reads: the chosen record
    // stays current where the new result holds it.
    clearRows();
    // Key 0 stands for no current record, so nothing is searched for.
    const auto found = chosen ? std::find(keys_.begin(), keys_.end(), chosen) : keys_.end();
    position_ = found == keys_.end() ? -1 : int(found - keys_.begin());
    emit self->resultReplaced();
    emit self->currentChanged(currentRecord());
}

void DataSource::restorePrevious() const
{
    auto* self = const_cast<DataSource*>(this);
    // After a first refresh whose rest failed, previous_ is empty and previousHadResult_ false, so
    // the data source again has no result.
    keys_ = std::move(previous_);
    position_ = previousPosition_;
    self->hasResult_ = previousHadResult_;
    // The record source goes back too, so the next refresh runs the statement whose result is
    // shown.
    self->recordSource_ = previousSource_;
    self->resultSource_ = previousSource_;
    clearRows();
    emit self->resultReplaced();
    emit self->currentChanged(currentRecord());
}

void DataSource::forget(long long key) const
{
    rowCache_.erase(key);
}

void DataSource::moveTo(int position)
{
    // No range check here: each caller checks the position before moving.
    position_ = position;
    emit currentChanged(currentRecord());
}

bool DataSource::moveFirst()
{
    if (keys_.empty())
        return false;
    moveTo(0);
    return true;
}

bool DataSource::moveLast()
{
    finishLoading();
    if (keys_.empty())
        return false;
    // After finishLoading, recordCount no longer waits.
    moveTo(recordCount() - 1);
    return true;
}

bool DataSource::movePrevious()
{
    if (bof())
        return false;
    moveTo(position_ - 1);
    return true;
}

bool DataSource::moveNext()
{
    // Only a step past the loaded keys waits; within them eof is decided at once.
    if (position_ + 1 >= loadedCount())
        finishLoading();
    if (eof())
        return false;
    moveTo(position_ + 1);
    return true;
}

void DataSource::setCurrentRecord(int index)
{
    // The loaded count is checked first so an index within the loaded keys never waits; example:
    // with 128 loaded, index 500 waits for recordCount and is taken if the whole result has more
    // than 500 records.
    if (index < -1 || (index >= loadedCount() && index >= recordCount()) || index == currentRecord())
        return;
    moveTo(index);
}

RecordRow DataSource::row(int index, RowWait wait) const
{
    return rowView(index, wait);
}

const RecordRow& DataSource::rowView(int index, RowWait wait) const
{
    if (index >= loadedCount())
        finishLoading();
    if (index < 0 || index >= loadedCount())
        return failure(RowState::Missing);
    if (!database_->isOpen())
        return failure(RowState::Unreadable, QStringLiteral("the database is not open"));
    const long long key = keys_[std::size_t(index)];
    // The reference points into the cache and holds until the cache next changes.
    if (auto it = rowCache_.find(key); it != rowCache_.end())
        return it->second.row;

    // The optional ties NoBusyWait to this call, so the busy timeout comes back on every return
    // path.
    std::optional<NoBusyWait> noWait;
    if (wait == RowWait::NoWait)
        noWait.emplace(database_->handle());
    RecordRow row;
    readRow(key, row);
    if (row.state != RowState::Read) {
        // A failed read goes only to failed_, never into the cache, so the next call asks the
        // database again.
        failed_ = std::move(row);
        return failed_;
    }
    return remember(key, std::move(row));
}

long long DataSource::recordKey(int index) const
{
    // A loaded row is the one the caller sees: only a row past them waits.
    if (index >= loadedCount())
        finishLoading();
    return index >= 0 && index < loadedCount() ? keys_[std::size_t(index)] : 0;
}

void DataSource::forgetRow(int index)
{
    // Key 0 means no such record: nothing is forgotten and no row is redrawn.
    if (const long long key = recordKey(index)) {
        forget(key);
        emit rowChanged(index);
    }
}

void DataSource::forgetRecord(long long key)
{
    forget(key);
    // Only the current record's row is redrawn; other rows are read afresh when next asked for.
    if (const int current = currentRecord(); current >= 0 && keys_[std::size_t(current)] == key)
        emit rowChanged(current);
}

const RecordRow& DataSource::failure(RowState state, QString error) const
{
    failed_ = failedRow(state, std::move(error));
    return failed_;
}

// Keeps a row read, in place of the oldest one kept when the cache is full.
const RecordRow& DataSource::remember(long long key, RecordRow&& row) const
{
    // Example: below 1024 cached keys the slot is the next index; at the limit nextSlot_ walks 0,
    // 1, ... 1023, 0 and the key in that slot loses its row.
    std::size_t slot = cacheSlots_.size();
    if (slot < kRowCacheLimit) {
        cacheSlots_.push_back(key);
    } else {
        slot = nextSlot_;
        nextSlot_ = (nextSlot_ + 1) % kRowCacheLimit;
        // The old row is erased only if it still owns this slot: a key forgotten and read again
        // holds a newer slot, which must survive.
        if (auto old = rowCache_.find(cacheSlots_[slot]); old != rowCache_.end() && old->second.slot == slot)
            rowCache_.erase(old);
        cacheSlots_[slot] = key;
    }
    // insert_or_assign replaces any entry the same key already has.
    return rowCache_.insert_or_assign(key, CachedRow{std::move(row), slot}).first->second.row;
}

void DataSource::clearRows() const
{
    rowCache_.clear();
    cacheSlots_.clear();
    nextSlot_ = 0;
}

void DataSource::readRow(long long key, RecordRow& row) const
{
    sqlite3* db = database_->handle();
    // The prepared statement is kept by the database and reused; the reset at the end readies it
    // for the next key.
    sqlite3_stmt* st = database_->keptStatement(rowSql_);
    if (!st) {
        row = failedRow(RowState::Unreadable, lastError(db));
        return;
    }
    sqlite3_bind_int64(st, 1, key);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // Column k holds field a(k+1), in the order rowSql_ selects them.
        for (int k = 0; k < kUserFieldCount; ++k) {
            const bool isNull = sqlite3_column_type(st, k) == SQLITE_NULL;
            row.null[std::size_t(k)] = isNull;
            if (!isNull)
                row.values[std::size_t(k)] = QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, k)), sqlite3_column_bytes(st, k));
        }
    } else if (rc == SQLITE_DONE) {
        row = failedRow(RowState::Missing);  // removed behind our back
    } else {
        row = failedRow(RowState::Unreadable, lastError(db));
    }
    sqlite3_reset(st);  // ends the read
}

RecordRow DataSource::rereadRow(int index)
{
    // The current record always lies within the loaded keys: nothing here waits.
    if (index < 0 || index >= loadedCount() || !database_->isOpen())
        return row(index, RowWait::NoWait);
    const long long key = keys_[std::size_t(index)];
    const auto cached = rowCache_.find(key);
    // A row not cached yet has nothing to compare with, so it is read the usual way.
    if (cached == rowCache_.end())
        return row(index, RowWait::NoWait);
    RecordRow fresh;
    {
        const NoBusyWait noWait(database_->handle());
        readRow(key, fresh);
    }
    // An unreadable row leaves the cached one in place and tells no view.
    if (fresh.state == RowState::Unreadable)
        return fresh;
    RecordRow& kept = cached->second.row;
    // A Missing row counts as changed: it leaves the cache so the next read asks again, and the
    // views redraw it.
    const bool changed = !fresh.readable() || fresh.values != kept.values || fresh.null != kept.null;
    if (fresh.readable())
        kept = fresh;
    else
        forget(key);
    if (changed)
        emit rowChanged(index);
    return fresh;
}

QString DataSource::field(const QString& name) const
{
    const int current = currentRecord();
    if (current < 0 || !name.startsWith(QLatin1Char('a')))
        return {};
    bool ok = false;
    // Example: "a7" gives k 7 and values[6]; "a0", "a21" and "ab" give "".
    const int k = name.mid(1).toInt(&ok);
    if (!ok || k < 1 || k > kUserFieldCount)
        return {};
    return row(current).values[std::size_t(k - 1)];
}

QString DataSource::runWrite(const QString& sql, std::span<const QString> values, long long key)
{
    if (QString error = openDatabase(); !error.isEmpty())
        return error;
    finishBackgroundReads();  // their read lock would hold the write back
    sqlite3* db = database_->handle();
    // BEGIN IMMEDIATE takes the write lock before the statement runs, so a busy database fails
    // here rather than midway.
    if (QString error = runFixed(db, QStringLiteral("BEGIN IMMEDIATE")); !error.isEmpty())
        return error;
    QString error;
    {
        Statement st(db, sql);
        if (!st.ok()) {
            error = lastError(db);
        } else {
            // Parameters count from 1: values take 1..n and a non-zero key takes n+1; example:
            // updateField binds the value to 1 and the key to 2.
            int index = 0;
            for (const QString& value : values)
                st.bind(++index, value);
            if (key)
                st.bind(++index, key);
            // A statement that changed no record, or more than one, counts as failed and is not
            // committed.
            error = changedExactlyOne(db, st.step());
        }
    }
    if (error.isEmpty())
        error = runFixed(db, QStringLiteral("COMMIT"));
    // sqlite3_get_autocommit is zero while a transaction is open; a failed statement or COMMIT
    // that left it open is rolled back here.
    if (!error.isEmpty() && !sqlite3_get_autocommit(db))
        runFixed(db, QStringLiteral("ROLLBACK"));  // nothing of a refused write stays
    return error;
}

QString DataSource::addNew(const RecordFields& values)
{
    // Example: nineteen copies of "?," and a last "?" give twenty placeholders, one per user
    // field.
    static const QString placeholders = QStringLiteral("?,").repeated(kUserFieldCount - 1) + QLatin1Char('?');
    // The insert waits for a loading result first, so the new key joins the end of the whole
    // result.
    finishLoading();
    const QString error = runWrite(QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
                                       userFieldsList() + QStringLiteral(") VALUES (") + placeholders +
                                       QLatin1Char(')'),
                                   values, 0);
    if (!error.isEmpty())
        return error;
    if (hasResult_) {
        // Without a result there is no list for the new key to join: the record is only written.
        keys_.push_back(sqlite3_last_insert_rowid(database_->handle()));
        emit rowInserted(recordCount() - 1);
        moveTo(recordCount() - 1);
    }
    return {};
}

QString DataSource::update(const RecordFields& values)
{
    static const QString assignments = [] {
        QStringList list;
        for (int k = 1; k <= kUserFieldCount; ++k)
            list << fieldName(k) + QStringLiteral(" = ?");
        return list.join(QLatin1Char(','));
    }();
    const long long key = chosenKeyOnceLoaded();
    if (!key)
        return kNoCurrentRecordText;
    const QString error = runWrite(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + assignments +
                                       QStringLiteral(" WHERE a21 = ?"),
                                   values, key);
    forgetRecord(key);  // show what the database holds, changed or not
    return error;
}

QString DataSource::updateFields(const RecordFields& values, std::bitset<kUserFieldCount> which)
{
    QStringList assignments;
    std::vector<QString> written;
    for (int k = 1; k <= kUserFieldCount; ++k)
        if (which[std::size_t(k - 1)]) {
            assignments << fieldName(k) + QStringLiteral(" = ?");
            written.push_back(values[std::size_t(k - 1)]);
        }
    if (assignments.isEmpty())
        assignments << QStringLiteral("a1 = a1");  // rewrites nothing, finds the record
    const long long key = chosenKeyOnceLoaded();
    if (!key)
        return kNoCurrentRecordText;
    const QString error = runWrite(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") +
                                       assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE a21 = ?"),
                                   written, key);
    forgetRecord(key);  // show what the database holds, changed or not
    return error;
}

QString DataSource::updateField(int k, const QString& value)
{
    const long long key = chosenKeyOnceLoaded();
    if (!key)
        return kNoCurrentRecordText;
    // The current record is checked before the field number, so with no current record that is the
    // error reported.
    if (k < 1 || k > kUserFieldCount)
        return QStringLiteral("there is no field a%1").arg(k);
    const QString error = runWrite(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + fieldName(k) +
                                       QStringLiteral(" = ? WHERE a21 = ?"),
                                   std::span(&value, 1), key);
    forgetRecord(key);
    return error;
}

QString DataSource::deleteCurrent()
{
    const long long key = chosenKeyOnceLoaded();
    if (!key)
        return kNoCurrentRecordText;
    const QString error =
        runWrite(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE a21 = ?"), {}, key);
    forget(key);  // show what the database holds, deleted or not
    const int current = currentRecord();
    // shown holds while the current record is still the one the key named.
    const bool shown = current >= 0 && keys_[std::size_t(current)] == key;
    if (!error.isEmpty()) {
        if (shown)
            emit rowChanged(current);
        return error;
    }
    if (!shown)
        return {};

    // Example: deleting record 4 of 10 leaves record 4, the former fifth, current; deleting the
    // last, 9 of 10, moves to 8; deleting the only record leaves -1.
    keys_.erase(std::size_t(current));
    emit rowRemoved(current);
    moveTo(current < recordCount() ? current : recordCount() - 1);
    return {};
}

}  // namespace ldg
