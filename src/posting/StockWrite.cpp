/*
 * Adds a delta to one stock field through DataSource::changeField, whose callback computes the new
 * text from the stored one, then maps the write's result to a StockWriteOutcome.
 */
#include "posting/StockWrite.h"

#include "database/DataSource.h"
#include "database/Database.h"
#include "text/NumberText.h"

namespace ldg {

StockWriteResult addToStockField(DataSource& source, long long key, int k, double delta)
{
    std::optional<StockWriteOutcome> refused;
    const auto addDelta = [&](const QString& stored, QString&) -> std::optional<QString> {
        const LeadingNumber old = valueOf(stored);
        if (old.overflow) {
            refused = StockWriteOutcome::OldValueOutOfRange;
            return std::nullopt;
        }
        std::optional<QString> sum = numberText(old.value + delta);
        if (!sum)
            refused = StockWriteOutcome::NewValueOutOfRange;
        return sum;
    };
    const RecordWriter::FieldWrite written = source.changeField(key, k, addDelta);
    // A refusal recorded by the callback takes precedence over whatever error changeField reports.
    if (refused)
        return {*refused, {}};
    if (written.error.isEmpty())
        return {StockWriteOutcome::Written, {}};
    // Gone is recognised only when the error is exactly kRecordGoneText.
    if (written.error == kRecordGoneText)
        return {StockWriteOutcome::Gone, {}};
    return {written.readable ? StockWriteOutcome::Refused : StockWriteOutcome::Unreadable, written.error};
}

}  // namespace ldg
