#pragma once
#include <QString>

#include <functional>

namespace ldg {

// The steps of a compaction, in order.
enum class CompactionStep { RemoveStale, Copy, Check, Sync, Replace };

// Called after each step's own work (before the replacement, for Replace); a
// non-empty reason makes that step fail. For tests.
using CompactionFault = std::function<QString(CompactionStep)>;

// "Temporary Database.db" beside the database file.
QString temporaryDatabasePath(const QString& databasePath);

// Compacts the database file `source` through `destination` and moves the compact
// copy into its place. Nobody may hold `source` open. The copy replaces `source`
// only once it is complete, checked and on disk; until then `source` is never
// written. Returns "" on success, otherwise the reason, with `source` as it was
// and no `destination` left behind.
QString CompactData(const QString& source, const QString& destination, const CompactionFault& fault = {});

}  // namespace ldg
