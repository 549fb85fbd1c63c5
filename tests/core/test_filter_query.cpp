// The filter statement of the query page: conditions, patterns and order.
#include "advanced_search/FilterQuery.h"

#include <gtest/gtest.h>

using namespace ldg;

namespace {

std::array<FilterBoxInput, kFilterBoxCount> allContains()
{
    std::array<FilterBoxInput, kFilterBoxCount> boxes;
    boxes.fill({MatchMode::Contains, QString()});
    return boxes;
}

const QString kBase = "SELECT a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21 FROM table1 WHERE a21";
const QString kTenConditions = " AND a1 LIKE ? AND a2 LIKE ? AND a3 LIKE ? AND a4 LIKE ? AND a5 LIKE ?"
                               " AND a6 LIKE ? AND a7 LIKE ? AND a8 LIKE ? AND a9 LIKE ? AND a10 LIKE ?";

}  // namespace

TEST(FilterQuery, EveryBoxWithAModeGivesABoundConditionAndTheOrderFollowsTheSort)
{
    struct Case {
        const char* what;
        FilterOrder order;
        QString tag;
        QString orderText;
    };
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
        const QStringList expected = {"%ab%", "x%", "%z", "%%", "%%", "%%", "%%", "%%", "%%", "%%"};
        EXPECT_EQ(query.values, expected) << c.what;
    }
}

TEST(FilterQuery, UserTextStaysOutOfTheStatement)
{
    auto boxes = allContains();
    const QString texts[] = {"O'Brien", "'; DROP TABLE table1; --", "100%", "a_c", "   ", "\"quoted\""};
    for (std::size_t i = 0; i < std::size(texts); ++i)
        boxes[i].text = texts[i];
    boxes[9] = {std::nullopt, "ignored"};  // a tooltip that names no mode of the column
    const RecordQuery query = filterQuery("table3", boxes, FilterOrder::Insertion, "");
    EXPECT_EQ(query.condition, "a21 AND a1 LIKE ? AND a2 LIKE ? AND a3 LIKE ? AND a4 LIKE ? AND a5 LIKE ?"
                               " AND a6 LIKE ? AND a7 LIKE ? AND a8 LIKE ? AND a9 LIKE ?");
    ASSERT_EQ(query.values.size(), 9);
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(query.values[qsizetype(i)], "%" + texts[i] + "%");
    EXPECT_EQ(query.table, "table3");
}

TEST(FilterQuery, TooltipsRecordTheModeForTheColumnCaption)
{
    EXPECT_EQ(matchModeTooltip("Price", MatchMode::StartsWith), " Price - Query 2 ");
    EXPECT_EQ(matchModeTooltip("", MatchMode::Contains), "  - Query 1 ");
    struct Case {
        QString tooltip, caption;
        std::optional<MatchMode> mode;
    };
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
