#pragma once
#include "database/RecordQuery.h"

#include <QString>

namespace ldg {

// The statement of a record search: the records of `table` whose field
// a<columnNumber> (1..20) contains `text`, in the order an account's sorting page
// shows: its sort type list's text and the field name its sort column list keeps
// in its tag. The text is bound as the pattern "%text%", never put into the SQL
// text; "%" and "_" typed by the user keep their wildcard meaning. An order that
// names no usable field, or a sort type that is none of the three, gives the key
// order a21.
RecordQuery searchQuery(const QString& table, int columnNumber, const QString& text, const QString& sortTypeText,
                        const QString& sortFieldTag);

// " Records Found !  Total Record = 3"
QString foundStatusText(int count);

}  // namespace ldg
