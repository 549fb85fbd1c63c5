/*
 * After a confirmation, disables the main window and queues the compaction on its owner, which
 * runs it between unloading and reloading the window and then reports the outcome on the window it
 * loads.
 */
#include "commands/CompactAndRestart.h"

#include "window/Form1.h"
#include "window/MainWindowHost.h"
#include "commands/Compaction.h"
#include "settings/AppPaths.h"
#include "widgets/MessageBoxes.h"

#include <QMetaObject>

namespace ldg {
namespace {

void compactWithRestart(MainWindowHost& host)
{
    const QString database = databaseFilePath();
    const QString error =
        host.restartAround([&database] { return CompactData(database, temporaryDatabasePath(database)); });
    // Taken after the restart, from the host: the form that asked for the compaction is gone by
    // then.
    Form1* form = host.form();
    if (error.isEmpty())
        WarningBox(form, QStringLiteral("Database Maintenance Process is Completed ! "));
    else
        WarningBox(form, QStringLiteral("The Database Could Not Be Compacted ! ") + QLatin1Char('\r') + database +
                             QStringLiteral(" : ") + error + QLatin1Char(' '));
}

}  // namespace

void CompactAndRestart(Form1& form)
{
    if (!ConfirmBox(&form, QStringLiteral("Are You Sure Ledgora will Be Restarted ? ")))
        return;
    MainWindowHost* host = form.host;
    if (!host)
        return;  // a window without an owner cannot be loaded again
    form.setEnabled(false);  // no input until it is unloaded
    // Captures the host, not the form, since the restart destroys the form before the report is
    // shown.
    QMetaObject::invokeMethod(host, [host] { compactWithRestart(*host); }, Qt::QueuedConnection);
}

}  // namespace ldg
