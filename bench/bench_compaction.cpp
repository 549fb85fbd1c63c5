// Compaction benchmark: Ledgora's compaction (copy, check, sync, replace) of a
// database whose table1 lost a tenth of its records, beside SQLite's own VACUUM
// INTO of the same file; then "Last Record" and "First Record" through the main
// window on that account.
//
//   bench_compaction [N]     N records in table1, 1000000 by default
//
// The two compactions run in turns after one warm-up each; the figures are the medians.

#include "BenchSupport.h"
#include "window/Form1.h"
#include "commands/Compaction.h"
#include "commands/MainCommands.h"
#include "database/DataSource.h"
#include "database/Database.h"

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

    // Before every run, untimed: a fresh copy to compact, on disk, so that its own
    // write-back does not compete with the timed run.
    const auto freshCopy = [&] {
        copyFile(original, work);
        ::sync();
    };
    const auto compact = [&] {
        if (const QString error = ldg::CompactData(work, ldg::temporaryDatabasePath(work)); !error.isEmpty())
            fail("compaction", error.toStdString());
    };
    const PairedResult times = runPaired(
        compact, [&] { plainVacuumInto(original, folder.filePath("Plain.db")); }, kPairs, freshCopy);
    reportPaired("compaction after deleting a tenth, vs VACUUM INTO", times);
    // The last run was SQLite's: compact once more for the window below.
    freshCopy();
    compact();
    std::printf("    file %lld -> %lld bytes\n", QFileInfo(original).size(), QFileInfo(work).size());

    // The main window on the compacted file, as the program finds it.
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    QDir().mkpath(folder.filePath("Ledgora"));
    copyFile(work, folder.filePath("Ledgora/Database.db"));
    ldg::Form1 form;
    form.show();
    // The start-up's whole key list, read on its own thread, is in before the moves
    // are timed: the first Last Record would otherwise wait for it.
    form.Adodc1->fetchRest();
    constexpr int kMoves = 200;
    const auto start = Clock::now();
    for (int i = 0; i < kMoves; ++i)
        ldg::Toolbar1_ButtonClick(form, i % 2 == 0 ? 10 : 7);  // Last Record, First Record
    const double perMove = seconds(start) / kMoves;
    reportRow("Last / First Record, per command", secondsText(perMove), "-", "-", "< 1 ms", perMove < 0.001);
    std::printf("    %d records\n", form.Adodc1->recordCount());
    return 0;
}
