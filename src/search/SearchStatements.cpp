#include "search/SearchStatements.h"

#include "sorting/SortStatements.h"

namespace ldg {
namespace {

// The column number of a field name "a1".."a20", or 0 for any other text (the
// tag is program-written, but only the fixed field names may reach SQL text).
int userFieldNumber(const QString& name)
{
    bool ok = false;
    const int number = name.mid(1).toInt(&ok);
    return ok && number >= 1 && number <= 20 && name == QStringLiteral("a%1").arg(number) ? number : 0;
}

}  // namespace

RecordQuery searchQuery(const QString& table, int columnNumber, const QString& text, const QString& sortTypeText,
                        const QString& sortFieldTag)
{
    SortType type = sortTypeFromText(sortTypeText).value_or(SortType::Unsorted);
    const int sortField = userFieldNumber(sortFieldTag);
    if (sortField == 0)
        type = SortType::Unsorted;
    RecordQuery query = sortQuery(table, type, sortField);
    query.condition = QStringLiteral("a21 AND a%1 LIKE ?").arg(columnNumber);
    query.values = {QLatin1Char('%') + text + QLatin1Char('%')};
    return query;
}

QString foundStatusText(int count)
{
    return QStringLiteral(" Records Found !  Total Record = ") + QString::number(count);
}

}  // namespace ldg
