// Compaction benchmark: Ledgora's compaction (copy, check, sync, replace) of a
// database whose table1 lost a tenth of its records, beside SQLite's own VACUUM
// INTO of the same file; then "Last Record" and "First Record" through the main
// window on that account.
//
//   bench_compaction [N]     N records in table1, 1000000 by default
//
// Compaction times are the best of three runs after one warm-up.

#include "BenchSupport.h"
#include "app/Form1.h"
#include "commands/Compaction.h"
#include "commands/MainCommands.h"
#include "platform/DataSource.h"
#include "platform/Database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace ldg::bench;

namespace {

void copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        fail("copy", to.toStdString());
}

void plainVacuumInto(const QString& source, const QString& destination)
{
    QFile::remove(destination);
    sqlite3* db = openPlain(source.toStdString());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr);
    const QByteArray path = destination.toUtf8();
    sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE)
        fail("VACUUM INTO", sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
}

void deleteATenth(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (sqlite3_exec(db, "DELETE FROM table1 WHERE a21 % 10 = 0", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("delete", sqlite3_errmsg(db));
    sqlite3_close_v2(db);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (count <= 0)
        fail("usage", "bench_compaction [record count]");

    const BenchDatabase bench(count);
    bench.database->close();
    deleteATenth(bench.path);
    const QDir folder = QFileInfo(bench.path).dir();
    const QString original = folder.filePath("Original.db");
    copyFile(bench.path, original);
    const QString work = folder.filePath("Database.db");

    // The fresh copy to compact is made, and on disk, outside the timing: one warm-up, best of the runs.
    double ledgora = 0;
    for (int run = 0; run <= kBenchRuns; ++run) {
        copyFile(original, work);
        ::sync();  // the copy's own write-back must not compete with the timed run
        const auto start = Clock::now();
        if (const QString error = ldg::CompactData(work, ldg::temporaryDatabasePath(work)); !error.isEmpty())
            fail("compaction", error.toStdString());
        const double took = seconds(start);
        if (run == 1 || (run > 1 && took < ledgora))
            ledgora = took;
    }
    const double plain = bestOf([&] { plainVacuumInto(original, folder.filePath("Plain.db")); });
    std::printf("\n%-40s %10s %10s %7s  %s\n", "case", "Ledgora s", "SQLite s", "ratio", "result");
    const double ratio = ledgora / plain;
    std::printf("%-40s %10.3f %10.3f %6.2fx  %s\n", "compaction after deleting a tenth", ledgora, plain, ratio,
                ratio <= kRatioTarget ? "ok" : "SLOWER THAN TARGET");
    std::printf("  file %lld -> %lld bytes\n", QFileInfo(original).size(), QFileInfo(work).size());

    // The main window on the compacted file, as the program finds it.
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    QDir().mkpath(folder.filePath("Ledgora"));
    copyFile(work, folder.filePath("Ledgora/Database.db"));
    ldg::Form1 form;
    form.show();
    constexpr int kMoves = 200;
    const auto start = Clock::now();
    for (int i = 0; i < kMoves; ++i)
        ldg::Toolbar1_ButtonClick(form, i % 2 == 0 ? 10 : 7);  // Last Record, First Record
    const double perMove = seconds(start) / kMoves;
    std::printf("%-40s %10.6f %10s %7s  %s  (%d records)\n", "Last / First Record, per command", perMove, "-", "-",
                perMove < 0.001 ? "ok" : "SLOWER THAN TARGET", form.Adodc1->recordCount());
    return 0;
}
