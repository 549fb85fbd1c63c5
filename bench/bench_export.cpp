// Export benchmark: an account's result written into a new workbook the way
// "Export to Excel" writes it (one read of the data source's record source,
// DataSource::refreshThrough, each row into a RecordsWorkbook; the command's
// windows aside), beside libxlsxwriter alone writing the same cells from memory;
// and the heap the export uses at two record counts, which must not grow with
// the count.
//
//   bench_export [N]     N records of 20 filled fields in table1, 100000 by default
//
// The two sides run in turns after one warm-up each; the figures are the medians.

#include "BenchSupport.h"
#include "export/WorkbookWriter.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "support/ResultExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace ldg::bench;

namespace {

constexpr double kThroughputTarget = 0.9;  // at least this share of libxlsxwriter's own rate
constexpr double kHeapGrowthLimit = 1.5;   // peak heap at N records against N/10

const ldg::RecordQuery kByKey{QStringLiteral("table1"), {}, {}, QStringLiteral("a21 ASC")};

std::array<QString, ldg::kExportColumns> captions()
{
    std::array<QString, ldg::kExportColumns> c;
    for (int k = 0; k < ldg::kExportColumns; ++k)
        c[std::size_t(k)] = QStringLiteral("Column %1").arg(k + 1);
    return c;
}

// Every field filled: the blank later columns take copies of the earlier ones.
void fillEveryField(sqlite3* db)
{
    const char* sql = "UPDATE table1 SET a9 = a6 || ' ' || a7, a10 = a1, a11 = a2, a12 = a3, a13 = a4, "
                      "a14 = a5, a15 = a6, a16 = a7, a17 = a3 * 2, a18 = a5 || '0', a19 = a2 || ' x', "
                      "a20 = 'Note ' || a21";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("fill every field", sqlite3_errmsg(db));
}

// The table's cells held in memory, kind decided, for libxlsxwriter alone.
struct Cell {
    std::string text;
    bool number;
    double value;
};

std::vector<Cell> loadCells(sqlite3* db, long long limit)
{
    std::vector<Cell> cells;
    const std::string sql = "SELECT " +
                            ldg::allFieldsList().section(QLatin1Char(','), 0, 19).toStdString() +
                            " FROM table1 ORDER BY a21 LIMIT " + std::to_string(limit);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int k = 0; k < 20; ++k) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, k));
            Cell c{t ? t : "", t && ldg::isPlainNumber(t), 0};
            if (c.number)
                c.value = std::strtod(t, nullptr);
            cells.push_back(std::move(c));
        }
    sqlite3_finalize(st);
    return cells;
}

void writeAlone(const std::vector<Cell>& cells, const std::string& path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (int k = 0; k < 20; ++k)
        worksheet_write_string(ws, 0, lxw_col_t(k), ("Column " + std::to_string(k + 1)).c_str(), nullptr);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const lxw_row_t row = lxw_row_t(i / 20 + 1);
        const lxw_col_t col = lxw_col_t(i % 20);
        if (c.text.empty())
            continue;
        if (c.number)
            worksheet_write_number(ws, row, col, c.value, nullptr);
        else
            worksheet_write_string(ws, row, col, c.text.c_str(), nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        fail("libxlsxwriter alone", path);
}

// The account's result exported again, as the command does: the data source
// already shows `query`'s result.
void exportAgain(ldg::DataSource& source, const QString& path)
{
    QFile::remove(path);  // the export never replaces a file
    if (const QString error = ldg::test::exportResult(source, path, captions()); !error.isEmpty())
        fail("export", error.toStdString());
}

// The data source showing `query`'s whole result, as an account shows it before
// its export.
void showResult(ldg::DataSource& source, const ldg::RecordQuery& query)
{
    source.setRecordSource(query);
    if (const QString error = source.refreshWhole(); !error.isEmpty())
        fail("refresh", error.toStdString());
}

// The highest heap in use while `run` runs, above the heap before it.
long long peakHeapDuring(const std::function<void()>& run)
{
    const long long before = heapInUse();
    std::atomic<bool> done{false};
    std::atomic<long long> peak{before};
    std::thread sampler([&] {
        while (!done) {
            const long long now = heapInUse();
            if (now > peak)
                peak = now;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    run();
    done = true;
    sampler.join();
    return peak - before;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (count < 10)
        fail("usage", "bench_export [record count, at least 10]");

    const BenchDatabase bench(count);
    sqlite3* db = bench.database->handle();
    fillEveryField(db);
    const QDir out(bench.dir.path());
    const QString ledgoraPath = out.filePath(QStringLiteral("ledgora.xlsx"));
    const std::string alonePath = out.filePath(QStringLiteral("alone.xlsx")).toStdString();

    const std::vector<Cell> cells = loadCells(db, count);
    ldg::DataSource source(bench.database, QStringLiteral("table1"));
    showResult(source, kByKey);
    std::printf("Median of %d pairs after one warm-up each; %d records x 20 fields\n\n", kPairs, count);
    // At least kThroughputTarget of libxlsxwriter's rate is at most 1 / kThroughputTarget of its time.
    const PairedResult times = runPaired([&] { exportAgain(source, ledgoraPath); },
                                         [&] { writeAlone(cells, alonePath); });
    reportPaired("export: " + std::to_string(count) + " records x 20 fields, data source into workbook, "
                 "vs libxlsxwriter alone", times, 1 / kThroughputTarget);
    std::printf("    %.0f cells/s; libxlsxwriter alone writes the same cells from memory\n",
                double(count) * 20 / times.ledgora);

    // Each heap figure after one untimed export of the same result: the data
    // source then holds the result's keys and the spare memory its next read
    // refills, which an account holds whether it exports or not.
    const int tenth = count / 10;
    const ldg::RecordQuery firstTenth{QStringLiteral("table1"), QStringLiteral("a21 <= ?"),
                                      {QString::number(tenth)}, QStringLiteral("a21 ASC")};
    struct Heap {
        long long first, again;
    };
    const auto exportHeap = [&](const ldg::RecordQuery& query) {
        showResult(source, query);
        const long long first = peakHeapDuring([&] { exportAgain(source, ledgoraPath); });
        return Heap{first, peakHeapDuring([&] { exportAgain(source, ledgoraPath); })};
    };
    const Heap heapTenth = exportHeap(firstTenth);
    const Heap heapAll = exportHeap(kByKey);
    const double growth = double(heapAll.again) / double(std::max(heapTenth.again, 1LL));

    reportRow("export: peak heap, " + std::to_string(count) + " records vs " + std::to_string(tenth),
              format("%.2fx", growth), "-", "-", format("<= %.1fx", kHeapGrowthLimit), growth <= kHeapGrowthLimit);
    std::printf("    peak heap during the export: %lld KB at %d records, %lld KB at %d; the first export of "
                "each result, its keys' memory included: %lld KB, %lld KB\n",
                heapTenth.again / 1024, tenth, heapAll.again / 1024, count, heapTenth.first / 1024,
                heapAll.first / 1024);
    std::printf("workbook size: %lld KB\n", QFileInfo(ledgoraPath).size() / 1024);
    return 0;
}
