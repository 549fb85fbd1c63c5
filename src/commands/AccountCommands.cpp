#include "commands/AccountCommands.h"

#include "app/Account.h"
#include "app/Form1.h"
#include "commands/ActiveAccount.h"
#include "editor/RecordDetail.h"
#include "export/ExcelExport.h"
#include "platform/ComboList.h"
#include "platform/MessageBoxes.h"
#include "sorting/RecordSort.h"

#include <QTabWidget>

namespace ldg {

void OpenAmountDialog(Form1& form, StockDirection direction)
{
    const ActiveTarget target = ActiveAccount(form);
    if (!target)
        return;
    // Index 0 is "No Input - Output"; a list with nothing chosen (-1) passes.
    const ComboList* list = target.account->inputOutput.list;
    if (!list || list->currentIndex() == 0) {
        WarningBox(&form, direction == StockDirection::Insert ? QStringLiteral("No Set a Table for Input Process ! ")
                                                              : QStringLiteral("No Set a Table for Output Process ! "));
        return;
    }
    if (!requireSelectedRecord(&form, *target.grid))
        return;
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
