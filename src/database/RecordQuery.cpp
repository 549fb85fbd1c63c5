/*
 * Builds the SELECT texts of a record query from its table, condition and order, over either all
 * twenty-one fields or only the keys; the field name lists are built once and shared.
 */
#include "database/RecordQuery.h"

namespace ldg {
namespace {

QString select(const QString& fields, const RecordQuery& q)
{
    // WHERE and ORDER BY are added only when their parts are non-empty: table "table1", condition
    // "a21 = ?" and order "a21 ASC" give "SELECT a21 FROM table1 WHERE a21 = ? ORDER BY a21 ASC".
    QString sql = QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + q.table;
    if (!q.condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + q.condition;
    if (!q.order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + q.order;
    return sql;
}

}  // namespace

const QString& allFieldsList()
{
    static const QString list = [] {
        QStringList names;
        for (int k = 1; k <= 21; ++k)
            names << QStringLiteral("a%1").arg(k);
        return names.join(QLatin1Char(','));
    }();
    return list;
}

const QString& userFieldsList()
{
    // Sections 0 to 19 of the comma list are the first twenty names, a1 to a20.
    static const QString list = allFieldsList().section(QLatin1Char(','), 0, 19);
    return list;
}

QString RecordQuery::text() const
{
    return select(allFieldsList(), *this);
}

QString RecordQuery::keysText() const
{
    return select(QStringLiteral("a21"), *this);
}

}  // namespace ldg
