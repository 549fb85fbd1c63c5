/*
 * Runs one query on a thread that the constructor starts, over a read-only SQLite connection of
 * its own. The first column of each row is collected as an integer key. When run ends, error_ is
 * empty on success, done_ is set, and finished_ is called on that worker thread. stop may be
 * called from another thread: it marks the loader stopped, interrupts any open connection and
 * waits for the thread to end.
 */
#include "platform/KeyLoader.h"

#include "platform/Database.h"

#include <sqlite3.h>

namespace ldg {

KeyLoader::KeyLoader(QString path, QString sql, QStringList values, KeyList keys, std::function<void()> finished)
    : path_(std::move(path)),
      sql_(std::move(sql)),
      values_(std::move(values)),
      keys_(std::move(keys)),
      finished_(std::move(finished)),
      thread_([this] { run(); })
{
}

// Values bind to parameters 1 through n in order. The result is empty on SQLITE_DONE and the
// connection's error text otherwise; rows read before a failure stay in keys.
QString readKeys(sqlite3* db, const QString& sql, const QStringList& values, KeyList& keys)
{
    keys.clear();
    Statement st(db, sql);
    if (!st.ok())
        return lastError(db);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    int rc;
    try {
        while ((rc = st.step()) == SQLITE_ROW)
            keys.push_back(st.integer(0));
    } catch (const std::bad_alloc&) {
        return QStringLiteral("out of memory");
    }
    return rc == SQLITE_DONE ? QString() : lastError(db);
}

void KeyLoader::stop()
{
    {
        std::lock_guard lock(connectionMutex_);
        stopped_ = true;
        if (connection_)
            sqlite3_interrupt(connection_);
    }
    wait();
}

void KeyLoader::wait()
{
    if (thread_.joinable())
        thread_.join();
}

void KeyLoader::run()
{
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool stopped;
    {
        // The connection is published under the lock, so a stop either sees it and interrupts it,
        // or is seen here before the query starts.
        std::lock_guard lock(connectionMutex_);
        connection_ = db;
        stopped = stopped_;
    }
    if (stopped) {
        error_ = QStringLiteral("interrupted");
    } else if (opened != SQLITE_OK) {
        error_ = lastError(db);
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, Database::kBusyTimeoutMs);
        Database::registerTextFunctions(db);
        error_ = readKeys(db, sql_, values_, keys_);
    }
    {
        std::lock_guard lock(connectionMutex_);
        // A stop that arrives after the last row was read still reports the load as interrupted.
        if (stopped_ && error_.isEmpty())
            error_ = QStringLiteral("interrupted");
        // The connection is cleared before it is closed, so stop never interrupts a closed handle.
        connection_ = nullptr;
    }
    sqlite3_close_v2(db);
    if (error_.isEmpty())
        keys_.shrinkToFit();
    done_ = true;
    finished_();
}

}  // namespace ldg
