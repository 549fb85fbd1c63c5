// The filter statement of the query page: conditions, patterns and order.
#include "advanced_search/FilterQuery.h"
#include "database/Database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ldg;

namespace {

// All ten boxes are Contains with null text. Such empty boxes become "IS NOT NULL" conditions, as
// kTenConditions shows for boxes 4 to 10.
std::array<FilterBoxInput, kFilterBoxCount> allContains()
{
    std::array<FilterBoxInput, kFilterBoxCount> boxes;
    boxes.fill({MatchMode::Contains, QString()});
    return boxes;
}

// Every filter on table1 starts with "WHERE a21", which drops records whose key is 0.
const QString kBase = "SELECT a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21 FROM table1 WHERE a21";
// The three boxes given text become bound LIKE placeholders, and the seven empty Contains boxes
// become IS NOT NULL.
const QString kTenConditions = " AND a1 LIKE ? AND a2 LIKE ? AND a3 LIKE ? AND a4 IS NOT NULL AND a5 IS NOT NULL"
                               " AND a6 IS NOT NULL AND a7 IS NOT NULL AND a8 IS NOT NULL AND a9 IS NOT NULL"
                               " AND a10 IS NOT NULL";

}  // namespace

TEST(FilterQuery, EveryBoxWithAModeGivesABoundConditionAndTheOrderFollowsTheSort)
{
    struct Case {
        const char* what;
        FilterOrder order;
        QString tag;
        QString orderText;
    };
    // The tag picks the sort field only when it is one of the filtered fields a1..a10. Insertion
    // order, an empty tag, a11 or any other text all fall back to "a21 ASC".
    const Case cases[] = {
        {"insertion", FilterOrder::Insertion, "a2", " ORDER BY a21 ASC"},
        {"A to Z", FilterOrder::Ascending, "a2", " ORDER BY a2 ASC"},
        {"Z to A", FilterOrder::Descending, "a10", " ORDER BY a10 DESC"},
        // A tag the page never writes cannot reach the statement.
        {"no field", FilterOrder::Ascending, "", " ORDER BY a21 ASC"},
        {"a field beyond the boxes", FilterOrder::Descending, "a11", " ORDER BY a21 ASC"},
        {"text in the tag", FilterOrder::Ascending, "a1; DROP TABLE table1", " ORDER BY a21 ASC"},
    };
    for (const Case& c : cases) {
        auto boxes = allContains();
        boxes[0] = {MatchMode::Contains, "ab"};
        boxes[1] = {MatchMode::StartsWith, "x"};
        boxes[2] = {MatchMode::EndsWith, "z"};
        const RecordQuery query = filterQuery("table1", boxes, c.order, c.tag);
        EXPECT_EQ(query.text(), kBase + kTenConditions + c.orderText) << c.what;
        // Contains wraps the text in %, StartsWith appends one % and EndsWith puts one in front.
        // The values are in box order, one per placeholder.
        const QStringList expected = {"%ab%", "x%", "%z"};
        EXPECT_EQ(query.values, expected) << c.what;
    }
}

namespace {

// The keys a query selects on `db`, in its order.
QList<long long> keysOf(sqlite3* db, const RecordQuery& query)
{
    // Values are bound in list order from index 1. The final step must return SQLITE_DONE, so a
    // statement error fails the test instead of returning a short key list.
    Statement st(db, query.keysText());
    for (int i = 0; i < query.values.size(); ++i)
        st.bind(i + 1, query.values[i]);
    QList<long long> keys;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        keys << st.integer(0);
    EXPECT_EQ(rc, SQLITE_DONE) << qPrintable(query.keysText());
    return keys;
}

// The filter as it was before empty boxes became IS NOT NULL: a like() call for
// every box with a mode.
RecordQuery likeForEveryBox(const std::array<FilterBoxInput, kFilterBoxCount>& boxes)
{
    // The reference query gives every box that has a mode a LIKE condition, empty boxes included.
    // The test compares its keys with those of filterQuery.
    RecordQuery query{"table1", "a21", {}, "a21 ASC"};
    for (int k = 1; k <= kFilterBoxCount; ++k)
        if (const FilterBoxInput& box = boxes[std::size_t(k - 1)]; box.mode) {
            query.condition += QStringLiteral(" AND a%1 LIKE ?").arg(k);
            query.values << likePattern(*box.mode, box.text);
        }
    return query;
}

}  // namespace

// Values of every kind the file can hold, in each of the ten filtered fields: an
// empty box keeps exactly the records the like() of '%' kept, NULLs included.
TEST(FilterQuery, EmptyBoxesSelectWhatTheirPatternSelected)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The same text functions the program's Database registers are put on this in-memory
    // connection before either query runs.
    Database::registerTextFunctions(db);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE table1 (a1 TEXT COLLATE NOCASE, a2 TEXT COLLATE NOCASE, "
                           "a3 TEXT COLLATE NOCASE, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, "
                           "a18, a19, a20, a21 INTEGER PRIMARY KEY AUTOINCREMENT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // a1..a3 as the program makes them (numbers stored as text); the other fields
    // without a type, so numbers stay numbers. Row r holds kind (r + k) % 8 in
    // field aK, so every field sees every kind.
    const char* const kinds[] = {"NULL", "''", "' '", "'%'", "12", "-3.5", "X''", "X'00FF'"};
    // Field aK of row r gets kinds[(r + k) % 8]. Row 0 starts at a1 with kinds[1], and row 7
    // starts with kinds[0], NULL. Each row has a NULL at k = 8 - r (row 0 at a8), and rows 6 and 7
    // have one more at a10 and a9.
    for (int r = 0; r < 8; ++r) {
        QString values;
        for (int k = 1; k <= 10; ++k)
            values += QString::fromLatin1(kinds[(r + k) % 8]) + ",";
        const QString insert = "INSERT INTO table1 (a1,a2,a3,a4,a5,a6,a7,a8,a9,a10) VALUES (" + values.chopped(1) + ")";
        ASSERT_EQ(sqlite3_exec(db, insert.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO table1 (a1) VALUES ('x')", nullptr, nullptr, nullptr), SQLITE_OK);

    struct Case {
        const char* what;
        std::vector<std::pair<int, FilterBoxInput>> boxes;  // the others: no mode
        int expectedRows;
    };
    // For the first case, rows 7, 6 and 5 have a NULL in a1, a2 and a3 respectively, and the added
    // 'x' row has NULL a2 and a3, which leaves 5 rows. With ten empty boxes every row has some
    // NULL among a1..a10, so none is kept.
    const Case cases[] = {
        {"one empty box of each mode", {{1, {MatchMode::Contains, ""}}, {2, {MatchMode::StartsWith, ""}},
                                        {3, {MatchMode::EndsWith, ""}}}, 5},
        {"a percent sign typed", {{4, {MatchMode::Contains, "%"}}, {5, {MatchMode::StartsWith, "%%"}}}, 6},
        {"an empty box beside a pattern", {{6, {MatchMode::Contains, "2"}}, {7, {MatchMode::Contains, ""}}}, 1},
        {"ten empty boxes", {}, 0},
    };
    for (const Case& c : cases) {
        std::array<FilterBoxInput, kFilterBoxCount> boxes;
        if (c.boxes.empty())
            boxes.fill({MatchMode::Contains, QString()});
        for (const auto& [k, box] : c.boxes)
            boxes[std::size_t(k - 1)] = box;
        const RecordQuery query = filterQuery("table1", boxes, FilterOrder::Insertion, "");
        // Each case leaves at least one box empty with a mode, so the condition must contain IS
        // NOT NULL.
        EXPECT_TRUE(query.condition.contains("IS NOT NULL")) << c.what;
        const QList<long long> keys = keysOf(db, query);
        EXPECT_EQ(keys, keysOf(db, likeForEveryBox(boxes))) << c.what;
        EXPECT_EQ(keys.size(), c.expectedRows) << c.what;
    }
    sqlite3_close(db);
}

TEST(FilterQuery, UserTextStaysOutOfTheStatement)
{
    auto boxes = allContains();
    const QString texts[] = {"O'Brien", "'; DROP TABLE table1; --", "100%", "a_c", "   ", "\"quoted\""};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        boxes[i].text = texts[i];
    // The tenth box has no mode, so a10 gets no condition at all. Boxes 7 to 9 have a mode and no
    // text, so they give IS NOT NULL.
    boxes[9] = {std::nullopt, "ignored"};  // a tooltip that names no mode of the column
    const RecordQuery query = filterQuery("table3", boxes, FilterOrder::Insertion, "");
    // The user's texts appear in the condition only as placeholders, and each comes back in values
    // as "%text%". The table name is passed through unchanged.
    EXPECT_EQ(query.condition, "a21 AND a1 LIKE ? AND a2 LIKE ? AND a3 LIKE ? AND a4 LIKE ? AND a5 LIKE ?"
                               " AND a6 LIKE ? AND a7 IS NOT NULL AND a8 IS NOT NULL AND a9 IS NOT NULL");
    ASSERT_EQ(query.values.size(), 6);
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(query.values[qsizetype(i)], "%" + texts[i] + "%");
    EXPECT_EQ(query.table, "table3");
}

TEST(FilterQuery, TooltipsRecordTheModeForTheColumnCaption)
{
    // A tooltip is a blank, the caption, " - Query ", the mode number and a blank. An empty
    // caption still keeps both blanks.
    EXPECT_EQ(matchModeTooltip("Price", MatchMode::StartsWith), " Price - Query 2 ");
    EXPECT_EQ(matchModeTooltip("", MatchMode::Contains), "  - Query 1 ");
    struct Case {
        QString tooltip, caption;
        std::optional<MatchMode> mode;
    };
    // To be read back, a tooltip needs the exact caption, a number from 1 to 3 and its leading
    // blank. Any other form gives no mode.
    const Case cases[] = {
        {" Price - Query 1 ", "Price", MatchMode::Contains},
        {" Price - Query 2 ", "Price", MatchMode::StartsWith},
        {" Price - Query 3 ", "Price", MatchMode::EndsWith},
        {" Price - Query 3 ", "price", std::nullopt},  // the caption changed since
        {" Price - Query 4 ", "Price", std::nullopt},
        {"Price - Query 1 ", "Price", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchModeOfTooltip(c.tooltip, c.caption), c.mode) << qPrintable(c.tooltip);
}

TEST(FilterQuery, ListItemsNameTheirModesAndOrders)
{
    // Only these exact item texts are recognized, including the two blanks before the parenthesis.
    // One blank gives no mode.
    EXPECT_EQ(matchModeFromItem("Query 1  (..Text..)"), MatchMode::Contains);
    EXPECT_EQ(matchModeFromItem("Query 2  (Text...)"), MatchMode::StartsWith);
    EXPECT_EQ(matchModeFromItem("Query 3  (...Text)"), MatchMode::EndsWith);
    EXPECT_EQ(matchModeFromItem("Query 1 (..Text..)"), std::nullopt);
    EXPECT_EQ(matchModeFromItem("Select For Queries !"), std::nullopt);
    EXPECT_EQ(filterOrderFromItem("Do Not Sort The Filter"), FilterOrder::Insertion);
    EXPECT_EQ(filterOrderFromItem("Sort A to Z The Filter"), FilterOrder::Ascending);
    EXPECT_EQ(filterOrderFromItem("Sort Z to A The Filter"), FilterOrder::Descending);
    EXPECT_EQ(filterOrderFromItem(""), std::nullopt);
}
