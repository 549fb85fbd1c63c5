#include "posting/StockPosting.h"

#include "app/Form1.h"
#include "commands/ActiveAccount.h"
#include "editor/RecordDetail.h"
#include "platform/ComboList.h"
#include "platform/DataSource.h"
#include "platform/Database.h"
#include "platform/MessageBoxes.h"
#include "platform/NumberText.h"
#include "posting/AmountDialog.h"

namespace ldg {
namespace {

// The single-step posting: the stock column is tested before the selected record.
void postOneUnit(Form1& form, PostingDirection direction)
{
    const ActiveTarget target = ActiveAccount(form);
    if (!target)
        return;
    const int k = stockColumn(*target.account);
    if (k == 0) {
        WarningBox(&form, noStockColumnText(direction));
        return;
    }
    if (k < 1 || k > kUserFieldCount || !requireSelectedRecord(&form, *target.grid))
        return;
    PostToStock(form, &form, *target.account, k, direction == PostingDirection::Insert ? 1 : -1);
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
    AmountDialog dialog(form, direction);
    dialog.exec();
}

int stockColumn(const Account& account)
{
    return account.inputOutput.list ? account.inputOutput.list->currentIndex() : -1;
}

QString noStockColumnText(PostingDirection direction)
{
    return direction == PostingDirection::Insert ? QStringLiteral("No Set a Table for Input Process ! ")
                                                 : QStringLiteral("No Set a Table for Output Process ! ");
}

bool PostToStock(Form1& form, QWidget* parent, Account& account, int k, double delta)
{
    DataSource& source = *account.source;
    const RecordRow row = source.row(source.currentRecord());
    const std::size_t field = std::size_t(k - 1);
    const LeadingNumber old = row.null[field] ? LeadingNumber{} : valueOf(row.values[field]);
    if (old.overflow) {
        WarningBox(parent, QStringLiteral("The Stock Value of This Record is Out of Range ! "));
        return false;
    }
    const auto text = numberText(old.value + delta);
    if (!text) {
        WarningBox(parent, QStringLiteral("The New Stock Value is Out of Range ! "));
        return false;
    }
    if (const QString error = source.updateField(k, *text); !error.isEmpty()) {
        WarningBox(parent, QStringLiteral("The Record Could Not Be Updated ! ") + QLatin1Char('\r') +
                               form.database().path() + QStringLiteral(" : ") + error + QLatin1Char(' '));
        return false;
    }
    return true;
}

}  // namespace ldg
