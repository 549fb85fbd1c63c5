#pragma once
#include "platform/DataSource.h"
#include "platform/RecordQuery.h"

#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace ldg {
class Database;
class RecordTableModel;
}

namespace ldg::bench {

using Clock = std::chrono::steady_clock;

inline constexpr double kRatioTarget = 1.3;
inline constexpr int kBenchRuns = 3;

[[noreturn]] void fail(const char* what, const std::string& detail);

// A fresh Database.db in a temporary folder, table1 filled by fillTable1 (the
// time it took is printed), open on the program's own connection.
struct BenchDatabase {
    explicit BenchDatabase(int count);
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> database;
};

// Fills table1 with `count` stock records as a user would type them (mixed case,
// Turkish, German and French letters, later columns mostly blank); the same
// records on every run.
void fillTable1(sqlite3* db, int count);

double seconds(Clock::time_point since);
// One warm-up, then the best of kBenchRuns.
double bestOf(const std::function<void()>& run);
// Heap in use, including the large blocks malloc serves with mmap.
long long heapInUse();

// The program's requery: detach the grid, replace the record source, refresh,
// bind the grid again (its model resets to the new row count).
void requery(RecordTableModel& model, DataSource& source, const RecordQuery& query);
// The grid's first screen: what the view reads straight after the reset.
void readFirstScreen(const RecordTableModel& model);

// SQLite alone: a read-only connection with the built-in NOCASE and LIKE.
sqlite3* openPlain(const std::string& path);
// Runs a keys query there with `values` bound in order; the sum of the keys, and
// the number of rows into `rows` when given.
long long plainKeys(sqlite3* db, const std::string& sql, const QStringList& values = {}, int* rows = nullptr);

// One query through the program (requery + first screen) beside SQLite's own run
// of its keys statement on `plain`: the best times and the rows each found.
struct LikeComparison {
    double ledgora = 0, sqlite = 0;
    int found = 0, plainFound = 0;
    double ratio() const { return ledgora / sqlite; }
};
LikeComparison compareWithPlainLike(RecordTableModel& model, DataSource& source, sqlite3* plain,
                                    const RecordQuery& query);

}  // namespace ldg::bench
