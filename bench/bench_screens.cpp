// Screens benchmark: what a user waits for before seeing records, at N records
// (1,000,000 by default), each case run alternately with what it is compared
// with:
//   - the main window shown with its first screen painted: without a saved
//     sort against the same start on an empty database; with a saved A to Z
//     sort against that empty start plus SQLite's own first 50 keys of the
//     sorted account (without an index it scans the whole table, as the first
//     sorted screen must);
//   - a sort's first screen in the real grid against SQLite's ORDER BY ... LIMIT;
//   - the whole unsorted load through the real grid against SQLite's key query;
//   - one 30-row screen read after "Last Record" against one 30-row range query.
//
//   bench_screens [N]
//
// It runs headless (QT_QPA_PLATFORM=offscreen) unless a platform is set.

#include "BenchSupport.h"
#include "window/Form1.h"
#include "settings/AppPaths.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "settings/IniStore.h"
#include "widgets/MessageBoxes.h"
#include "database/RecordTableModel.h"
#include "sorting/SortStatements.h"

#include <QApplication>
#include <QDir>
#include <QTableView>

#include <sqlite3.h>

#include <cstdio>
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

// From creating the main window to its first screen painted. The window, with
// the rest of its result, goes untimed in `prepare`.
std::unique_ptr<ldg::Form1> shown;

void startup()
{
    shown = std::make_unique<ldg::Form1>();
    shown->show();
    (void)shown->grab();  // paints every control, the grid's first screen included
}

// The empty start's other half for a saved sort: SQLite alone reading the
// first 50 keys of `sql`'s order on a fresh read-only connection that compares
// text as the program's does, as the start opens a connection of its own.
void plainFirstKeys(const std::string& path, const std::string& sql)
{
    sqlite3* db = openPlain(path);
    ldg::Database::registerTextFunctions(db);
    int rows = 0;
    plainKeys(db, sql, {}, &rows);
    sqlite3_close_v2(db);
    if (rows != 50)
        fail("first keys", std::to_string(rows));
}

void closeShown()
{
    if (!shown)
        return;
    (void)shown->Adodc1->recordCount();
    shown->closeByProgram();
    shown.reset();
}

// Reads the first screen the way the painted grid does.
void paintGrid(ldg::DataGrid& grid)
{
    (void)grid.view()->viewport()->grab();
}

// SQLite reading the fields of 30 records whose keys follow `firstKey`.
void plainRange(sqlite3* db, long long firstKey)
{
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
}

void refresh(ldg::DataSource& source, const ldg::RecordQuery& query)
{
    source.setRecordSource(query);
    if (const QString error = source.refresh(); !error.isEmpty())
        fail("refresh", error.toStdString());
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

    // The saved sort of writeSortSetting: "Stock Name", column 2 of table1.
    const ldg::RecordQuery savedSort = ldg::sortQuery(QStringLiteral("table1"), ldg::SortType::AToZ, 2);
    const std::string savedSortFirstKeys = savedSort.keysText().toStdString() + " LIMIT 50";
    for (const bool sorted : {false, true}) {
        const char* name = sorted ? "screens: window shown, 1M, saved A to Z sort vs empty start + ORDER BY LIMIT 50"
                                  : "screens: window shown, 1M, no saved sort vs empty start";
        bool onFull = false;
        const auto start = [&] {
            startup();
            if (sorted && shown->Adodc1->recordSource() != savedSort)
                fail("saved sort", shown->Adodc1->recordSourceText().toStdString());
        };
        const auto emptyStart = [&] {
            startup();
            if (sorted)
                plainFirstKeys(pathUtf8, savedSortFirstKeys);
        };
        reportPaired(name,
                     runPaired(start, emptyStart, kPairs,
                               [&] {
                                   closeShown();
                                   (onFull ? empty : full).enter();  // the sides alternate, A first
                                   onFull = !onFull;
                                   writeSortSetting(sorted);
                               }),
                     sorted ? kRatioTarget : 1.5);
        closeShown();
    }

    full.enter();
    auto database = std::make_shared<ldg::Database>(path);
    ldg::DataSource source(database, QStringLiteral("table1"));
    ldg::DataGrid grid;
    grid.resize(1000, 700);
    grid.show();
    sqlite3* plain = openPlain(pathUtf8);
    const auto table = QStringLiteral("table1");
    const auto whole = [&] {
        (void)source.recordCount();
        QCoreApplication::processEvents();
    };

    // The first screen after a sort; the rest of the result is read untimed.
    const ldg::RecordQuery byName = ldg::sortQuery(table, ldg::SortType::AToZ, 2);
    const std::string limitSql = byName.keysText().toStdString() + " LIMIT 50";
    reportPaired("screens: first screen after a sort (A to Z by a2) vs ORDER BY LIMIT 50",
                 runPaired(
                     [&] {
                         grid.setDataSource(nullptr);
                         refresh(source, byName);
                         grid.setDataSource(&source);
                         paintGrid(grid);
                     },
                     [&] { plainKeys(plain, limitSql); }, kPairs, whole),
                 1.5);

    // The whole load into the real grid and its view.
    const ldg::RecordQuery unsorted = ldg::sortQuery(table, ldg::SortType::Unsorted, 0);
    const std::string keysSql = unsorted.keysText().toStdString();
    reportPaired("screens: Sort All, no sort order, whole result in the real grid",
                 runPaired(
                     [&] {
                         grid.setDataSource(nullptr);
                         refresh(source, unsorted);
                         grid.setDataSource(&source);
                         paintGrid(grid);
                         if (source.recordCount() != count)
                             fail("count", std::to_string(source.recordCount()));
                         QCoreApplication::processEvents();  // the grid takes in the rest
                         if (grid.view()->model()->rowCount() != count)
                             fail("grid rows", std::to_string(grid.view()->model()->rowCount()));
                     },
                     [&] { plainKeys(plain, keysSql); }),
                 kRatioTarget);

    // The last screen, read fresh each time: a new result empties the row cache.
    ldg::RecordTableModel model;
    reportPaired("screens: one 30-row screen read after Last Record vs one range query",
                 runPaired(
                     [&] {
                         const int last = source.recordCount() - 1;
                         for (int r = last - 29; r <= last; ++r)
                             for (int c = 0; c < ldg::kUserFieldCount; ++c)
                                 (void)model.data(model.index(r, c), Qt::DisplayRole);
                     },
                     [&] { plainRange(plain, count - 29); }, kPairs,
                     [&] {
                         grid.setDataSource(nullptr);
                         model.setDataSource(nullptr);
                         refresh(source, unsorted);
                         source.moveLast();
                         model.setDataSource(&source);
                     }),
                 5.0);

    sqlite3_close_v2(plain);
    return 0;
}
