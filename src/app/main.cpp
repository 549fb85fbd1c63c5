#include "app/Entry.h"
#include "app/Form1.h"
#include "platform/AppPaths.h"
#include "platform/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgora"));
    ldg::SingleInstance instance(ldg::instanceLockPath());
    const auto form = ldg::Main(instance);
    if (!form)
        return 0;
    return app.exec();
}
