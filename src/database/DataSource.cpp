/*
 * Loading, moving and commands of one data source, built on a LoadingResult of keys, a RowCache of
 * rows read and a RecordWriter. Every refresh goes through load: it drops any finish hook left by
 * the last load, runs the query, and shows either the new result or the previous one that a
 * stopped load brought back. A result still loading is finished by whichever comes first: the
 * loader's report, queued onto this object's thread, the Database's background-read hook, or a
 * caller that needs the whole result. All three end in completeLoading, which settles the current
 * record and emits the signals. Commands first resolve their key, which waits for the whole
 * result, then write, then forget the cached row so that the next read asks the database.
 */
#include "database/DataSource.h"

#include "database/Database.h"
#include "database/KeyLoader.h"

namespace ldg {
namespace {

const QString kNoRecordSourceText = QStringLiteral("no record source");

}  // namespace

DataSource::DataSource(std::shared_ptr<Database> database, QString table, QObject* parent)
    : QObject(parent),
      database_(database),
      table_(std::move(table)),
      result_(database, [this](const RecordQuery& query, KeyList spare) { return newLoader(query, std::move(spare)); }),
      rows_(database, table_),
      writer_(database, table_)
{
}

DataSource::~DataSource()
{
    // Drops the finish hook that watchLoading registered, so the Database cannot call back into a
    // destroyed source.
    database_->removeBackgroundRead(this);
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

std::unique_ptr<KeyLoader> DataSource::newLoader(const RecordQuery& query, KeyList spare)
{
    return std::make_unique<KeyLoader>(database_->path(), query.keysText(), query.values, std::move(spare), [this] {
        // The loader's callback only queues takeLoadedKeys onto this object's thread; Qt drops the
        // queued call if this object is gone by then.
        QMetaObject::invokeMethod(this, [this] { takeLoadedKeys(); }, Qt::QueuedConnection);
    });
}

QString DataSource::refresh()
{
    return load([this](const RecordQuery& query) { return result_.load(query); });
}

QString DataSource::refreshWhole()
{
    if (QString error = refresh(); !error.isEmpty()) {
        keepShownStatement();
        return error;
    }
    // false: the failure is returned to this caller, so loadFailed is not emitted for it.
    return completeLoading(std::nullopt, false);
}

QString DataSource::refreshThrough(const std::function<QString(sqlite3_stmt*)>& eachRow)
{
    QString error = load([&](const RecordQuery& query) { return result_.loadThrough(query, eachRow); });
    if (!error.isEmpty())
        keepShownStatement();
    return error;
}

QString DataSource::load(const std::function<LoadingResult::Loaded(const RecordQuery&)>& run)
{
    if (!recordSource_)
        return kNoRecordSourceText;
    if (QString error = openDatabase(); !error.isEmpty())
        return error;
    // Taken before the run replaces the result: if the old result comes back, this record is made
    // current again.
    const long long chosen = keyToRestore();
    // A finish hook left by an earlier load must not fire against the result about to be shown.
    database_->removeBackgroundRead(this);
    const LoadingResult::Loaded loaded = run(*recordSource_);
    if (!loaded.error.isEmpty()) {
        // restored: the run stopped a load in progress and brought back the last complete result,
        // which is shown even though this refresh failed.
        if (loaded.restored) {
            showRestored(chosen);
            emit loadingEnded(false);
        }
        return loaded.error;
    }
    showNewResult();
    // Set after showNewResult has made record 0 current, so keyToRestore still gives the record
    // the user had before this load.
    keptBeforeLoad_ = chosen;
    watchLoading();
    return {};
}

void DataSource::keepShownStatement()
{
    if (result_.statement())
        recordSource_ = result_.statement();
}

void DataSource::showNewResult()
{
    // whenComplete handlers compare this number, so those waiting on an older result stay silent.
    ++refreshNumber_;
    rows_.clear();
    // An empty result has no current record: 0 keys gives -1, any other count gives 0.
    position_ = loadedCount() == 0 ? -1 : 0;
    emit resultReplaced();
    emit currentChanged(currentRecord());
}

void DataSource::showRestored(long long chosen)
{
    recordSource_ = result_.statement();
    rows_.clear();
    position_ = result_.indexOf(chosen);
    emit resultReplaced();
    emit currentChanged(currentRecord());
}

void DataSource::watchLoading()
{
    if (result_.loading())
        database_->addBackgroundRead(this, [this] { completeLoading(std::nullopt, true); });
}

void DataSource::takeLoadedKeys()
{
    if (result_.restRead())
        completeLoading(std::nullopt, true);
}

QString DataSource::completeLoading(std::optional<long long> named, bool announceFailure)
{
    // With nothing loading this returns "" at once, so callers that need the whole result may call
    // it unconditionally.
    if (!result_.loading())
        return {};
    const long long chosen = named.value_or(currentKey());
    // chosen stays current in a grown or replaced result; restored is made current if the previous
    // result comes back. A command's named key serves as both.
    const long long restored = named.value_or(keyToRestore());
    database_->removeBackgroundRead(this);
    // complete may block; the lambda emits waitStarted only when it does, and done.waited then
    // pairs it with waitEnded.
    const LoadingResult::Completed done = result_.complete([this] { emit waitStarted(); });
    switch (done.end) {
    case LoadingResult::End::Grew:
        // Only keys actually added are announced: with 40 loaded before and 1000 now,
        // rowsAppended(40).
        if (loadedCount() > done.loadedBefore)
            emit rowsAppended(done.loadedBefore);
        break;
    case LoadingResult::End::Replaced:
        // Another program changed the table between the two reads.
        rows_.clear();
        position_ = result_.indexOf(chosen);
        emit resultReplaced();
        emit currentChanged(currentRecord());
        break;
    case LoadingResult::End::Restored:
        showRestored(restored);
        break;
    }
    if (done.waited)
        emit waitEnded();
    // Callers passing false return the error themselves, so no signal repeats it.
    if (!done.error.isEmpty() && announceFailure)
        emit loadFailed(done.error);
    // Emitted last, after the result and current record are settled, so whenComplete handlers see
    // the final state.
    emit loadingEnded(done.error.isEmpty());
    return done.error;
}

bool DataSource::whenComplete(QObject* context, std::function<void(bool)> then)
{
    if (!result_.loading())
        return true;
    // The connection is held in a shared pointer so that the handler can disconnect itself on its
    // first call.
    auto done = std::make_shared<QMetaObject::Connection>();
    *done = connect(this, &DataSource::loadingEnded, context,
                    [this, done, then = std::move(then), number = refreshNumber_](bool complete) {
                        disconnect(*done);
                        // A handler disconnects even when a newer result has replaced the one it
                        // waited for; it just does not run `then`.
                        if (refreshNumber_ == number)
                            then(complete);
                    });
    return false;
}

void DataSource::fetchRest()
{
    completeLoading(std::nullopt, true);
}

int DataSource::recordCount()
{
    completeLoading(std::nullopt, true);
    return loadedCount();
}

long long DataSource::currentKey() const
{
    const int current = currentRecord();
    return current < 0 ? 0 : result_.keys()[std::size_t(current)];
}

long long DataSource::keyToRestore() const
{
    // keptBeforeLoad_ counts only while a load is in progress; after it the current record is the
    // answer.
    return result_.loading() && keptBeforeLoad_ ? *keptBeforeLoad_ : currentKey();
}

void DataSource::moveTo(int position)
{
    keptBeforeLoad_.reset();  // a move is the user's choice in the result shown
    position_ = position;
    emit currentChanged(currentRecord());
}

bool DataSource::moveFirst()
{
    if (loadedCount() == 0)
        return false;
    moveTo(0);
    return true;
}

bool DataSource::moveLast()
{
    // Waits for the whole result first, so the record made current is the true last one, not the
    // last one loaded.
    completeLoading(std::nullopt, true);
    if (loadedCount() == 0)
        return false;
    moveTo(loadedCount() - 1);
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
    // Waits only at the edge of the loaded keys: at position 39 with 40 loaded it waits, at
    // position 10 it does not.
    if (position_ + 1 >= loadedCount())
        completeLoading(std::nullopt, true);
    if (eof())
        return false;
    moveTo(position_ + 1);
    return true;
}

void DataSource::setCurrentRecord(int index)
{
    // recordCount, which waits, is asked only when `index` passes the loaded keys; choosing the
    // record already current emits nothing.
    if (index < -1 || (index >= loadedCount() && index >= recordCount()) || index == currentRecord())
        return;
    moveTo(index);
}

const RecordRow& DataSource::rowView(int index, RowWait wait)
{
    if (index >= loadedCount())
        completeLoading(std::nullopt, true);
    if (index < 0 || index >= loadedCount())
        return rows_.failure(RowState::Missing);
    return rows_.view(result_.keys()[std::size_t(index)], wait);
}

long long DataSource::recordKey(int index)
{
    // A loaded row is the one the caller sees: only a row past them waits.
    if (index >= loadedCount())
        completeLoading(std::nullopt, true);
    return index >= 0 && index < loadedCount() ? result_.keys()[std::size_t(index)] : 0;
}

void DataSource::forgetRow(int index)
{
    // Key 0 means there is no such record, so nothing is forgotten and no row is repainted.
    if (const long long key = recordKey(index)) {
        rows_.forget(key);
        emit rowChanged(index);
    }
}

void DataSource::forgetRecord(long long key)
{
    rows_.forget(key);
    // The key test keeps key 0 from matching the 0 that currentKey gives when there is no current
    // record.
    if (key && key == currentKey())
        emit rowChanged(currentRecord());
}

RecordRow DataSource::rereadRow(int index)
{
    // The current record always lies within the loaded keys: nothing here waits.
    if (index < 0 || index >= loadedCount() || !database_->isOpen())
        return row(index, RowWait::NoWait);
    const long long key = result_.keys()[std::size_t(index)];
    RecordRow* kept = rows_.find(key);
    // A row never read has nothing to compare against, so it is read through the cache like any
    // other.
    if (!kept)
        return row(index, RowWait::NoWait);
    RecordRow fresh = rows_.read(key, RowWait::NoWait);
    // An Unreadable read, such as a busy database, leaves the kept copy in place and tells no
    // view.
    if (fresh.state == RowState::Unreadable)
        return fresh;
    // A record that comes back unreadable in another way, such as gone, counts as changed and
    // leaves the cache.
    const bool changed = !fresh.readable() || fresh.values != kept->values || fresh.null != kept->null;
    if (fresh.readable())
        *kept = fresh;
    else
        rows_.forget(key);
    if (changed)
        emit rowChanged(index);
    return fresh;
}

QString DataSource::field(const QString& name)
{
    const int current = currentRecord();
    if (current < 0 || !name.startsWith(QLatin1Char('a')))
        return {};
    bool ok = false;
    const int k = name.mid(1).toInt(&ok);
    // "a7" gives k 7 and values[6]; "a0", "ax" and numbers past kUserFieldCount give "".
    if (!ok || k < 1 || k > kUserFieldCount)
        return {};
    return row(current).values[std::size_t(k - 1)];
}

DataSource::Resolved DataSource::resolve(long long key)
{
    // Waits with the command's key kept current or restored; false because the error goes back to
    // the command, not to loadFailed.
    if (QString error = completeLoading(key, false); !error.isEmpty())
        return {-1, error};
    const int at = key == currentKey() ? currentRecord() : result_.indexOf(key);
    if (at < 0)
        return {-1, findInFile(key)};
    // Moving only when needed spares a currentChanged signal for the record already current.
    if (at != currentRecord())
        moveTo(at);
    return {at, {}};
}

QString DataSource::findInFile(long long key)
{
    if (QString error = openDatabase(); !error.isEmpty())
        return error;
    // A command may wait out a busy database, unlike painting.
    const RecordRow found = rows_.read(key, RowWait::Wait);
    if (found.state == RowState::Missing)
        return kRecordGoneText;
    return found.error;
}

RecordRow DataSource::readRecord(long long key, StoredFields* stored)
{
    const Resolved found = resolve(key);
    if (found.error == kRecordGoneText)
        return failedRow(RowState::Missing);
    if (!found.error.isEmpty())
        return failedRow(RowState::Unreadable, found.error);
    // Row -1, for a record outside the result, gives key 0 in recordKey, so nothing is forgotten
    // there; the read below still goes to the database.
    forgetRow(found.row);
    return rows_.read(key, RowWait::Wait, stored);
}

QString DataSource::addNew(const RecordFields& values)
{
    completeLoading(std::nullopt, true);  // the new record joins the end of the whole result
    long long key = 0;
    if (QString error = writer_.insert(values, key); !error.isEmpty())
        return error;
    // Without a result shown, the new record is written to the file only.
    if (hasResult()) {
        result_.append(key);
        emit rowInserted(loadedCount() - 1);
        moveTo(loadedCount() - 1);
    }
    return {};
}

QString DataSource::update(long long key, const RecordFields& values, std::bitset<kUserFieldCount> which,
                           const StoredFields* expected)
{
    if (const Resolved found = resolve(key); !found.error.isEmpty())
        return found.error;
    const QString error = writer_.update(key, values, which, expected);
    forgetRecord(key);  // show what the database holds, changed or not
    return error;
}

QString DataSource::remove(long long key, const StoredFields* expected)
{
    const Resolved found = resolve(key);
    if (!found.error.isEmpty())
        return found.error;
    const QString error = writer_.remove(key, expected);
    rows_.forget(key);  // show what the database holds, deleted or not
    if (found.row < 0)  // a record the result shown does not hold
        return error;
    if (!error.isEmpty()) {
        // The delete failed, yet the cached row was forgotten, so the grid reads and shows what
        // the database now holds.
        emit rowChanged(found.row);
        return error;
    }
    result_.erase(found.row);
    emit rowRemoved(found.row);
    // After the erase the same index holds the next record: erasing row 3 of 10 keeps index 3,
    // erasing row 9 of 10 moves to 8, and erasing the only row leaves -1.
    moveTo(found.row < loadedCount() ? found.row : loadedCount() - 1);
    return {};
}

RecordWriter::FieldWrite DataSource::changeField(long long key, int k, const RecordWriter::FieldChange& change)
{
    if (const Resolved found = resolve(key); !found.error.isEmpty())
        return {found.error, false};
    const RecordWriter::FieldWrite written = writer_.changeField(key, k, change);
    forgetRecord(key);  // show what the database holds, written or not
    return written;
}

}  // namespace ldg
