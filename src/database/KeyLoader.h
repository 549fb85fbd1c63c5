#pragma once
#include "database/KeyList.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct sqlite3;

namespace ldg {

// Reads the keys a statement returns (its first column) into `keys`; "" or
// SQLite's message. A `stopped` flag that is set, before the first step or
// during the read, ends the read at once, as "interrupted".
QString readKeys(sqlite3* db, const QString& sql, const QStringList& values, KeyList& keys,
                 std::atomic<bool>* stopped = nullptr);

// Reads the record keys of one statement on a thread of its own, over a second,
// read-only connection to the database file with the program's own NOCASE and
// like(), so the window stays responsive while a large result is read.
class KeyLoader {
public:
    // Starts reading `sql` (values bound in order) into `keys`, whose memory is
    // reused. `finished` runs on the loader's thread when the keys are complete
    // or the read failed. Throws std::system_error when no thread can be started.
    KeyLoader(QString path, QString sql, QStringList values, KeyList keys, std::function<void()> finished);
    ~KeyLoader() { stop(); }
    KeyLoader(const KeyLoader&) = delete;
    KeyLoader& operator=(const KeyLoader&) = delete;

    // Whether the read ended (`finished` has run or is running).
    bool done() const { return done_; }
    // Waits for the thread; then the keys, or "" and the reason the read failed.
    void wait();
    // Stops a read still running, also one waiting for a database another
    // program holds busy, and waits for its thread.
    void stop();
    KeyList& keys() { return keys_; }
    const QString& error() const { return error_; }
    // How often the read found the database busy and waited.
    int busyWaits() const { return busyWaits_; }

private:
    void run();
    // The connection's busy handler: waits a little for another program's lock,
    // unless the read was stopped or has waited the busy timeout out.
    static int waitWhileBusy(void* loader, int tries);

    QString path_, sql_;
    QStringList values_;
    KeyList keys_;
    QString error_;
    std::function<void()> finished_;
    std::mutex connectionMutex_;  // guards connection_ against an interrupt while it closes
    std::condition_variable stopSignal_;
    sqlite3* connection_ = nullptr;
    std::atomic<bool> stopped_ = false;
    std::atomic<bool> done_ = false;
    std::atomic<int> busyWaits_ = 0;
    std::thread thread_;
};

}  // namespace ldg
