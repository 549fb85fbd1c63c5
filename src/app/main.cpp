/*
 * Starts the Qt application, takes the single-instance lock, and runs the event loop only when
 * Main returns a window host; otherwise it exits with 0.
 */
#include "app/Entry.h"
#include "window/MainWindowHost.h"
#include "settings/AppPaths.h"
#include "desktop/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgora"));
    ldg::SingleInstance instance(ldg::instanceLockPath());
    const auto host = ldg::Main(instance);
    if (!host)
        return 0;
    return app.exec();
}
