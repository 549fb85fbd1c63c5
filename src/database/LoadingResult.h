#pragma once
#include "database/KeyList.h"
#include "database/RecordQuery.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3_stmt;

namespace ldg {

class Database;
class KeyLoader;

// The ordered record keys of a data source's result and the statement they came
// from. A load reads the first screen's keys on the program's connection and the
// rest on a KeyLoader's thread; until the rest is taken the result is loading,
// and the last complete result is kept to come back if the rest cannot be read.
class LoadingResult {
public:
    // Starts a loader of `query`'s keys into `spare`'s memory; throws
    // std::system_error when no thread can be started.
    using LoaderFactory = std::function<std::unique_ptr<KeyLoader>(const RecordQuery& query, KeyList spare)>;

    LoadingResult(std::shared_ptr<Database> database, LoaderFactory newLoader);
    ~LoadingResult();
    LoadingResult(const LoadingResult&) = delete;
    LoadingResult& operator=(const LoadingResult&) = delete;

    // How many keys the first screen reads before the rest is read on a thread.
    static constexpr int kFirstScreenRows = 128;
    // A table whose record keys reach this far has its whole result read on the
    // loader's thread from the start, beside the first screen's own read: a large
    // result then takes the time of the slower read, not of both.
    static constexpr long long kEarlyLoadKeys = 16 * kFirstScreenRows;

    const KeyList& keys() const { return keys_; }
    int size() const { return int(keys_.size()); }
    // The statement whose keys are held; none before the first load.
    const std::optional<RecordQuery>& statement() const { return statement_; }
    bool loading() const { return loader_ != nullptr; }
    // Whether the rest of a loading result has been read (or failed), to be taken.
    bool restRead() const;
    // Where `key` stands in the result; -1 when it is not there.
    int indexOf(long long key) const;

    // Replaces the keys with `query`'s first screen and starts reading the rest.
    // A load still running is stopped and ended before this read starts, so that
    // its read lock never holds this one back. On failure the result is as before
    // when nothing was loading; a stopped load gives way to the last complete
    // result, and `restored` says so.
    struct Loaded {
        QString error;
        bool restored = false;
    };
    Loaded load(const RecordQuery& query);

    // Reads `query`'s whole result at once on the program's connection, handing
    // each row of the statement to `eachRow` (which may stop the read with a
    // reason of its own), and makes its keys the result; on failure as load().
    Loaded loadThrough(const RecordQuery& query, const std::function<QString(sqlite3_stmt* row)>& eachRow);

    // How the completion of a loading result ended.
    enum class End {
        Grew,      // the rest joined the end of the first screen's keys
        Replaced,  // the whole result does not begin with the first screen's keys
        Restored,  // the rest could not be read: the last complete result is back
    };
    struct Completed {
        End end;
        int loadedBefore;  // keys known before the rest was taken
        QString error;     // why the rest could not be read (End::Restored)
        bool waited = false;  // `waiting` ran
    };
    // Waits for the rest of a loading result (`waiting` runs first when the
    // read has not ended yet, or a retry on the program's connection follows).
    Completed complete(const std::function<void()>& waiting);

    void append(long long key) { keys_.push_back(key); }
    void erase(int index) { keys_.erase(std::size_t(index)); }

private:
    QString readLargeTable(const QString& table, bool& large) const;
    // Reads `query`'s first screen into `first` and starts `loader` on the rest
    // when there is more (or reads the whole result here when no thread can be
    // had); "" or why.
    QString readFirstScreen(const RecordQuery& query, KeyList& first, std::unique_ptr<KeyLoader>& loader);
    std::unique_ptr<KeyLoader> tryNewLoader(const RecordQuery& query);
    // Stops a running load; true when the last complete result came back.
    bool stopLoading();
    void restorePrevious();
    void keepSpare(KeyList&& keys);
    void take(KeyList&& keys, const RecordQuery& query);

    std::shared_ptr<Database> database_;
    LoaderFactory newLoader_;
    KeyList keys_;
    std::optional<RecordQuery> statement_;
    // While loading: the last complete result, to come back if the rest fails.
    KeyList previous_;
    std::optional<RecordQuery> previousStatement_;
    KeyList spare_;  // a finished result's memory, refilled by the next load
    std::unique_ptr<KeyLoader> loader_;
};

}  // namespace ldg
