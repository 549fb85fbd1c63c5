/*
 * Runs the main-window commands that act on one account: the stock amount dialog, export to Excel,
 * and record sorting. The dialog and the export resolve their target through ActiveAccount and
 * return silently when there is none; sorting matches the accounts against the shown tab.
 */
#include "commands/AccountCommands.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "commands/ActiveAccount.h"
#include "editor/RecordDetail.h"
#include "export/ExcelExport.h"
#include "widgets/MessageBoxes.h"
#include "sorting/RecordSort.h"

#include <QTabWidget>

namespace ldg {

void OpenAmountDialog(Form1& form, StockDirection direction)
{
    const ActiveTarget target = ActiveAccount(form);
    if (!target)
        return;
    // Only 0, "No Input - Output", is off; a list with nothing chosen (-1) passes.
    if (stockColumn(*target.account) == 0) {
        WarningBox(&form, noStockColumnText(direction));
        return;
    }
    if (!requireSelectedRecord(&form, *target.grid))
        return;
    // This is reached only with a stock column set and a record selected in the target's grid.
    ShowAmountDialog(form, direction);
}

void ExportActiveAccount(Form1& form)
{
    if (const ActiveTarget target = ActiveAccount(form))
        ExportToExcel(form, *target.account);
}

void SortShownAccount(Form1& form)
{
    const int tab = form.SSTab1->currentIndex();
    for (Account& account : form.accounts())
        if (account.mainTab == tab)
            ApplyRecordSort(account, form);
}

}  // namespace ldg
