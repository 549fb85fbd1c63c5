#include "app/Entry.h"

#include "window/MainWindowHost.h"
#include "commands/Compaction.h"
#include "export/RecordExport.h"
#include "settings/AppPaths.h"
#include "widgets/MessageBoxes.h"
#include "desktop/SingleInstance.h"

namespace ldg {

std::unique_ptr<MainWindowHost> Main(SingleInstance& instance)
{
    switch (instance.lock()) {
    case SingleInstance::Outcome::HeldByAnother:
        WarningBox(nullptr, QStringLiteral("Ledgora is Already Open ! "));
        return nullptr;
    case SingleInstance::Outcome::Failed:
        // No other copy is known to run: say why a second one cannot be kept out, and start.
        WarningBox(nullptr, QStringLiteral("A Second Copy of Ledgora Cannot Be Kept Out ! ") + QLatin1Char('\r') +
                                instance.folder() + QStringLiteral(" : ") + instance.failure() + QLatin1Char(' '));
        break;
    case SingleInstance::Outcome::Acquired:
        // No other copy can be compacting or exporting: what these left is a killed run's.
        removeLeftoverTemporaryDatabase(databaseFilePath());
        removeUnfinishedExports();
        break;
    }
    return std::make_unique<MainWindowHost>();
}

}  // namespace ldg
