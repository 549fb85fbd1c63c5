// Sorting benchmark: loading an account table in each sort order through
// Ledgora's data source and grid model, beside plain SQLite running the same
// ordered query for the record keys.
//
//   bench_sort [N]     N records in table1, 1000000 by default
//
// The two sides run in turns after one warm-up each; the figures are the medians.

#include "BenchSupport.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "database/RecordTableModel.h"
#include "sorting/SortStatements.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace ldg::bench;

// The heap target per record, checked at the end against the largest case. For the default
// 1,000,000 records it allows up to about 40 MB added by one result.
constexpr double kBytesPerRecordTarget = 40.0;

// One report row: its name, the query both sides run, and whether each run opens its own
// connection.
struct Case {
    const char* name;
    ldg::RecordQuery query;
    // When true, the Ledgora side builds a new Database, DataSource and model inside the timed
    // run, and the SQLite side opens and closes its own handle, so connection set-up is part of
    // the figure.
    bool startup;  // a fresh connection, opened by the load itself
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi yields 0 for text that is not a number, so such an argument falls into the usage
    // failure below, as does a negative count.
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (count <= 0)
        fail("usage", "bench_sort [record count]");

    const BenchDatabase bench(count);
    const QString& path = bench.path;
    const std::string pathUtf8 = path.toStdString();
    const auto& database = bench.database;

    const QString table = QStringLiteral("table1");
    using ldg::SortType;
    // The first two cases run the same unsorted query. They differ only in `startup`, so comparing
    // their rows separates the cost of opening a connection from the cost of the load.
    const Case cases[] = {
        {"Start-up, Do Not Sort (a21)", ldg::sortQuery(table, SortType::Unsorted, 0), true},
        {"Sort All, Unsorted (a21)", ldg::sortQuery(table, SortType::Unsorted, 0), false},
        {"Sort All, A to Z by a2", ldg::sortQuery(table, SortType::AToZ, 2), false},
        {"Sort All, Z to A by a2", ldg::sortQuery(table, SortType::ZToA, 2), false},
        {"Sort All, A to Z by a1 (codes)", ldg::sortQuery(table, SortType::AToZ, 1), false},
        {"Sort All, A to Z by a3 (counts)", ldg::sortQuery(table, SortType::AToZ, 3), false},
    };

    // Shared by every case that is not a start-up, and by every run of those cases, so those runs
    // measure loads on a connection that is already open.
    ldg::DataSource source(database, table);
    ldg::RecordTableModel model;
    sqlite3* plain = openPlain(pathUtf8);

    std::printf("Median of %d pairs after one warm-up each; targets: ratio <= %.1fx, < %.0f bytes/record\n\n", kPairs,
                kRatioTarget, kBytesPerRecordTarget);

    bool allPass = true;
    double largestPerRecord = 0;
    for (const Case& c : cases) {
        const std::string keysSql = c.query.keysText().toStdString();
        long long rows = 0;

        // Keeps `rows` from its latest run. The heap check below compares it with the fresh
        // source's count.
        const auto ledgora = [&] {
            if (c.startup) {
                auto fresh = std::make_shared<ldg::Database>(path);
                ldg::DataSource startupSource(fresh, table);
                ldg::RecordTableModel startupModel;
                requery(startupModel, startupSource, c.query);
                readFirstScreen(startupModel);
                rows = startupModel.rowCount();
            } else {
                requery(model, source, c.query);
                readFirstScreen(model);
                rows = model.rowCount();
            }
        };
        // The plain side runs the query's keys-only text, the same statement that is printed under
        // the row.
        const auto sqlite = [&] {
            if (c.startup) {
                sqlite3* db = openPlain(pathUtf8);
                plainKeys(db, keysSql);
                sqlite3_close_v2(db);
            } else {
                plainKeys(plain, keysSql);
            }
        };
        // The call is written before `&& allPass` so every case is still run and reported after an
        // earlier one has missed its target.
        allPass = reportPaired(std::string("sort: ") + c.name, runPaired(ledgora, sqlite)) && allPass;
        std::printf("    %s\n", keysSql.c_str());

        // What a result adds to the heap: a fresh data source on the open connection.
        double bytesPerRecord = 0;
        {
            // This is a separate source on the already open connection, so the shared model's held
            // result does not enter the difference measured below.
            ldg::DataSource fresh(database, table);
            fresh.setRecordSource(c.query);
            // Taken after setRecordSource, so only the refresh and the full count fall in the
            // measured difference.
            const long long before = heapInUse();
            if (const QString error = fresh.refresh(); !error.isEmpty())
                fail("refresh", error.toStdString());
            const int whole = fresh.recordCount();  // waits for the rest of the result
            // The difference is divided by the table size, not by the rows returned. For example,
            // 30,000,000 bytes over 1,000,000 records gives 30.0 B/record.
            bytesPerRecord = double(heapInUse() - before) / count;
            // If the full count differs from what the timed load showed, the figures describe
            // different results, so the run stops.
            if (whole != rows)
                fail("record count", std::to_string(fresh.recordCount()) + " vs " + std::to_string(rows));
        }
        // The bytes the record keys alone would take at 8 bytes a key. For example, 1,000,000 rows
        // out of 1,000,000 records gives 8.0.
        const double keysPerRecord = double(rows) * 8.0 / count;
        largestPerRecord = std::max(largestPerRecord, bytesPerRecord);
        std::printf("    heap %.1f B/record, keys alone %.1f B/record\n", bytesPerRecord, keysPerRecord);
        std::fflush(stdout);
    }
    // Only the worst case decides this row, and it also counts toward the final verdict.
    const bool small = largestPerRecord < kBytesPerRecordTarget;
    allPass = allPass && small;
    reportRow("sort: heap per record, largest of the cases", format("%.1f B", largestPerRecord), "-", "-",
              format("< %.0f B", kBytesPerRecordTarget), small);
    sqlite3_close_v2(plain);

    std::printf("\n%s\n", allPass ? "All cases meet the targets." : "Some cases miss the targets.");
    return 0;
}
