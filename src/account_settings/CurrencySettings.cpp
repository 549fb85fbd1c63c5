// The currency slots as the settings file keeps them: section CurrencyN, keys
// Value1..Value4 for slot 1 and Value5..Value8 for slot 2, in box order.
#include "account_settings/SettingsPages.h"
#include "account_settings/SettingsParts.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "currency/CurrencyTimer.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"

#include <QLineEdit>
#include <QTimer>

namespace ldg {
namespace {

constexpr StatusBar::Panel kSlotPanels[2] = {StatusBar::FirstCurrencyPanel, StatusBar::SecondCurrencyPanel};

QString currencySection(const Account& account)
{
    return accountSection(QStringLiteral("Currency"), account.number);
}

QString valueKey(std::size_t slot, int box)
{
    return QStringLiteral("Value%1").arg(int(slot) * 4 + box + 1);
}

// The stored slots into the boxes, key by key; a list index that is no item of
// its list counts as the key's default.
void readSlots(const Account& account)
{
    const QString section = currencySection(account);
    for (std::size_t i = 0; i < 2; ++i) {
        const CurrencySlotBoxes& slot = account.currency.slot[i];
        slot.table->select(
            storedListIndex(ReadIni(section, valueKey(i, 0), QStringLiteral("0")), -1, kUserFieldCount, 0));
        slot.title->setText(ReadIni(section, valueKey(i, 1), QString()));
        slot.rate->setText(ReadIni(section, valueKey(i, 2), QString()));
        slot.operation->setCurrentIndex(storedListIndex(ReadIni(section, valueKey(i, 3), QStringLiteral("-1")), -1, 1, -1));
    }
}

// A slot at "No Currency" is emptied and disabled with "Currency Disabled" in its
// panel; a slot on a column has its boxes enabled. True when the slot is on.
bool settleSlot(Form1& form, const CurrencySlotBoxes& slot, std::size_t index)
{
    const int column = slot.table->currentIndex();
    if (column == 0) {
        clearSlotBoxes(slot);
        form.sb1->setPanelText(kSlotPanels[index], kCurrencyDisabled);
        return false;
    }
    if (column > 0)
        enableSlotBoxes(slot);
    return true;
}

bool markerNames(Form1& form, const Account& account)
{
    return form.sb1->panelText(StatusBar::FirstCurrencyPanel) == kCurrencyEditMarker &&
           form.sb1->panelText(StatusBar::SecondCurrencyPanel) == form.accountName(account);
}

}  // namespace

void fillTableBox(const Account& account, const CurrencySlotBoxes& slot)
{
    slot.table->clearItems();
    slot.table->appendItem(QStringLiteral("No Currency"));
    for (int column = 0; column < kUserFieldCount; ++column)
        slot.table->appendItem(account.grid->columnCaption(column));
}

std::vector<IniEntry> currencyEntries(const Account& account)
{
    const QString section = currencySection(account);
    std::vector<IniEntry> entries;
    for (std::size_t i = 0; i < 2; ++i) {
        const CurrencySlotBoxes& slot = account.currency.slot[i];
        entries.push_back({section, valueKey(i, 0), QString::number(slot.table->currentIndex())});
        entries.push_back({section, valueKey(i, 1), slot.title->text()});
        entries.push_back({section, valueKey(i, 2), slot.rate->text()});
        entries.push_back({section, valueKey(i, 3), QString::number(slot.operation->currentIndex())});
    }
    return entries;
}

void LoadCurrencyPages(Form1& form)
{
    for (Account& account : form.accounts())
        for (const CurrencySlotBoxes& slot : account.currency.slot) {
            fillTableBox(account, slot);
            slot.operation->appendItem(QStringLiteral(" * "));
            slot.operation->appendItem(QStringLiteral(" / "));
        }
    for (Account& account : form.accounts())
        readSlots(account);
    for (Account& account : form.accounts())
        for (std::size_t i = 0; i < 2; ++i)
            if (settleSlot(form, account.currency.slot[i], i))
                form.Timer2->start();
}

void revertCurrencyIfMarked(Form1& form, Account& account)
{
    if (!markerNames(form, account))
        return;
    readSlots(account);
    for (std::size_t i = 0; i < 2; ++i)
        settleSlot(form, account.currency.slot[i], i);
    form.Timer2->start();
}

}  // namespace ldg
