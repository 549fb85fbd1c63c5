// After a new column caption every choice of the account that names a column may
// be stale: all of them go back to their defaults, on the pages and in the file.
#include "account_settings/SettingsPages.h"
#include "account_settings/SettingsParts.h"

#include "advanced_search/QueryPage.h"
#include "window/Account.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "search/SearchPage.h"
#include "sorting/SortStatements.h"

namespace ldg {

void ResetColumnSettings(Form1& form, Account& account)
{
    const int n = account.number;
    RefillSearchColumnList(account);

    account.sortType->clearItems();
    for (const QString& text : kSortTypeTexts)
        account.sortType->appendItem(text);
    account.sortType->select(0);
    account.sortColumn->clearItems();
    account.sortColumn->appendItem(kNoRowProcess);
    account.sortColumn->select(0);
    account.sortColumn->setTag(QString());

    fillInputOutputList(account);
    account.inputOutput.list->setCurrentIndex(0);

    const StatusBar::Panel panels[2] = {StatusBar::FirstCurrencyPanel, StatusBar::SecondCurrencyPanel};
    for (std::size_t i = 0; i < 2; ++i) {
        const CurrencySlotBoxes& slot = account.currency.slot[i];
        fillTableBox(account, slot);
        slot.table->select(0);
        clearSlotBoxes(slot);
        form.sb1->setPanelText(panels[i], kCurrencyDisabled);
    }

    // The file holds what the pages now show, in one replacement.
    std::vector<IniEntry> entries = {
        {accountSection(QStringLiteral("RowType"), n), QStringLiteral("Type"), account.sortType->text()},
        {accountSection(QStringLiteral("RowTypeTable"), n), QStringLiteral("Table"), account.sortColumn->text()},
        {accountSection(QStringLiteral("Input - Output"), n), QStringLiteral("Index"),
         QString::number(account.inputOutput.list->currentIndex())},
    };
    for (IniEntry& entry : currencyEntries(account))
        entries.push_back(std::move(entry));
    writeSettings(form, entries);
    ResetAdvancedSearchPanel(form);
}

}  // namespace ldg
