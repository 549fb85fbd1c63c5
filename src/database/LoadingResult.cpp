#include "database/LoadingResult.h"

#include "database/Database.h"
#include "database/KeyLoader.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

namespace ldg {
namespace {

constexpr int kKeyColumn = 20;  // a21 in a record source's full statement

// A read transaction on the program's connection: its reads share one snapshot,
// taken at the first of them.
class ReadTransaction {
public:
    explicit ReadTransaction(sqlite3* db) : db_(db), open_(runFixed(db, QStringLiteral("BEGIN")).isEmpty()) {}
    ~ReadTransaction()
    {
        if (open_ && !sqlite3_get_autocommit(db_) && !runFixed(db_, QStringLiteral("COMMIT")).isEmpty())
            runFixed(db_, QStringLiteral("ROLLBACK"));
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* db_;
    bool open_;
};

QString firstScreenText(const RecordQuery& query)
{
    return query.keysText() + QStringLiteral(" LIMIT %1").arg(LoadingResult::kFirstScreenRows + 1);
}

}  // namespace

LoadingResult::LoadingResult(std::shared_ptr<Database> database, LoaderFactory newLoader)
    : database_(std::move(database)), newLoader_(std::move(newLoader))
{
}

LoadingResult::~LoadingResult()
{
    stopLoading();
}

bool LoadingResult::restRead() const
{
    return loader_ && loader_->done();
}

int LoadingResult::indexOf(long long key) const
{
    const auto found = key ? std::find(keys_.begin(), keys_.end(), key) : keys_.end();
    return found == keys_.end() ? -1 : int(found - keys_.begin());
}

LoadingResult::Loaded LoadingResult::load(const RecordQuery& query)
{
    const bool wasLoading = stopLoading();
    KeyList first;
    std::unique_ptr<KeyLoader> loader;
    if (QString error = readFirstScreen(query, first, loader); !error.isEmpty()) {
        if (wasLoading)
            restorePrevious();
        return {error, wasLoading};
    }
    if (!loader) {
        keepSpare(std::move(previous_));
        previousStatement_.reset();
        keepSpare(std::move(keys_));
    } else if (!wasLoading) {
        previous_ = std::move(keys_);
        previousStatement_ = statement_;
    }
    keys_ = std::move(first);
    statement_ = query;
    loader_ = std::move(loader);
    return {};
}

QString LoadingResult::readFirstScreen(const RecordQuery& query, KeyList& first, std::unique_ptr<KeyLoader>& loader)
{
    sqlite3* db = database_->handle();
    // The snapshot is taken by the first read below, before any loader starts:
    // the whole result is never older than the first screen.
    const ReadTransaction snapshot(db);
    bool large = false;
    // A database that refuses this read refuses the next one too: its refusal
    // is the answer, after one busy timeout, not two.
    if (QString error = readLargeTable(query.table, large); !error.isEmpty())
        return error;
    if (large)
        loader = tryNewLoader(query);
    // One key more than the first screen tells whether there is more to read.
    // Both reads run one statement, scanning in key order, and SQLite's sorts
    // keep that order among equal values, so the two agree.
    QString error = readKeys(db, firstScreenText(query), query.values, first);
    const bool more = error.isEmpty() && first.size() > std::size_t(kFirstScreenRows);
    if (more && !loader && !(loader = tryNewLoader(query)))
        error = readKeys(db, query.keysText(), query.values, first);  // no thread: read here
    if ((!more || !error.isEmpty()) && loader) {
        loader->stop();
        keepSpare(std::move(loader->keys()));
        loader.reset();
    }
    return error;
}

LoadingResult::Loaded LoadingResult::loadThrough(const RecordQuery& query,
                                                 const std::function<QString(sqlite3_stmt*)>& eachRow)
{
    const bool wasLoading = stopLoading();
    sqlite3* db = database_->handle();
    KeyList whole = std::exchange(spare_, KeyList());
    whole.clear();
    QString error;
    {
        Statement st(db, query.text());
        if (!st.ok())
            error = lastError(db);
        for (int i = 0; st.ok() && i < query.values.size(); ++i)
            st.bind(i + 1, query.values[i]);
        try {
            int rc = SQLITE_DONE;
            while (error.isEmpty() && (rc = st.step()) == SQLITE_ROW) {
                whole.push_back(st.integer(kKeyColumn));
                error = eachRow(st.handle());
            }
            if (error.isEmpty() && rc != SQLITE_DONE)
                error = lastError(db);
        } catch (const std::bad_alloc&) {
            error = QStringLiteral("out of memory");
        }
    }
    if (!error.isEmpty()) {
        keepSpare(std::move(whole));
        if (wasLoading)
            restorePrevious();
        return {error, wasLoading};
    }
    keepSpare(std::move(previous_));
    previousStatement_.reset();
    take(std::move(whole), query);
    return {};
}

void LoadingResult::take(KeyList&& keys, const RecordQuery& query)
{
    keepSpare(std::move(keys_));
    keys_ = std::move(keys);
    statement_ = query;
}

LoadingResult::Completed LoadingResult::complete(const std::function<void()>& waiting)
{
    const int before = size();
    if (!loader_)
        return {End::Grew, before, {}};
    bool waited = !loader_->done();
    if (waited)
        waiting();
    loader_->wait();
    QString error = loader_->error();
    KeyList whole = std::move(loader_->keys());
    loader_.reset();
    if (!error.isEmpty()) {  // the program's own connection may still read it
        if (!std::exchange(waited, true))
            waiting();
        error = readKeys(database_->handle(), statement_->keysText(), statement_->values, whole);
    }
    if (!error.isEmpty()) {
        keepSpare(std::move(whole));
        restorePrevious();
        return {End::Restored, before, error, true};
    }
    const bool grows = whole.size() >= keys_.size() && std::equal(keys_.begin(), keys_.end(), whole.begin());
    keepSpare(std::move(previous_));
    previousStatement_.reset();
    take(std::move(whole), *statement_);
    return {grows ? End::Grew : End::Replaced, before, {}, waited};
}

bool LoadingResult::stopLoading()
{
    if (!loader_)
        return false;
    loader_->stop();
    keepSpare(std::move(loader_->keys()));
    loader_.reset();
    return true;
}

void LoadingResult::restorePrevious()
{
    keepSpare(std::move(keys_));
    keys_ = std::exchange(previous_, KeyList());
    statement_ = std::exchange(previousStatement_, std::nullopt);
}

void LoadingResult::keepSpare(KeyList&& keys)
{
    if (keys.capacity() > spare_.capacity())
        spare_ = std::move(keys);
    keys = KeyList();
}

// Whether the table's largest record key, found in its index at once, makes it
// large; "" or why it could not be read.
QString LoadingResult::readLargeTable(const QString& table, bool& large) const
{
    sqlite3* db = database_->handle();
    Statement st(db, QStringLiteral("SELECT max(a21) FROM ") + table);
    if (!st.ok() || st.step() != SQLITE_ROW)
        return lastError(db);
    large = st.integer(0) >= kEarlyLoadKeys;
    return {};
}

std::unique_ptr<KeyLoader> LoadingResult::tryNewLoader(const RecordQuery& query)
{
    try {
        return newLoader_(query, std::exchange(spare_, KeyList()));
    } catch (const std::system_error&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace ldg
