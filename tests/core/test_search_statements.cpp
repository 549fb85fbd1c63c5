/*
 * Checks the search statement that searchQuery builds from a table, a column number, the user's
 * text, a sort-type caption and a field name for the order. The column picks the field matched
 * with LIKE, while the caption and the field name pick the order. The user's text only ever
 * reaches the bound values. Any order that cannot be built falls back to the key a21 ascending.
 */
#include "search/SearchStatements.h"

#include <gtest/gtest.h>

using namespace ldg;

namespace {
const QString kBase = "SELECT a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21 FROM ";
// These captions must match exactly: the lowercase variant in the cases below is not recognised
// and falls back to the key order.
const QString kUnsorted = "Do Not Sort The Records", kAToZ = "Sort A to Z The Records",
              kZToA = "Sort Z to A The Records";
}  // namespace

TEST(SearchStatements, ConditionOnTheColumnAndTheSortingPagesOrder)
{
    struct Case {
        QString table;
        int column;
        QString type;
        QString tag;
        QString expected;
    } cases[] = {
        {"table1", 1, kUnsorted, "a5", kBase + "table1 WHERE a21 AND a1 LIKE ? ORDER BY a21 ASC"},
        {"table2", 3, kZToA, "a2", kBase + "table2 WHERE a21 AND a3 LIKE ? ORDER BY a2 DESC"},
        {"table3", 20, kAToZ, "a20", kBase + "table3 WHERE a21 AND a20 LIKE ? ORDER BY a20 ASC"},
        {"table1", 7, kZToA, "a5", kBase + "table1 WHERE a21 AND a7 LIKE ? ORDER BY a5 DESC"},
        // Orders that cannot be built fall back to the key order.
        {"table1", 2, kAToZ, "", kBase + "table1 WHERE a21 AND a2 LIKE ? ORDER BY a21 ASC"},
        {"table1", 2, kZToA, "", kBase + "table1 WHERE a21 AND a2 LIKE ? ORDER BY a21 ASC"},
        {"table1", 2, "", "a3", kBase + "table1 WHERE a21 AND a2 LIKE ? ORDER BY a21 ASC"},
        {"table1", 2, "sort a to z the records", "a3", kBase + "table1 WHERE a21 AND a2 LIKE ? ORDER BY a21 ASC"},
    };
    for (const Case& c : cases) {
        // For example column 3, Z to A and tag a2 give a3 in the condition and a2 DESC in the
        // order, so the matched and ordered fields are chosen independently.
        const RecordQuery q = searchQuery(c.table, c.column, "ab", c.type, c.tag);
        EXPECT_EQ(q.text(), c.expected);
        EXPECT_EQ(q.values, QStringList{"%ab%"});
    }
}

TEST(SearchStatements, OnlyTheFixedFieldNamesReachTheOrder)
{
    // Numbers out of a1 to a20, leading zeros, other characters, other case and appended SQL are
    // all refused; a21 itself also yields the key order.
    for (const QString& tag : {QStringLiteral("a0"), QStringLiteral("a21"), QStringLiteral("a05"),
                               QStringLiteral("a+5"), QStringLiteral("a 5"), QStringLiteral("A5"),
                               QStringLiteral("a5; DROP TABLE table1"), QStringLiteral("a5 ASC, a1")}) {
        const RecordQuery q = searchQuery("table1", 4, "x", kAToZ, tag);
        EXPECT_EQ(q.order, "a21 ASC") << qPrintable(tag);
    }
}

TEST(SearchStatements, TheUsersTextIsOnlyEverABoundValue)
{
    for (const QString& text : {QStringLiteral("x' OR 'a'='a"), QStringLiteral("O'Brien"),
                                QStringLiteral("50%"), QStringLiteral("a_b"), QStringLiteral(" "),
                                QStringLiteral("\"; DROP TABLE table1; --")}) {
        const RecordQuery q = searchQuery("table1", 2, text, kUnsorted, "");
        EXPECT_EQ(q.text(), kBase + "table1 WHERE a21 AND a2 LIKE ? ORDER BY a21 ASC") << qPrintable(text);
        // The text is wrapped in % unchanged, so 50% becomes %50%%.
        EXPECT_EQ(q.values, QStringList{"%" + text + "%"}) << qPrintable(text);
    }
}

TEST(SearchStatements, FoundStatusText)
{
    EXPECT_EQ(foundStatusText(1), " Records Found !  Total Record = 1");
    EXPECT_EQ(foundStatusText(1234567), " Records Found !  Total Record = 1234567");
}
