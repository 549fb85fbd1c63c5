#pragma once
#include "database/DataSource.h"

namespace ldg::test {

// A command's writes to the data source's current record: the key is taken
// first, as a command takes the user's choice, and the data source resolves it.
inline long long currentKey(DataSource& source)
{
    return source.recordKey(source.currentRecord());
}

inline QString updateCurrent(DataSource& source, const RecordFields& values)
{
    return source.update(currentKey(source), values, std::bitset<kUserFieldCount>().set());
}

inline QString updateCurrentField(DataSource& source, int k, const QString& value)
{
    RecordFields values;
    values[std::size_t(k - 1)] = value;
    return source.update(currentKey(source), values, std::bitset<kUserFieldCount>().set(std::size_t(k - 1)));
}

inline QString deleteCurrent(DataSource& source)
{
    return source.remove(currentKey(source));
}

}  // namespace ldg::test
