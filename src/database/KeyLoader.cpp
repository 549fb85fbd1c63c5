/*
 * Reads one statement's record keys on a thread that the constructor starts, over a read-only
 * connection of its own. run() publishes that connection under connectionMutex_ so that stop() can
 * interrupt it, and the busy handler waits on stopSignal_ so that a stop also cuts a busy wait
 * short. A progress handler polls the stop flag, and readKeys checks it once more before the first
 * step.
 */
#include "database/KeyLoader.h"

#include "database/Database.h"

#include <sqlite3.h>

#include <chrono>

namespace ldg {
namespace {

// The length of one busy wait. With kBusyTimeoutMs at 2000, the handler gives up once tries
// reaches 200.
constexpr int kBusyStepMs = 10;
// How many virtual machine steps a read takes between two looks at its stop flag.
constexpr int kStopCheckSteps = 1000;

// A nonzero return makes SQLite abort the running statement with SQLITE_INTERRUPT.
int stopWhenFlagged(void* stopped)
{
    return static_cast<std::atomic<bool>*>(stopped)->load() ? 1 : 0;
}

// Lets a read see its stop flag itself while it lives: an interrupt that lands
// before the statement starts is cleared by SQLite and would be missed.
class StopCheck {
public:
    // Without a stop flag no handler is installed, and the destructor removes none.
    StopCheck(sqlite3* db, std::atomic<bool>* stopped) : db_(stopped ? db : nullptr)
    {
        if (db_)
            sqlite3_progress_handler(db_, kStopCheckSteps, stopWhenFlagged, stopped);
    }
    ~StopCheck()
    {
        if (db_)
            sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
    StopCheck(const StopCheck&) = delete;
    StopCheck& operator=(const StopCheck&) = delete;

private:
    sqlite3* db_;
};

}  // namespace

// thread_ is the last member declared, so every other member is built before run() starts on it.
KeyLoader::KeyLoader(QString path, QString sql, QStringList values, KeyList keys, std::function<void()> finished)
    : path_(std::move(path)),
      sql_(std::move(sql)),
      values_(std::move(values)),
      keys_(std::move(keys)),
      finished_(std::move(finished)),
      thread_([this] { run(); })
{
}

QString readKeys(sqlite3* db, const QString& sql, const QStringList& values, KeyList& keys,
                 std::atomic<bool>* stopped)
{
    // The list keeps its memory but loses its old keys, even when the read then fails.
    keys.clear();
    const StopCheck stopCheck(db, stopped);
    Statement st(db, sql);
    if (!st.ok())
        return lastError(db);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    // An interrupt that came before the statement started does not reach it.
    if (stopped && *stopped)
        return QStringLiteral("interrupted");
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
    stopSignal_.notify_all();
    wait();
}

void KeyLoader::wait()
{
    if (thread_.joinable())
        thread_.join();
}

int KeyLoader::waitWhileBusy(void* loader, int tries)
{
    auto* self = static_cast<KeyLoader*>(loader);
    ++self->busyWaits_;
    // Returning 0 makes the step fail with SQLITE_BUSY; for example, at tries 200, 200 × 10 ms
    // reaches the 2000 ms timeout.
    if (tries * kBusyStepMs >= Database::kBusyTimeoutMs)
        return 0;
    std::unique_lock lock(self->connectionMutex_);
    // Unlike a sleep, this wait wakes as soon as stop() notifies: a stopped read returns 0,
    // otherwise 1 to retry.
    return self->stopSignal_.wait_for(lock, std::chrono::milliseconds(kBusyStepMs),
                                      [self] { return bool(self->stopped_); })
               ? 0
               : 1;
}

void KeyLoader::run()
{
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool stopped;
    {
        // Publishing the connection and reading stopped_ under one lock means a stop either finds
        // a connection to interrupt or is seen here.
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
        sqlite3_busy_handler(db, &KeyLoader::waitWhileBusy, this);
        Database::registerTextFunctions(db);
        error_ = readKeys(db, sql_, values_, keys_, &stopped_);
    }
    {
        std::lock_guard lock(connectionMutex_);
        // A stop that came after the read finished still reports the read as interrupted.
        if (stopped_ && error_.isEmpty())
            error_ = QStringLiteral("interrupted");
        // The connection is cleared under the lock before it closes, so stop() never interrupts a
        // closed connection.
        connection_ = nullptr;
    }
    sqlite3_close_v2(db);
    if (error_.isEmpty())
        keys_.shrinkToFit();
    // done_ is set before finished_ runs, so the callback's owner already sees done().
    done_ = true;
    finished_();
}

}  // namespace ldg
