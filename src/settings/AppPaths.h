#pragma once
#include <QString>

namespace ldg {

// Where Ledgora keeps its files: the settings file in the user's configuration
// folder, the database in the user's data folder, the single-instance lock in the
// runtime folder. Each call asks QStandardPaths again, so a test can move them.
QString settingsFilePath();   // ~/.config/Ledgora/LDG.ini
QString databaseFilePath();   // ~/.local/share/Ledgora/Database.db
QString instanceLockPath();   // $XDG_RUNTIME_DIR/ledgora.lock

}  // namespace ldg
