/*
 * Translates the query page's list items and box tooltips into match modes and filter orders, and
 * builds the parameterised LIKE filter from the ten boxes. A box's mode is read back by rebuilding
 * every mode's tooltip for the column's current caption and comparing, so the tooltip is the only
 * stored state. filterQuery joins one clause per box that has a mode and picks the sort only from
 * a field name it recognises.
 */
#include "advanced_search/FilterQuery.h"

namespace ldg {

std::optional<MatchMode> matchModeFromItem(const QString& item)
{
    for (int i = 0; i < 3; ++i)
        if (item == kMatchModeItems[i])
            return MatchMode(i + 1);
    return std::nullopt;
}

std::optional<FilterOrder> filterOrderFromItem(const QString& item)
{
    for (int i = 0; i < 3; ++i)
        if (item == kFilterOrderItems[i])
            return FilterOrder(i);
    return std::nullopt;
}

QString matchModeTooltip(const QString& columnCaption, MatchMode mode)
{
    // Example: caption "Price" with StartsWith gives " Price - Query 2 ".
    return QStringLiteral(" ") + columnCaption + QStringLiteral(" - Query %1 ").arg(int(mode));
}

std::optional<MatchMode> matchModeOfTooltip(const QString& tooltip, const QString& columnCaption)
{
    for (MatchMode mode : {MatchMode::Contains, MatchMode::StartsWith, MatchMode::EndsWith})
        if (tooltip == matchModeTooltip(columnCaption, mode))
            return mode;
    return std::nullopt;
}

QString likePattern(MatchMode mode, const QString& text)
{
    const QString percent = QStringLiteral("%");
    switch (mode) {
    case MatchMode::StartsWith:
        return text + percent;
    case MatchMode::EndsWith:
        return percent + text;
    case MatchMode::Contains:
        break;
    }
    // Contains breaks out of the switch and ends here: "ab" becomes "%ab%".
    return percent + text + percent;
}

namespace {

// A pattern of '%' alone matches every value that is not NULL (the program's
// like() reads numbers and blobs as text), so an empty box needs no like() call.
bool matchesEveryValue(const QString& pattern)
{
    // Example: an empty box in Contains mode gives "%%", which is all '%' and matches every value.
    return !pattern.isEmpty() && pattern.count(QLatin1Char('%')) == pattern.size();
}

}  // namespace

RecordQuery filterQuery(const QString& table, const std::array<FilterBoxInput, kFilterBoxCount>& boxes,
                        FilterOrder order, const QString& sortField)
{
    // The query starts ordered by a21 ascending; that order stays unless a sorted order and a
    // recognised field are given.
    RecordQuery query{table, QStringLiteral("a21"), {}, QStringLiteral("a21 ASC")};
    for (int k = 1; k <= kFilterBoxCount; ++k) {
        const FilterBoxInput& box = boxes[std::size_t(k - 1)];
        if (!box.mode)
            continue;
        const QString pattern = likePattern(*box.mode, box.text);
        if (matchesEveryValue(pattern)) {
            query.condition += QStringLiteral(" AND a%1 IS NOT NULL").arg(k);
            continue;
        }
        // Each '?' is paired with the value appended next, so clauses and values stay in the same
        // box order: box 3 with "ab" in Contains mode adds " AND a3 LIKE ?" and "%ab%".
        query.condition += QStringLiteral(" AND a%1 LIKE ?").arg(k);
        query.values << pattern;
    }
    // Only a field name the page itself writes ("a1".."a10") reaches the statement.
    bool known = false;
    for (int k = 1; k <= kFilterBoxCount && !known; ++k)
        known = sortField == QStringLiteral("a%1").arg(k);
    // Insertion order, or a sortField that is none of "a1".."a10" (such as an empty r2 tag), keeps
    // the a21 order.
    if (order != FilterOrder::Insertion && known)
        query.order = sortField + (order == FilterOrder::Ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return query;
}

}  // namespace ldg
