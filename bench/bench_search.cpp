// Search benchmark: the record search of one column through Ledgora's data
// source and grid model (its Unicode-aware LIKE and NOCASE), beside plain SQLite
// running the same keys statement with its own ASCII LIKE; then the program's
// like() alone against SQLite's on a column of Cyrillic and Greek text in memory.
//
//   bench_search [N]     N records in table1, 1000000 by default
//
// The two sides run in turns after one warm-up each; the figures are the medians.

#include "BenchSupport.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "database/RecordTableModel.h"
#include "search/SearchStatements.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ldg::bench;

namespace {

struct Case {
    const char* name;
    int column;
    const char* text;
    const char* sortType;
    const char* sortTag;
};

// a12 of every record in Cyrillic and Greek, mixed case: text that the
// ASCII skip of LIKE cannot pass over.
void fillNonAsciiColumn(sqlite3* db)
{
    const char* sql = "UPDATE table1 SET a12 = CASE a21 % 6 WHEN 0 THEN 'Болт шестигранный ' "
                      "WHEN 1 THEN 'ГАЙКА самоконтрящаяся ' WHEN 2 THEN 'Шайба пружинная ' "
                      "WHEN 3 THEN 'ШАЙБА плоская ' WHEN 4 THEN 'Βίδα ανοξείδωτη ' "
                      "ELSE 'Παξιμάδι ΟΡΕΙΧΑΛΚΙΝΟ ' END || a3";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("fill a12", sqlite3_errmsg(db));
}

// a12 copied into a table in memory, on a connection with the program's text
// functions or with SQLite's own: like() alone, without reading the file.
sqlite3* a12InMemory(const QString& path, bool programFunctions)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        fail("open", "memory");
    if (programFunctions)
        ldg::Database::registerTextFunctions(db);
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH ? AS file", -1, &attach, nullptr);
    const QByteArray name = path.toUtf8();
    sqlite3_bind_text(attach, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    if (rc != SQLITE_DONE || sqlite3_exec(db, "CREATE TABLE t AS SELECT a12 AS x FROM file.table1; DETACH file",
                                          nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("copy a12", sqlite3_errmsg(db));
    return db;
}

const char* const kUnsorted = "Do Not Sort The Records";
const char* const kAToZ = "Sort A to Z The Records";

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (count <= 0)
        fail("usage", "bench_search [record count]");

    const BenchDatabase bench(count);
    fillNonAsciiColumn(bench.database->handle());
    const QString table = QStringLiteral("table1");
    const Case cases[] = {
        {"a2 contains \"bolt\"", 2, "bolt", kUnsorted, ""},
        {"a2 contains \"écrou\"", 2, "écrou", kUnsorted, ""},
        {"a1 contains \"S12\"", 1, "S12", kUnsorted, ""},
        {"a8 contains \"hırdavat\"", 8, "hırdavat", kUnsorted, ""},
        {"a2 contains \"m6\", A to Z by a2", 2, "m6", kAToZ, "a2"},
        {"a2 contains \"zzz\" (none)", 2, "zzz", kUnsorted, ""},
        {"a12 (non-ASCII) contains \"шайба\"", 12, "шайба", kUnsorted, ""},
        {"a12 (non-ASCII) contains \"ξείδ\"", 12, "ξείδ", kUnsorted, ""},
        {"a12 (non-ASCII) contains \"ёлка\" (none)", 12, "ёлка", kUnsorted, ""},
    };

    ldg::DataSource source(bench.database, table);
    ldg::RecordTableModel model;
    sqlite3* plain = openPlain(bench.path.toStdString());

    std::printf("Median of %d pairs after one warm-up each; target: ratio <= %.1fx\n\n", kPairs, kRatioTarget);

    bool allPass = true;
    for (const Case& c : cases) {
        const ldg::RecordQuery query = ldg::searchQuery(table, c.column, QString::fromUtf8(c.text),
                                                        QString::fromUtf8(c.sortType), QString::fromUtf8(c.sortTag));
        const LikeComparison run = compareWithPlainLike(model, source, plain, query);
        allPass = reportPaired(std::string("search: ") + c.name, run.times) && allPass;
        std::printf("    found %d (SQLite's ASCII LIKE %d); %s   with ? = '%s'\n", run.found, run.plainFound,
                    query.keysText().toUtf8().constData(), query.values.front().toUtf8().constData());
        std::fflush(stdout);
    }
    sqlite3_close_v2(plain);

    sqlite3* ours = a12InMemory(bench.path, true);
    sqlite3* builtin = a12InMemory(bench.path, false);
    for (const char* pattern : {"%шайба%", "%ёлка%", "%bolt%"}) {
        const std::string sql = "SELECT count(*) FROM t WHERE x LIKE ?";
        const QStringList values = {QString::fromUtf8(pattern)};
        const PairedResult times = runPaired([&] { plainKeys(ours, sql, values); },
                                             [&] { plainKeys(builtin, sql, values); });
        allPass = reportPaired(std::string("like() alone, a12 (non-ASCII) in memory, '") + pattern + "'", times) &&
                  allPass;
    }
    sqlite3_close_v2(ours);
    sqlite3_close_v2(builtin);

    std::printf("\n%s\n", allPass ? "All cases meet the target." : "Some cases miss the target.");
    return 0;
}
