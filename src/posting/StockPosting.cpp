/*
 * Carries out the stock postings of the main window: the one-unit insert and remove commands, the
 * modal amount dialog, and the shared step that adds a delta to a record's stock field.
 * postOneUnit and the amount dialog both end in PostToStock. PostToStock leaves the reading and
 * writing to addToStockField and only turns a failed outcome into a warning.
 */
#include "posting/StockPosting.h"

#include "window/Form1.h"
#include "commands/ActiveAccount.h"
#include "editor/RecordDetail.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "widgets/MessageBoxes.h"
#include "posting/AmountDialog.h"
#include "posting/StockWrite.h"

namespace ldg {
namespace {

// The single-step posting: the stock column is tested before the selected record.
void postOneUnit(Form1& form, PostingDirection direction)
{
    const ActiveTarget target = ActiveAccount(form);
    if (!target)
        return;
    const int k = stockColumn(*target.account);
    // k is 0 when the Input - Output list chooses "No Input - Output", and that gets a warning; -1
    // (nothing chosen) returns quietly below.
    if (k == 0) {
        WarningBox(&form, noStockColumnText(direction));
        return;
    }
    // A k beyond kUserFieldCount also returns without any message.
    if (k < 1 || k > kUserFieldCount || !requireSelectedRecord(&form, *target.grid))
        return;
    PostToStock(form, &form, *target.account, target.grid->selectedKey(), k,
                direction == PostingDirection::Insert ? 1 : -1);
}

}  // namespace

void InsertValue(Form1& form)
{
    postOneUnit(form, PostingDirection::Insert);
}

void RemoveValue(Form1& form)
{
    postOneUnit(form, PostingDirection::Remove);
}

void ShowAmountDialog(Form1& form, PostingDirection direction)
{
    // Lives on the stack and runs through exec, so a fresh dialog is built and destroyed for each
    // opening.
    AmountDialog dialog(form, direction);
    dialog.exec();
}

int stockColumn(const Account& account)
{
    // With no list the result is -1, which the callers here reject as outside 1..kUserFieldCount.
    return account.inputOutput.list ? account.inputOutput.list->currentIndex() : -1;
}

QString noStockColumnText(PostingDirection direction)
{
    return direction == PostingDirection::Insert ? QStringLiteral("No Set a Table for Input Process ! ")
                                                 : QStringLiteral("No Set a Table for Output Process ! ");
}

StockWriteOutcome PostToStock(Form1& form, QWidget* parent, Account& account, long long key, int k, double delta)
{
    const StockWriteResult result = addToStockField(*account.source, key, k, delta);
    // Each outcome except Written shows one warning over parent; the wording for Gone is left to
    // reportRemovedRecord.
    switch (result.outcome) {
    case StockWriteOutcome::Written:
        break;
    case StockWriteOutcome::Gone:
        reportRemovedRecord(parent, *account.source);
        break;
    case StockWriteOutcome::Unreadable:
        WarningBox(parent, databaseFailureText(form.database().path(), result.reason));
        break;
    case StockWriteOutcome::OldValueOutOfRange:
        WarningBox(parent, QStringLiteral("The Stock Value of This Record is Out of Range ! "));
        break;
    case StockWriteOutcome::NewValueOutOfRange:
        WarningBox(parent, QStringLiteral("The New Stock Value is Out of Range ! "));
        break;
    case StockWriteOutcome::Refused:
        WarningBox(parent, QStringLiteral("The Record Could Not Be Updated ! ") + QLatin1Char('\r') +
                               form.database().path() + QStringLiteral(" : ") + result.reason + QLatin1Char(' '));
        break;
    }
    return result.outcome;
}

}  // namespace ldg
