#pragma once
#include "database/RecordQuery.h"

#include <QString>

#include <optional>

namespace ldg {

// The three sort types an account's sorting page offers, in list order.
enum class SortType { Unsorted = 0, AToZ = 1, ZToA = 2 };

inline const QString kSortTypeTexts[] = {
    QStringLiteral("Do Not Sort The Records"),
    QStringLiteral("Sort A to Z The Records"),
    QStringLiteral("Sort Z to A The Records"),
};
inline const QString kNoRowProcess = QStringLiteral("No Row Process !");

// The sort type a list text names, compared exactly; nothing for any other text.
std::optional<SortType> sortTypeFromText(const QString& text);

// The statement that loads a whole account table in the given order:
// "SELECT a1,...,a21 FROM tableN WHERE a21 ORDER BY ...". `columnNumber` (1..20)
// is the column sorted by; it is not used for SortType::Unsorted.
RecordQuery sortQuery(const QString& table, SortType type, int columnNumber);

// " Records Sorted A to Z !  Total Record = 12" and its two siblings.
QString sortedStatusText(SortType type, int count);

}  // namespace ldg
