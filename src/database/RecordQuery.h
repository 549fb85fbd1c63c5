#pragma once
#include <QString>
#include <QStringList>

namespace ldg {

// The record source of a data source: a SELECT over one account table, built by
// the program from fixed parts. The condition holds '?' placeholders for `values`,
// which are bound, never spliced into the text.
struct RecordQuery {
    QString table;       // "table1" .. "table3"
    QString condition;   // e.g. "a21"; empty for none
    QStringList values;  // bound to the condition's placeholders, in order
    QString order;       // e.g. "a21 ASC"; empty for none

    // The statement as the user's record set sees it: all 21 fields.
    QString text() const;
    // The same selection and order, returning only the record keys (a21).
    QString keysText() const;

    bool operator==(const RecordQuery&) const = default;
};

// "a1,a2,...,a21"
const QString& allFieldsList();
// "a1,a2,...,a20"
const QString& userFieldsList();

}  // namespace ldg
