#include "platform/DataSource.h"

#include "platform/Database.h"

#include <sqlite3.h>

namespace ldg {
namespace {

constexpr std::size_t kRowCacheLimit = 1024;

// "a1,...,a20"
const QString& userFieldsList()
{
    static const QString list = allFieldsList().section(QLatin1Char(','), 0, kUserFieldCount - 1);
    return list;
}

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
    explicit NoBusyWait(sqlite3* db) : db_(db) { sqlite3_busy_timeout(db_, 0); }
    ~NoBusyWait() { sqlite3_busy_timeout(db_, Database::kBusyTimeoutMs); }
    NoBusyWait(const NoBusyWait&) = delete;
    NoBusyWait& operator=(const NoBusyWait&) = delete;

private:
    sqlite3* db_;
};

QString changedExactlyOne(sqlite3* db, int step)
{
    if (step != SQLITE_DONE)
        return lastError(db);
    const int changes = sqlite3_changes(db);
    if (changes == 1)
        return {};
    if (changes == 0)
        return QStringLiteral("the record is no longer in the database");
    return QStringLiteral("%1 records were changed instead of one").arg(changes);
}

}  // namespace

DataSource::DataSource(std::shared_ptr<Database> database, QString table, QObject* parent)
    : QObject(parent), database_(std::move(database)), table_(std::move(table))
{
}

DataSource::~DataSource() = default;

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
    sqlite3* db = database_->handle();
    Statement st(db, recordSource_->keysText());
    if (!st.ok())
        return lastError(db);
    for (int i = 0; i < recordSource_->values.size(); ++i)
        st.bind(i + 1, recordSource_->values[i]);

    KeyList keys;
    int rc;
    try {
        while ((rc = st.step()) == SQLITE_ROW)
            keys.push_back(st.integer(0));
    } catch (const std::bad_alloc&) {
        return QStringLiteral("out of memory");
    }
    if (rc != SQLITE_DONE)
        return lastError(db);
    keys.shrinkToFit();

    keys_ = std::move(keys);
    hasResult_ = true;
    rowCache_.clear();
    position_ = keys_.empty() ? -1 : 0;
    emit resultReplaced();
    emit currentChanged(currentRecord());
    return {};
}

void DataSource::moveTo(int position)
{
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
    if (keys_.empty())
        return false;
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
    if (eof())
        return false;
    moveTo(position_ + 1);
    return true;
}

void DataSource::setCurrentRecord(int index)
{
    if (index < -1 || index >= recordCount() || index == currentRecord())
        return;
    moveTo(index);
}

RecordRow DataSource::row(int index, RowWait wait) const
{
    if (index < 0 || index >= recordCount())
        return failedRow(RowState::Missing);
    if (!database_->isOpen())
        return failedRow(RowState::Unreadable, QStringLiteral("the database is not open"));
    const long long key = keys_[std::size_t(index)];
    if (auto it = rowCache_.find(key); it != rowCache_.end())
        return it->second;

    std::optional<NoBusyWait> noWait;
    if (wait == RowWait::NoWait)
        noWait.emplace(database_->handle());
    RecordRow row = readRow(key);
    if (row.state == RowState::Read) {
        if (rowCache_.size() >= kRowCacheLimit)
            rowCache_.clear();
        rowCache_.emplace(key, row);
    }
    return row;
}

RecordRow DataSource::readRow(long long key) const
{
    sqlite3* db = database_->handle();
    Statement st(db, QStringLiteral("SELECT ") + userFieldsList() + QStringLiteral(" FROM ") + table_ +
                         QStringLiteral(" WHERE a21 = ?"));
    if (!st.ok())
        return failedRow(RowState::Unreadable, lastError(db));
    st.bind(1, key);
    const int rc = st.step();
    if (rc == SQLITE_DONE)
        return failedRow(RowState::Missing);  // removed behind our back
    if (rc != SQLITE_ROW)
        return failedRow(RowState::Unreadable, lastError(db));
    RecordRow row;
    for (int k = 0; k < kUserFieldCount; ++k) {
        bool isNull = false;
        row.values[std::size_t(k)] = st.text(k, &isNull);
        row.null[std::size_t(k)] = isNull;
    }
    return row;
}

RecordRow DataSource::rereadRow(int index)
{
    if (index < 0 || index >= recordCount() || !database_->isOpen())
        return row(index, RowWait::NoWait);
    const long long key = keys_[std::size_t(index)];
    const auto cached = rowCache_.find(key);
    if (cached == rowCache_.end())
        return row(index, RowWait::NoWait);
    RecordRow fresh;
    {
        const NoBusyWait noWait(database_->handle());
        fresh = readRow(key);
    }
    if (fresh.state == RowState::Unreadable)
        return fresh;
    const bool changed = !fresh.readable() || fresh.values != cached->second.values || fresh.null != cached->second.null;
    if (fresh.readable())
        cached->second = fresh;
    else
        rowCache_.erase(cached);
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
    const int k = name.mid(1).toInt(&ok);
    if (!ok || k < 1 || k > kUserFieldCount)
        return {};
    return row(current).values[std::size_t(k - 1)];
}

QString DataSource::runWrite(const QString& sql, std::span<const QString> values, long long key)
{
    if (QString error = openDatabase(); !error.isEmpty())
        return error;
    sqlite3* db = database_->handle();
    if (QString error = runFixed(db, QStringLiteral("BEGIN IMMEDIATE")); !error.isEmpty())
        return error;
    QString error;
    {
        Statement st(db, sql);
        if (!st.ok()) {
            error = lastError(db);
        } else {
            int index = 0;
            for (const QString& value : values)
                st.bind(++index, value);
            if (key)
                st.bind(++index, key);
            error = changedExactlyOne(db, st.step());
        }
    }
    if (error.isEmpty())
        error = runFixed(db, QStringLiteral("COMMIT"));
    if (!error.isEmpty() && !sqlite3_get_autocommit(db))
        runFixed(db, QStringLiteral("ROLLBACK"));  // nothing of a refused write stays
    return error;
}

QString DataSource::addNew(const RecordFields& values)
{
    static const QString placeholders = QStringLiteral("?,").repeated(kUserFieldCount - 1) + QLatin1Char('?');
    const QString error = runWrite(QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
                                       userFieldsList() + QStringLiteral(") VALUES (") + placeholders +
                                       QLatin1Char(')'),
                                   values, 0);
    if (!error.isEmpty())
        return error;
    if (hasResult_) {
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
    const int current = currentRecord();
    if (current < 0)
        return QStringLiteral("there is no current record");
    const long long key = keys_[std::size_t(current)];
    const QString error = runWrite(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + assignments +
                                       QStringLiteral(" WHERE a21 = ?"),
                                   values, key);
    rowCache_.erase(key);  // show what the database holds, changed or not
    emit rowChanged(current);
    return error;
}

QString DataSource::updateField(int k, const QString& value)
{
    const int current = currentRecord();
    if (current < 0)
        return QStringLiteral("there is no current record");
    if (k < 1 || k > kUserFieldCount)
        return QStringLiteral("there is no field a%1").arg(k);
    const long long key = keys_[std::size_t(current)];
    const QString error = runWrite(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + fieldName(k) +
                                       QStringLiteral(" = ? WHERE a21 = ?"),
                                   std::span(&value, 1), key);
    rowCache_.erase(key);
    emit rowChanged(current);
    return error;
}

QString DataSource::deleteCurrent()
{
    const int current = currentRecord();
    if (current < 0)
        return QStringLiteral("there is no current record");
    const long long key = keys_[std::size_t(current)];
    const QString error =
        runWrite(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE a21 = ?"), {}, key);
    rowCache_.erase(key);  // show what the database holds, deleted or not
    if (!error.isEmpty()) {
        emit rowChanged(current);
        return error;
    }

    keys_.erase(std::size_t(current));
    emit rowRemoved(current);
    moveTo(current < recordCount() ? current : recordCount() - 1);
    return {};
}

}  // namespace ldg
