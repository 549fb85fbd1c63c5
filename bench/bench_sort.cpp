// Sorting benchmark: loading an account table in each sort order through
// Ledgora's data source and grid model, beside plain SQLite running the same
// ordered query for the record keys.
//
//   bench_sort [N]     N records in table1, 1000000 by default
//
// Each time is the best of three runs after one warm-up.

#include "BenchSupport.h"
#include "platform/DataSource.h"
#include "platform/Database.h"
#include "platform/RecordTableModel.h"
#include "sorting/SortStatements.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace ldg::bench;

constexpr double kBytesPerRecordTarget = 40.0;

struct Case {
    const char* name;
    ldg::RecordQuery query;
    bool startup;  // a fresh connection, opened by the load itself
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (count <= 0)
        fail("usage", "bench_sort [record count]");

    const BenchDatabase bench(count);
    const QString& path = bench.path;
    const std::string pathUtf8 = path.toStdString();
    const auto& database = bench.database;

    const QString table = QStringLiteral("table1");
    using ldg::SortType;
    const Case cases[] = {
        {"Start-up, Do Not Sort (a21)", ldg::sortQuery(table, SortType::Unsorted, 0), true},
        {"Sort All, Unsorted (a21)", ldg::sortQuery(table, SortType::Unsorted, 0), false},
        {"Sort All, A to Z by a2", ldg::sortQuery(table, SortType::AToZ, 2), false},
        {"Sort All, Z to A by a2", ldg::sortQuery(table, SortType::ZToA, 2), false},
        {"Sort All, A to Z by a1 (codes)", ldg::sortQuery(table, SortType::AToZ, 1), false},
        {"Sort All, A to Z by a3 (counts)", ldg::sortQuery(table, SortType::AToZ, 3), false},
    };

    ldg::DataSource source(database, table);
    ldg::RecordTableModel model;
    sqlite3* plain = openPlain(pathUtf8);

    std::printf("Best of %d runs after one warm-up; targets: ratio <= %.1fx, < %.0f bytes/record\n\n", kBenchRuns,
                kRatioTarget, kBytesPerRecordTarget);
    std::printf("%-32s %10s %10s %7s %12s %10s  %s\n", "case", "Ledgora s", "SQLite s", "ratio", "bytes/rec",
                "keys B/rec", "result");

    bool allPass = true;
    for (const Case& c : cases) {
        const std::string keysSql = c.query.keysText().toStdString();
        long long rows = 0;

        double ledgora = 0;
        if (c.startup) {
            ledgora = bestOf([&] {
                auto fresh = std::make_shared<ldg::Database>(path);
                ldg::DataSource startupSource(fresh, table);
                ldg::RecordTableModel startupModel;
                requery(startupModel, startupSource, c.query);
                readFirstScreen(startupModel);
                rows = startupModel.rowCount();
            });
        } else {
            ledgora = bestOf([&] {
                requery(model, source, c.query);
                readFirstScreen(model);
                rows = model.rowCount();
            });
        }

        const double sqlite = bestOf([&] {
            if (c.startup) {
                sqlite3* db = openPlain(pathUtf8);
                plainKeys(db, keysSql);
                sqlite3_close_v2(db);
            } else {
                plainKeys(plain, keysSql);
            }
        });

        // What a result adds to the heap: a fresh data source on the open connection.
        double bytesPerRecord = 0;
        {
            ldg::DataSource fresh(database, table);
            fresh.setRecordSource(c.query);
            const long long before = heapInUse();
            if (const QString error = fresh.refresh(); !error.isEmpty())
                fail("refresh", error.toStdString());
            bytesPerRecord = double(heapInUse() - before) / count;
            if (fresh.recordCount() != rows)
                fail("record count", std::to_string(fresh.recordCount()) + " vs " + std::to_string(rows));
        }
        const double keysPerRecord = double(rows) * 8.0 / count;

        const double ratio = ledgora / sqlite;
        const bool pass = ratio <= kRatioTarget && bytesPerRecord < kBytesPerRecordTarget;
        allPass = allPass && pass;
        std::printf("%-32s %10.3f %10.3f %6.2fx %12.1f %10.1f  %s\n", c.name, ledgora, sqlite, ratio, bytesPerRecord,
                    keysPerRecord, pass ? "PASS" : "FAIL");
        std::printf("    %s\n", keysSql.c_str());
        std::fflush(stdout);
    }
    sqlite3_close_v2(plain);

    std::printf("\n%s\n", allPass ? "All cases meet the targets." : "Some cases miss the targets.");
    return 0;
}
