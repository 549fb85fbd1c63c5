// Screens benchmark: what a user waits for before seeing records, at N records
// (1,000,000 by default), each case run alternately with what it is compared
// with:
//   - the main window shown with its first screen painted, with and without a
//     saved A to Z sort, against the same start on an empty database;
//   - a sort's first screen in the real grid against SQLite's ORDER BY ... LIMIT;
//   - the whole unsorted load through the real grid against SQLite's key query;
//   - one 30-row screen read after "Last Record" against one 30-row range query.
//
//   bench_screens [N]
//
// It runs headless (QT_QPA_PLATFORM=offscreen) unless a platform is set.

#include "BenchSupport.h"
#include "app/Form1.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "platform/DataSource.h"
#include "platform/Database.h"
#include "platform/IniStore.h"
#include "platform/MessageBoxes.h"
#include "platform/RecordTableModel.h"
#include "sorting/SortStatements.h"

#include <QApplication>
#include <QDir>
#include <QTableView>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <cstdlib>
#include <string>

namespace {

using namespace ldg::bench;

// One user's folders: settings and database.
struct Home {
    QTemporaryDir dir;
    QString path(const char* folder) const { return dir.filePath(QLatin1String(folder)); }
    void enter() const
    {
        qputenv("XDG_CONFIG_HOME", path("config").toUtf8());
        qputenv("XDG_DATA_HOME", path("data").toUtf8());
    }
};

void writeSortSetting(bool sorted)
{
    const std::vector<ldg::IniEntry> entries = {
        {"RowType1", "Type", sorted ? ldg::kSortTypeTexts[1] : ldg::kSortTypeTexts[0]},
        {"RowTypeTable1", "Table", sorted ? QStringLiteral("Stock Name") : ldg::kNoRowProcess},
    };
    if (!ldg::WriteIni(entries))
        fail("settings", "cannot write LDG.ini");
}

// A home whose database holds `count` stock records (none for an empty start).
void makeHome(const Home& home, int count)
{
    home.enter();
    ldg::Database database(ldg::databaseFilePath());
    if (const QString error = database.open(); !error.isEmpty())
        fail("create", error.toStdString());
    if (count > 0)
        fillTable1(database.handle(), count);
}

// From creating the main window to its first screen painted. The result is
// complete before the window goes.
double startup(const Home& home, bool sorted)
{
    home.enter();
    writeSortSetting(sorted);
    const auto start = Clock::now();
    ldg::Form1 form;
    form.show();
    (void)form.grab();  // paints every control, the grid's first screen included
    const double elapsed = seconds(start);
    if (form.Adodc1->recordCount() < 0)
        fail("startup", "no result");
    form.closeByProgram();
    return elapsed;
}

// Reads the first screen the way the painted grid does.
void paintGrid(ldg::DataGrid& grid)
{
    (void)grid.view()->viewport()->grab();
}

double plainSeconds(sqlite3* db, const std::string& sql)
{
    const auto start = Clock::now();
    plainKeys(db, sql);
    return seconds(start);
}

// SQLite reading the fields of 30 records whose keys follow `firstKey`.
double plainRange(sqlite3* db, long long firstKey)
{
    const auto start = Clock::now();
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT " + ldg::allFieldsList().section(',', 0, 19).toStdString() +
                            " FROM table1 WHERE a21 >= ? ORDER BY a21 LIMIT 30";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        fail("prepare", sqlite3_errmsg(db));
    sqlite3_bind_int64(st, 1, firstKey);
    std::size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 20; ++c) {
            (void)sqlite3_column_text(st, c);
            bytes += std::size_t(sqlite3_column_bytes(st, c));
        }
    sqlite3_finalize(st);
    if (bytes == 0)
        fail("range", "no text read");
    return seconds(start);
}

// Runs the two sides alternately, five pairs after one warm-up pair, and prints
// the median ratio and its range.
void reportPaired(const std::string& name, const std::string& against, double target,
                  const std::function<double()>& ours, const std::function<double()>& theirs)
{
    ours();
    theirs();
    std::vector<double> a, b, ratios;
    for (int i = 0; i < 5; ++i) {
        a.push_back(ours());
        b.push_back(theirs());
        ratios.push_back(a.back() / b.back());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ratio = median(ratios);
    std::printf("%-40s %9.4f s  %-26s %9.4f s  %6.2fx (%.2f-%.2f)  target %.1fx  %s\n", name.c_str(), median(a),
                against.c_str(), median(b), ratio, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), target, ratio <= target ? "held" : "MISSED");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (count <= 0)
        fail("usage", "bench_screens [record count]");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgora"));
    ldg::setMessageResponder([](const ldg::ShownMessage& message) -> bool {
        fail("the program showed a message", message.text.toStdString());
    });

    Home empty, full;
    makeHome(empty, 0);
    makeHome(full, count);
    full.enter();
    const QString path = ldg::databaseFilePath();
    const std::string pathUtf8 = path.toStdString();
    std::printf("Start-up and screens with %d records\n", count);

    for (const bool sorted : {false, true}) {
        const std::string name = std::string("window shown, ") + (sorted ? "saved A to Z sort" : "no saved sort");
        reportPaired(name, "empty start", 1.5, [&] { return startup(full, sorted); },
                     [&] { return startup(empty, sorted); });
    }

    full.enter();
    auto database = std::make_shared<ldg::Database>(path);
    ldg::DataSource source(database, QStringLiteral("table1"));
    ldg::DataGrid grid;
    grid.resize(1000, 700);
    grid.show();
    sqlite3* plain = openPlain(pathUtf8);
    const auto table = QStringLiteral("table1");

    const ldg::RecordQuery byName = ldg::sortQuery(table, ldg::SortType::AToZ, 2);
    const std::string limitSql = byName.keysText().toStdString() + " LIMIT 50";
    reportPaired("first screen after a sort", "SQLite ORDER BY LIMIT 50", 1.5,
                 [&] {
                     const auto start = Clock::now();
                     grid.setDataSource(nullptr);
                     source.setRecordSource(byName);
                     if (const QString error = source.refresh(); !error.isEmpty())
                         fail("refresh", error.toStdString());
                     grid.setDataSource(&source);
                     paintGrid(grid);
                     const double elapsed = seconds(start);
                     (void)source.recordCount();  // the whole result, outside the time
                     return elapsed;
                 },
                 [&] { return plainSeconds(plain, limitSql); });

    const ldg::RecordQuery unsorted = ldg::sortQuery(table, ldg::SortType::Unsorted, 0);
    const std::string keysSql = unsorted.keysText().toStdString();
    reportPaired("Sort All, no sort order, real grid", "SQLite key query", kRatioTarget,
                 [&] {
                     const auto start = Clock::now();
                     grid.setDataSource(nullptr);
                     source.setRecordSource(unsorted);
                     if (const QString error = source.refresh(); !error.isEmpty())
                         fail("refresh", error.toStdString());
                     grid.setDataSource(&source);
                     paintGrid(grid);
                     if (source.recordCount() != count)  // the whole result
                         fail("count", std::to_string(source.recordCount()));
                     QCoreApplication::processEvents();  // the grid takes in the whole result
                     return seconds(start);
                 },
                 [&] { return plainSeconds(plain, keysSql); });

    // The last screen, read fresh each time: a new result empties the row cache.
    reportPaired("one 30-row screen read", "one 30-row range query", 5.0,
                 [&] {
                     grid.setDataSource(nullptr);
                     source.setRecordSource(unsorted);
                     if (const QString error = source.refresh(); !error.isEmpty())
                         fail("refresh", error.toStdString());
                     source.moveLast();
                     const auto start = Clock::now();
                     ldg::RecordTableModel model;
                     model.setDataSource(&source);
                     const int last = source.recordCount() - 1;
                     for (int r = last - 29; r <= last; ++r)
                         for (int c = 0; c < ldg::kUserFieldCount; ++c)
                             (void)model.data(model.index(r, c), Qt::DisplayRole);
                     return seconds(start);
                 },
                 [&] { return plainRange(plain, count - 29); });

    sqlite3_close_v2(plain);
    return 0;
}
