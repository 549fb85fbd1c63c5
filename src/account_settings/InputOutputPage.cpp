// The "Input - Output Settings" page: the account's stock column, by its place
// in the list ("No Input - Output" first, then the twenty columns).
#include "account_settings/SettingsPages.h"
#include "account_settings/SettingsParts.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "window/PageLook.h"

#include <QPushButton>

namespace ldg {
namespace {

// The section carries the account's number, so each account keeps its own Index key; save and load
// both build it here.
QString inputOutputSection(const Account& account)
{
    return accountSection(QStringLiteral("Input - Output"), account.number);
}

void saveInputOutput(Form1& form, Account& account)
{
    // Stores the list's index, not its text: 0 is "No Input - Output" and k is column k. The
    // status message shows only when the write succeeds.
    if (writeSettings(form, {{inputOutputSection(account), QStringLiteral("Index"),
                              QString::number(account.inputOutput.list->currentIndex())}}))
        form.ShowStatusMessage(QStringLiteral(" Input - Output Settings Saved !"));
}

}  // namespace

void fillInputOutputList(Account& account)
{
    ComboList* list = account.inputOutput.list;
    // Clearing first lets ResetColumnSettings refill the list after a caption change without
    // doubling it; item order matches the stored indexes.
    list->clearItems();
    list->appendItem(QStringLiteral("No Input - Output"));
    for (int column = 0; column < kUserFieldCount; ++column)
        list->appendItem(account.grid->columnCaption(column));
}

void buildInputOutputPage(Form1& form, Account& account, QWidget* page)
{
    InputOutputControls& io = account.inputOutput;
    io.list = new ComboList(page);
    placeOnPage(io.list, 120, 480, 3375, 315);
    describeOnPage(io.list, account, InputOutputPage, QStringLiteral("Table"));
    io.save = new QPushButton(QStringLiteral("Save Changes"), page);
    placeOnPage(io.save, 3720, 480, 1695, 315);
    // The page saves only on this button; choosing from the list alone writes nothing.
    QObject::connect(io.save, &QPushButton::clicked, &form, [&form, &account] { saveInputOutput(form, account); });
}

void LoadInputOutputPages(Form1& form)
{
    // Every list is filled before any stored index is applied, since setCurrentIndex needs the
    // items present.
    for (Account& account : form.accounts())
        fillInputOutputList(account);
    // A stored index outside the list counts as "No Input - Output".
    for (Account& account : form.accounts())
        account.inputOutput.list->setCurrentIndex(
            storedListIndex(ReadIni(inputOutputSection(account), QStringLiteral("Index"), QStringLiteral("0")), -1,
                            kUserFieldCount, 0));
}

}  // namespace ldg
