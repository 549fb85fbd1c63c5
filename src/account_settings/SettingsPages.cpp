/*
 * Builds one account's three settings pages on its inner tab strip, then gives their controls
 * fixed object names from a per-account table. The row is chosen by account.number, so numbers 1
 * to 3 are expected. Naming must run after the three build calls, because it goes through the
 * controls they create. The tab strip is wired so that leaving the currency page reloads the slots
 * from the file when the edit marker names this account. LoadAccountSettingsLists fills the kind
 * and column lists, and RevertCurrencySettings applies the currency revert to every account.
 */
#include "account_settings/SettingsPages.h"

#include "account_settings/SettingsParts.h"
#include "window/Account.h"
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ldg {
namespace {

// The design names of each account's settings controls, one row per account.
struct SettingsControlNames {
    const char* kind;
    const char* column;
    const char* nameBox;
    const char* widthBox;
    const char* saveNames;
    const char* saveWidths;
    const char* ioList;
    const char* ioSave;
    // First index is the slot; second is the box, in the order makeBox places them.
    const char* boxes[2][4];  // Table, Title, Currency Value, Mathematical Process box
    const char* currencySave;
};

const SettingsControlNames kNames[3] = {
    {"Combo2", "Combo5", "Text46", "Text47", "Command3", "Command4", "Ino1", "Inob1",
     {{"c1", "c2", "c3", "c4"}, {"u1", "u2", "u3", "u4"}}, "curbut"},
    {"Combo6", "Combo10", "Text48", "Text49", "Command29", "Command5", "Ino2", "Inob2",
     {{"c11", "c22", "c33", "c44"}, {"u11", "u22", "u33", "u44"}}, "curbutt"},
    {"Combo11", "Combo12", "Text50", "Text51", "Command30", "Command6", "Ino3", "Inob3",
     {{"c111", "c222", "c333", "c444"}, {"u111", "u222", "u333", "u444"}}, "curbuttt"},
};

// Row kNames[number - 1]: account 1 gets "Combo2", "c1" and so on, account 3 gets "Combo11",
// "c111".
void nameControls(Account& account)
{
    const SettingsControlNames& n = kNames[account.number - 1];
    const AccountSettingsControls& s = account.settings;
    s.kind->setObjectName(QLatin1String(n.kind));
    s.column->setObjectName(QLatin1String(n.column));
    s.nameBox->setObjectName(QLatin1String(n.nameBox));
    s.widthBox->setObjectName(QLatin1String(n.widthBox));
    s.saveNames->setObjectName(QLatin1String(n.saveNames));
    s.saveWidths->setObjectName(QLatin1String(n.saveWidths));
    account.inputOutput.list->setObjectName(QLatin1String(n.ioList));
    account.inputOutput.save->setObjectName(QLatin1String(n.ioSave));
    for (std::size_t i = 0; i < 2; ++i) {
        const CurrencySlotBoxes& slot = account.currency.slot[i];
        slot.table->setObjectName(QLatin1String(n.boxes[i][0]));
        slot.title->setObjectName(QLatin1String(n.boxes[i][1]));
        slot.rate->setObjectName(QLatin1String(n.boxes[i][2]));
        slot.operation->setObjectName(QLatin1String(n.boxes[i][3]));
    }
    account.currency.save->setObjectName(QLatin1String(n.currencySave));
}

}  // namespace

void BuildSettingsPages(Form1& form, Account& account)
{
    buildAccountSettingsPage(form, account, account.innerStrip->widget(AccountSettingsPage));
    buildInputOutputPage(form, account, account.innerStrip->widget(InputOutputPage));
    buildCurrencyPage(form, account, account.innerStrip->widget(CurrencyPage));
    nameControls(account);
    // Leaving the currency page throws its unsaved edits away.
    QObject::connect(account.innerStrip, &QTabWidget::currentChanged, &form, [&form, &account](int page) {
        // The slots are reloaded only when the panels carry the marker naming this account;
        // otherwise the boxes keep what they show.
        if (page != CurrencyPage)
            revertCurrencyIfMarked(form, account);
    });
}

// Appends without clearing, so it runs once per account. The kinds follow SettingKind's numbering,
// and the columns are numbered from 1, leaving 0 to columnItemNumber for no choice.
void LoadAccountSettingsLists(Account& account)
{
    for (int i = 0; i < kSettingKindCount; ++i)
        account.settings.kind->appendItem(settingKindText(SettingKind(i)));
    for (int k = 1; k <= kUserFieldCount; ++k)
        account.settings.column->appendItem(columnItem(k));
}

// The same revert as leaving the page, for each account: only the account named in the marker
// panel is reloaded.
void RevertCurrencySettings(Form1& form)
{
    for (Account& account : form.accounts())
        revertCurrencyIfMarked(form, account);
}

}  // namespace ldg
