#include "sorting/RecordSort.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "settings/IniStore.h"
#include "widgets/MessageBoxes.h"

#include <QTabWidget>

namespace ldg {
namespace {

// Detaches, requeries and binds again; a database failure is reported and leaves
// the grid detached. True when the grid shows the new result.
bool loadSorted(Account& account, Form1& form, const ChosenSort& sort)
{
    const QString error = requery(account.grid, account.source, sort.query);
    if (error.isEmpty())
        return true;
    WarningBox(&form, databaseFailureText(form.database().path(), error));
    return false;
}

// The count, or the warning that there are no records.
void reportSorted(Form1& form, DataSource& source, SortType type)
{
    const int count = source.recordCount();
    if (count == 0)
        WarningBox(&form, QStringLiteral("No Records for Sorting Process ! "));
    else
        form.ShowStatusMessage(sortedStatusText(type, count));
}

// Whether the account's result `refresh` is still the one on the shown page.
bool stillShown(const Form1& form, const Account& account, int refresh)
{
    return account.source->refreshNumber() == refresh && form.SSTab1->currentIndex() == account.mainTab &&
           account.grid->dataSource() == account.source;
}

}  // namespace

std::optional<ChosenSort> chosenSort(const Account& account)
{
    const auto type = sortTypeFromText(account.sortType->text());
    if (!type)
        return std::nullopt;
    int columnNumber = 0;
    if (*type != SortType::Unsorted) {
        const int column = columnByCaption(*account.grid, account.sortColumn->text());
        if (column < 0)
            return std::nullopt;
        columnNumber = column + 1;
    }
    return ChosenSort{*type, sortQuery(account.spec->table, *type, columnNumber)};
}

void ApplyRecordSort(Account& account, Form1& form)
{
    const auto sort = chosenSort(account);
    if (!sort || !loadSorted(account, form, *sort))
        return;
    // A result still being read has records; its count is reported once it is
    // complete, and only while it is the result shown: not when a newer result
    // replaced it first or the user went on to another page meanwhile.
    DataSource* source = account.source;
    const auto late = [&form, &account, type = sort->type, refresh = source->refreshNumber()](bool complete) {
        if (complete && stillShown(form, account, refresh))
            reportSorted(form, *account.source, type);
    };
    if (source->whenComplete(&form, late))
        reportSorted(form, *source, sort->type);
}

void ApplyStartupSort(Account& account, Form1& form)
{
    if (const auto sort = chosenSort(account))
        loadSorted(account, form, *sort);
}

void LoadSortingPage(Account& account)
{
    for (const QString& text : kSortTypeTexts)
        account.sortType->appendItem(text);
    const QString savedType =
        ReadIni(QStringLiteral("RowType%1").arg(account.number), QStringLiteral("Type"), kSortTypeTexts[0]);
    for (int i = 0; i < 3; ++i)
        if (savedType == kSortTypeTexts[i]) {
            account.sortType->select(i);
            break;
        }

    for (int column = 0; column < kUserFieldCount; ++column)
        account.sortColumn->appendItem(account.grid->columnCaption(column));
    const QString savedColumn =
        ReadIni(QStringLiteral("RowTypeTable%1").arg(account.number), QStringLiteral("Table"), kNoRowProcess);
    if (savedColumn == kNoRowProcess) {
        account.sortColumn->clearItems();
        account.sortColumn->appendItem(kNoRowProcess);
        account.sortColumn->select(0);
        return;
    }
    if (const int column = columnByCaption(*account.grid, savedColumn); column >= 0) {
        account.sortColumn->select(column);
        account.sortColumn->setTag(QStringLiteral("a%1").arg(column + 1));
    }
}

}  // namespace ldg
