#include "settings/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace ldg {
namespace {

// The locations must not depend on whether main() has named the application yet.
QString ledgoraFolder(QStandardPaths::StandardLocation base)
{
    return QDir(QStandardPaths::writableLocation(base)).filePath(QStringLiteral("Ledgora"));
}

}  // namespace

QString settingsFilePath()
{
    return QDir(ledgoraFolder(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("LDG.ini"));
}

QString databaseFilePath()
{
    return QDir(ledgoraFolder(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Database.db"));
}

QString instanceLockPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("ledgora.lock"));
}

}  // namespace ldg
