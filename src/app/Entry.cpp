#include "app/Entry.h"

#include "app/MainWindowHost.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"

namespace ldg {

std::unique_ptr<MainWindowHost> Main(SingleInstance& instance)
{
    if (!instance.acquire()) {
        WarningBox(nullptr, QStringLiteral("Ledgora is Already Open ! "));
        return nullptr;
    }
    return std::make_unique<MainWindowHost>();
}

}  // namespace ldg
