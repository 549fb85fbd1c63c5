// Filter benchmark: the query page's ten-pattern filter through Ledgora's data
// source and grid model (its Unicode-aware LIKE and NOCASE), beside plain SQLite
// running the filter as a LIKE on every box with the same bound patterns and its
// own ASCII LIKE.
//
//   bench_filter [N]     N records in table1, 1000000 by default
//
// The two sides run in turns after one warm-up each; the figures are the medians.

#include "BenchSupport.h"
#include "advanced_search/FilterQuery.h"
#include "database/DataSource.h"
#include "database/RecordTableModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace ldg::bench;
using ldg::FilterOrder;
using ldg::MatchMode;

namespace {

struct Pattern {
    int field;  // 1..10
    MatchMode mode;
    const char* text;
};

struct Case {
    const char* name;
    std::vector<Pattern> patterns;  // the other boxes stay empty (contains "")
    FilterOrder order;
    const char* sortField;
};

ldg::RecordQuery caseQuery(const QString& table, const Case& c)
{
    std::array<ldg::FilterBoxInput, ldg::kFilterBoxCount> boxes;
    boxes.fill({MatchMode::Contains, QString()});
    for (const Pattern& p : c.patterns)
        boxes[std::size_t(p.field - 1)] = {p.mode, QString::fromUtf8(p.text)};
    return ldg::filterQuery(table, boxes, c.order, QString::fromUtf8(c.sortField));
}

// The filter as a plain program would run it: a LIKE for every box, an empty one included.
ldg::RecordQuery likeOnEveryBox(const ldg::RecordQuery& filter, const Case& c)
{
    ldg::RecordQuery query{filter.table, QStringLiteral("a21"), {}, filter.order};
    for (int k = 1; k <= ldg::kFilterBoxCount; ++k) {
        const auto given = std::find_if(c.patterns.begin(), c.patterns.end(), [k](const Pattern& p) { return p.field == k; });
        const bool typed = given != c.patterns.end();
        query.condition += QStringLiteral(" AND a%1 LIKE ?").arg(k);
        query.values << ldg::likePattern(typed ? given->mode : MatchMode::Contains,
                                         typed ? QString::fromUtf8(given->text) : QString());
    }
    return query;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (count <= 0)
        fail("usage", "bench_filter [record count]");

    const BenchDatabase bench(count);
    const QString table = QStringLiteral("table1");
    const Case cases[] = {
        {"a2 contains \"bolt\", nine empty", {{2, MatchMode::Contains, "bolt"}}, FilterOrder::Insertion, ""},
        {"ten patterns, all three modes",
         {{1, MatchMode::StartsWith, "S1"}, {2, MatchMode::Contains, "m"}, {3, MatchMode::EndsWith, "5"},
          {4, MatchMode::StartsWith, "202"}, {5, MatchMode::Contains, "."}, {6, MatchMode::Contains, "a"},
          {7, MatchMode::Contains, ""}, {8, MatchMode::Contains, ""}, {9, MatchMode::StartsWith, ""},
          {10, MatchMode::EndsWith, ""}},
         FilterOrder::Insertion, ""},
        {"\"écrou\" in a2, \"hırdavat\" in a8",
         {{2, MatchMode::Contains, "écrou"}, {8, MatchMode::Contains, "hırdavat"}}, FilterOrder::Insertion, ""},
        {"a6 starts with \"sa\", A to Z by a2", {{6, MatchMode::StartsWith, "sa"}}, FilterOrder::Ascending, "a2"},
        {"a2 contains \"m6\", Z to A by a1", {{2, MatchMode::Contains, "m6"}}, FilterOrder::Descending, "a1"},
        {"a2 ends with \"zzz\" (none)", {{2, MatchMode::EndsWith, "zzz"}}, FilterOrder::Insertion, ""},
    };

    ldg::DataSource source(bench.database, table);
    ldg::RecordTableModel model;
    sqlite3* plain = openPlain(bench.path.toStdString());

    std::printf("Median of %d pairs after one warm-up each; target: ratio <= %.1fx\n\n", kPairs, kRatioTarget);

    bool allPass = true;
    for (const Case& c : cases) {
        const ldg::RecordQuery query = caseQuery(table, c);
        const ldg::RecordQuery reference = likeOnEveryBox(query, c);
        const LikeComparison run = compareWithPlainLike(model, source, plain, query, reference);
        allPass = reportPaired(std::string("filter: ") + c.name, run.times) && allPass;
        std::printf("    found %d (SQLite's ASCII LIKE %d); patterns: '%s'\n", run.found, run.plainFound,
                    reference.values.join(QStringLiteral("', '")).toUtf8().constData());
        std::fflush(stdout);
    }
    std::printf("    statement: %s\n", caseQuery(table, cases[0]).keysText().toUtf8().constData());
    std::printf("    SQLite's: %s\n", likeOnEveryBox(caseQuery(table, cases[0]), cases[0]).keysText().toUtf8().constData());
    sqlite3_close_v2(plain);

    std::printf("\n%s\n", allPass ? "All cases meet the target." : "Some cases miss the target.");
    return 0;
}
