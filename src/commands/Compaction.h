#pragma once
#include <QString>

#include <functional>

namespace ldg {

// The steps of a compaction, in order.
enum class CompactionStep { RemoveStale, Copy, Check, Sync, Replace };

// Called after each step's own work (before the replacement, for Replace); a
// non-empty reason makes that step fail. For tests.
using CompactionFault = std::function<QString(CompactionStep)>;

// The file a database path names, every symbolic link followed: compaction
// replaces that file and leaves a link to it in place.
QString databaseFileBehind(const QString& databasePath);

// "Temporary Database.db" beside the database file (beside the file a link points to).
QString temporaryDatabasePath(const QString& databasePath);

// Removes the "Temporary Database.db" and its "-journal" that a compaction cut short
// left beside the database file or beside a link to it; nothing else (no link of
// those names, whether or not it leads anywhere).
void removeLeftoverTemporaryDatabase(const QString& databasePath);

// Compacts the database file `databasePath` (the file a link points to) through
// `destination`, beside it, and moves the compact copy into its place. Nobody may
// hold the file open: it is refused in write-ahead log mode, with a log or
// shared-memory file beside it, or with an unfinished transaction's journal. The
// copy replaces the file only once it is complete, checked and on disk; until then
// the file is never written. Returns "" on success, otherwise the reason, with the
// file as it was and no `destination` left behind.
QString CompactData(const QString& databasePath, const QString& destination, const CompactionFault& fault = {});

}  // namespace ldg
