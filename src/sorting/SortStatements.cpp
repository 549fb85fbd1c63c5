/*
 * Maps the sorting page's list texts to sort types, and sort types to the loading statement and
 * status text; the enum values 0 to 2 must follow the order of kSortTypeTexts.
 */
#include "sorting/SortStatements.h"

namespace ldg {

std::optional<SortType> sortTypeFromText(const QString& text)
{
    for (int i = 0; i < 3; ++i)
        if (text == kSortTypeTexts[i])
            return SortType(i);
    return std::nullopt;
}

RecordQuery sortQuery(const QString& table, SortType type, int columnNumber)
{
    QString order = QStringLiteral("a21 ASC");
    if (type != SortType::Unsorted)
        order = QStringLiteral("a%1 %2").arg(columnNumber).arg(type == SortType::AToZ ? "ASC" : "DESC");
    return RecordQuery{table, QStringLiteral("a21"), {}, order};
}

QString sortedStatusText(SortType type, int count)
{
    static const QString prefixes[] = {
        QStringLiteral(" Records Sorted Normal !  Total Record = "),
        QStringLiteral(" Records Sorted A to Z !  Total Record = "),
        QStringLiteral(" Records Sorted Z to A !  Total Record = "),
    };
    return prefixes[int(type)] + QString::number(count);
}

}  // namespace ldg
