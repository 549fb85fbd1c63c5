#pragma once
#include "database/DataSource.h"
#include "database/RecordQuery.h"

#include <QStringList>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ldg {
class Database;
class RecordTableModel;
}

namespace ldg::bench {

using Clock = std::chrono::steady_clock;

inline constexpr double kRatioTarget = 1.3;
// Pairs of a paired run after the warm-up: at least five, so a median means something.
inline constexpr int kPairs = 5;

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

// Points the program's configuration, data and runtime folders into `home`.
void useTemporaryHome(const QTemporaryDir& home);

double seconds(Clock::time_point since);
// Heap in use, including the large blocks malloc serves with mmap.
long long heapInUse();

// The program's requery: detach the grid, replace the record source, refresh,
// bind the grid again (its model resets to the new row count), wait for the whole
// result.
void requery(RecordTableModel& model, DataSource& source, const RecordQuery& query);
// The grid's first screen: what the view reads straight after the reset.
void readFirstScreen(const RecordTableModel& model);

// SQLite alone: a read-only connection with the built-in NOCASE and LIKE.
sqlite3* openPlain(const std::string& path);
// Runs a keys query there with `values` bound in order; the sum of the keys, and
// the number of rows into `rows` when given.
long long plainKeys(sqlite3* db, const std::string& sql, const QStringList& values = {}, int* rows = nullptr);

// ---------------------------------------------------------------------------
// Paired runs and the results table.
//
// A paired run times side A (Ledgora) and side B (SQLite's own, or libxlsxwriter
// alone) in turns, A B A B ..., after one untimed warm-up of each, so that a busy
// machine slows both sides alike. Each pair gives one ratio A / B.

struct PairedResult {
    double ledgora = 0;    // median seconds of side A
    double reference = 0;  // median seconds of side B
    double ratio = 0;      // median of the per-pair ratios A / B
    double ratioLow = 0, ratioHigh = 0;  // the lowest and highest per-pair ratio
};

// `prepare`, when given, runs untimed before every run of either side (a fresh
// copy of a file, say).
PairedResult runPaired(const std::function<void()>& ledgora, const std::function<void()>& reference,
                       int pairs = kPairs, const std::function<void()>& prepare = {});

// The medians and per-pair ratios of measures taken in pairs (ledgora[i] with
// reference[i]), as a paired run gives them for its times.
PairedResult pairedResult(const std::vector<double>& ledgora, const std::vector<double>& reference);

// Appends one row to the results file in the build folder (and echoes it), which
// bench_report prints as one table once every benchmark has run; `make bench`
// empties the file first. A row without a reference side takes "-" for the
// reference and the ratio.
void reportRow(const std::string& name, const std::string& ledgora, const std::string& reference,
               const std::string& ratio, const std::string& target, bool held);
// The row of a paired run: both medians in seconds, the median ratio with its
// range, held when the median ratio is at most `maxRatio`. Returns held.
bool reportPaired(const std::string& name, const PairedResult& result, double maxRatio = kRatioTarget);

std::string secondsText(double seconds);                      // "1.24 s", "243.0 ms", "0.125 ms"
std::string ratioText(const PairedResult& result);            // "1.12x (1.05..1.20)"
std::string format(const char* pattern, double value);        // printf of one number

// One query through the program (requery + first screen) beside SQLite's own run
// of its keys statement on `plain`, paired; and the rows each found.
struct LikeComparison {
    PairedResult times;
    int found = 0, plainFound = 0;
};
LikeComparison compareWithPlainLike(RecordTableModel& model, DataSource& source, sqlite3* plain,
                                    const RecordQuery& query);
// The same with another keys statement on SQLite's side: what a plain program
// would run for the same records.
LikeComparison compareWithPlainLike(RecordTableModel& model, DataSource& source, sqlite3* plain,
                                    const RecordQuery& query, const RecordQuery& reference);

}  // namespace ldg::bench
