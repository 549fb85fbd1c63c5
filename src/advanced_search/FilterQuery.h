#pragma once
#include "database/RecordQuery.h"

#include <QString>

#include <array>
#include <optional>

namespace ldg {

// The query page filters the first ten fields, one box each.
inline constexpr int kFilterBoxCount = 10;

// How a box's text is compared with its column.
enum class MatchMode { Contains = 1, StartsWith = 2, EndsWith = 3 };

// Combo8's items, in mode order.
inline const QString kMatchModeItems[] = {
    QStringLiteral("Query 1  (..Text..)"),
    QStringLiteral("Query 2  (Text...)"),
    QStringLiteral("Query 3  (...Text)"),
};

// r1's items, in list order.
enum class FilterOrder { Insertion = 0, Ascending = 1, Descending = 2 };
inline const QString kFilterOrderItems[] = {
    QStringLiteral("Do Not Sort The Filter"),
    QStringLiteral("Sort A to Z The Filter"),
    QStringLiteral("Sort Z to A The Filter"),
};

std::optional<MatchMode> matchModeFromItem(const QString& item);
std::optional<FilterOrder> filterOrderFromItem(const QString& item);

// A box's tooltip, the only record of its mode: " Price - Query 2 ".
QString matchModeTooltip(const QString& columnCaption, MatchMode mode);
// The mode a tooltip records for a column of that caption; none when the tooltip
// was made for another caption or is no mode's.
std::optional<MatchMode> matchModeOfTooltip(const QString& tooltip, const QString& columnCaption);

// One box as the filter reads it; no mode leaves the box out of the filter.
struct FilterBoxInput {
    std::optional<MatchMode> mode;
    QString text;  // as typed: '%' and '_' keep their wildcard meaning
};

// The LIKE pattern of one box: "%t%", "t%" or "%t".
QString likePattern(MatchMode mode, const QString& text);

// The filter over `table`: every record whose field aK matches box K's pattern,
// for each box with a mode, in the given order (`sortField` "a1".."a10" for the
// sorted orders). The patterns are bound values; a pattern of '%' alone (an
// empty box) becomes "aK IS NOT NULL", which selects the same records.
RecordQuery filterQuery(const QString& table, const std::array<FilterBoxInput, kFilterBoxCount>& boxes,
                        FilterOrder order, const QString& sortField);

}  // namespace ldg
