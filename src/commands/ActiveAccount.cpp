/*
 * Resolves the account a command acts on. On account pages it is the account at the tab's index;
 * on the query page it is found by comparing Combo7's text with each account's name.
 */
#include "commands/ActiveAccount.h"

#include "window/Form1.h"
#include "widgets/ComboList.h"

#include <QTabWidget>

namespace ldg {

ActiveTarget ActiveAccount(Form1& form)
{
    const int tab = form.SSTab1->currentIndex();
    if (tab >= 0 && tab < int(form.accounts().size())) {
        Account& account = form.accounts()[std::size_t(tab)];
        return {&account, account.grid};
    }
    if (tab != Form1::AdvancedSearchingPage || !form.queryPage.Combo7)
        return {};
    const QString chosen = form.queryPage.Combo7->text();
    for (Account& account : form.accounts())
        if (form.accountName(account) == chosen)
            return {&account, form.DataGrid4};
    return {};
}

}  // namespace ldg
