/*
 * Checks the sort statement sortQuery builds, the mapping from sort-type captions to SortType, and
 * the status line after sorting. Unsorted ignores the column and orders by the key a21. A to Z and
 * Z to A order by that column ascending or descending, with no bound values.
 */
#include "sorting/SortStatements.h"

#include <gtest/gtest.h>

using namespace ldg;

namespace {
const QString kBase = "SELECT a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21 FROM ";
}

TEST(SortStatements, ExactStatementTexts)
{
    struct Case {
        QString table;
        SortType type;
        int column;
        QString expected;
    } cases[] = {
        {"table1", SortType::Unsorted, 7, kBase + "table1 WHERE a21 ORDER BY a21 ASC"},
        {"table1", SortType::AToZ, 3, kBase + "table1 WHERE a21 ORDER BY a3 ASC"},
        {"table1", SortType::ZToA, 3, kBase + "table1 WHERE a21 ORDER BY a3 DESC"},
        {"table2", SortType::AToZ, 20, kBase + "table2 WHERE a21 ORDER BY a20 ASC"},
        {"table3", SortType::ZToA, 7, kBase + "table3 WHERE a21 ORDER BY a7 DESC"},
        {"table1", SortType::ZToA, 12, kBase + "table1 WHERE a21 ORDER BY a12 DESC"},
    };
    for (const Case& c : cases) {
        const RecordQuery q = sortQuery(c.table, c.type, c.column);
        EXPECT_EQ(q.text(), c.expected);
        EXPECT_TRUE(q.values.isEmpty());
        // kBase ends in " FROM ", six characters, so keysText must be the same statement selecting
        // only a21, e.g. SELECT a21 FROM table1 WHERE a21 ORDER BY a3 ASC.
        EXPECT_EQ(q.keysText(), "SELECT a21" + c.expected.mid(kBase.size() - 6)) << qPrintable(q.keysText());
    }
}

TEST(SortStatements, SortTypeTextsCompareExactly)
{
    EXPECT_EQ(sortTypeFromText("Do Not Sort The Records"), SortType::Unsorted);
    EXPECT_EQ(sortTypeFromText("Sort A to Z The Records"), SortType::AToZ);
    EXPECT_EQ(sortTypeFromText("Sort Z to A The Records"), SortType::ZToA);
    // Different case, a trailing space, empty text or any other caption give no value.
    for (const QString& other : {QString(), QStringLiteral("sort a to z the records"),
                                 QStringLiteral("Sort A to Z The Records "), QStringLiteral("No Row Process !")})
        EXPECT_FALSE(sortTypeFromText(other).has_value()) << qPrintable(other);
}

TEST(SortStatements, StatusTexts)
{
    // The count is printed without digit grouping.
    EXPECT_EQ(sortedStatusText(SortType::Unsorted, 1), " Records Sorted Normal !  Total Record = 1");
    EXPECT_EQ(sortedStatusText(SortType::AToZ, 12), " Records Sorted A to Z !  Total Record = 12");
    EXPECT_EQ(sortedStatusText(SortType::ZToA, 1000000), " Records Sorted Z to A !  Total Record = 1000000");
}
