#include "app/Entry.h"

#include "app/Form1.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"

namespace ldg {

std::unique_ptr<Form1> Main(SingleInstance& instance)
{
    if (!instance.acquire()) {
        WarningBox(nullptr, QStringLiteral("Ledgora is Already Open ! "));
        return nullptr;
    }
    auto form = std::make_unique<Form1>();
    form->show();
    return form;
}

}  // namespace ldg
