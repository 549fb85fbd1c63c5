// Sorting benchmark: loading an account table in each sort order through
// Ledgora's data source and grid model, beside plain SQLite running the same
// ordered query for the record keys.
//
//   bench_sort [N]     N records in table1, 1000000 by default
//
// Each time is the best of three runs after one warm-up.

#include "platform/DataSource.h"
#include "platform/Database.h"
#include "platform/RecordTableModel.h"
#include "sorting/SortStatements.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRatioTarget = 1.3;
constexpr double kBytesPerRecordTarget = 40.0;
constexpr int kRuns = 3;

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "bench_sort: %s: %s\n", what, detail.c_str());
    std::exit(1);
}

// ---------------------------------------------------------------------------
// Test data: stock rows as a user would type them.

const char* const kItems[] = {
    "Écrou",  "écrou",   "çivi",   "Çivi",    "Vida",     "vida",     "Somun",   "SOMUN",
    "Rondela", "rondela", "Bolt",   "bolt",    "Nut",      "Washer",   "Pul",     "pul",
    "Şaft",   "şaft",    "Ölçek",  "ölçek",   "Über-Rohr", "Flansch", "flansch", "Dübel",
    "Kablo",  "KABLO",   "Ampul",  "ampül",   "Zımba",    "Ilık boru", "Étau",   "étau",
};
const char* const kSizes[] = {"M4", "M5", "M6", "M8", "M10", "M12", "4x40", "5x60", "6x80", "1/2\"", "3/4\""};
const char* const kStatements[] = {"Purchase", "Sale", "Return", "Transfer", "Sayım", "Iade", "Devir"};
const char* const kUnits[] = {"pcs", "kg", "m", "box", "adet", "paket"};
const char* const kSuppliers[] = {"Öztürk Hırdavat", "Acme Fasteners", "Dupont & Fils", "Yıldız Ltd",
                                  "Nordbau GmbH",   "çelik A.Ş.",     "Bayraktar",      "ABC Supply"};
const char* const kNotes[] = {"urgent", "Check count", "Raf 3", "şube 2", "Kontrol edildi", "damaged box"};

template <std::size_t N>
const char* pick(std::mt19937& rng, const char* const (&list)[N])
{
    return list[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

int uniform(std::mt19937& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// The twenty fields of one record, a1 first; the later columns are mostly blank,
// stored as "" the way the editor stores an empty field.
std::vector<std::string> stockRow(std::mt19937& rng)
{
    std::vector<std::string> f(ldg::kUserFieldCount);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "S%07d", uniform(rng, 0, 9999999));
    f[0] = buffer;                                                          // a1 code
    f[1] = std::string(pick(rng, kItems)) + ' ' + pick(rng, kSizes) + ' ' + std::to_string(uniform(rng, 1, 999));
    f[2] = std::to_string(uniform(rng, 0, 5000));                          // a3 pieces
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", uniform(rng, 2019, 2026), uniform(rng, 1, 12),
                  uniform(rng, 1, 28));
    f[3] = buffer;                                                          // a4 date
    std::snprintf(buffer, sizeof buffer, "%d.%02d", uniform(rng, 0, 2500), uniform(rng, 0, 99));
    f[4] = buffer;                                                          // a5 price
    f[5] = pick(rng, kStatements);                                          // a6 statement
    f[6] = pick(rng, kUnits);                                               // a7 unit
    if (uniform(rng, 0, 3) != 0)
        f[7] = pick(rng, kSuppliers);                                       // a8 supplier
    if (uniform(rng, 0, 9) == 0)
        f[8] = pick(rng, kNotes);                                           // a9 note
    if (uniform(rng, 0, 19) == 0)
        f[std::size_t(uniform(rng, 9, 19))] = pick(rng, kNotes);           // an odd later column
    return f;
}

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        fail(sql, text);
    }
}

void fillTable1(sqlite3* db, int count)
{
    std::mt19937 rng(20260314);
    exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    const std::string sql = "INSERT INTO table1 (" +
                            ldg::allFieldsList().section(QLatin1Char(','), 0, ldg::kUserFieldCount - 1).toStdString() +
                            ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        fail("prepare insert", sqlite3_errmsg(db));
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> f = stockRow(rng);
        for (int k = 0; k < ldg::kUserFieldCount; ++k)
            sqlite3_bind_text(st, k + 1, f[std::size_t(k)].data(), int(f[std::size_t(k)].size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            fail("insert", sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
}

// ---------------------------------------------------------------------------
// Measuring.

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// One warm-up, then the best of kRuns.
double bestOf(const std::function<void()>& run)
{
    run();
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, seconds(start));
    }
    return best;
}

// Heap in use, including the large blocks malloc serves with mmap.
long long heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

// The program's requery: detach the grid, replace the record source, refresh,
// bind the grid again (its model resets to the new row count).
void requery(ldg::RecordTableModel& model, ldg::DataSource& source, const ldg::RecordQuery& query)
{
    model.setDataSource(nullptr);
    source.setRecordSource(query);
    if (const QString error = source.refresh(); !error.isEmpty())
        fail("refresh", error.toStdString());
    model.setDataSource(&source);
}

// The grid's first screen: what the view reads straight after the reset.
void readFirstScreen(const ldg::RecordTableModel& model)
{
    const int rows = std::min(model.rowCount(), 30);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < ldg::kUserFieldCount; ++c)
            (void)model.data(model.index(r, c), Qt::DisplayRole);
}

sqlite3* openPlain(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", db ? sqlite3_errmsg(db) : "out of memory");
    return db;
}

// SQLite alone: the keys query on a connection with the built-in NOCASE.
long long plainKeys(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        fail("prepare", sqlite3_errmsg(db));
    long long sum = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        sum += sqlite3_column_int64(st, 0);
    if (rc != SQLITE_DONE)
        fail("step", sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return sum;
}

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

    QTemporaryDir dir;
    if (!dir.isValid())
        fail("temporary folder", dir.errorString().toStdString());
    const QString path = dir.filePath(QStringLiteral("Database.db"));
    const std::string pathUtf8 = path.toStdString();

    auto database = std::make_shared<ldg::Database>(path);
    {
        const auto start = Clock::now();
        if (const QString error = database->open(); !error.isEmpty())
            fail("create", error.toStdString());
        fillTable1(database->handle(), count);
        std::printf("Filled table1 with %d records in %.2f s (%s)\n", count, seconds(start), pathUtf8.c_str());
    }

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

    std::printf("Best of %d runs after one warm-up; targets: ratio <= %.1fx, < %.0f bytes/record\n\n", kRuns,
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
