// "Find Records": the account chosen on the query page filtered by the ten boxes
// and the filter sort, shown in DataGrid4 with its count; and the query grid's
// record detail.
#include "advanced_search/FilterQuery.h"
#include "advanced_search/QueryPage.h"
#include "advanced_search/QueryPageHandlers.h"
#include "window/Account.h"
#include "window/Form1.h"
#include "editor/RecordDetail.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "widgets/MessageBoxes.h"

#include <QLineEdit>

namespace ldg {
namespace {

void focusActiveBox(Form1& form)
{
    if (QLineEdit* active = ActiveFilterBox(form))
        active->setFocus(Qt::OtherFocusReason);
}

// The filter the page's controls describe for `account`: a box whose tooltip is no
// mode of its column's current caption is left out.
RecordQuery pageFilter(Form1& form, const Account& account)
{
    const QueryControls& page = form.queryPage;
    std::array<FilterBoxInput, kFilterBoxCount> boxes;
    for (int k = 1; k <= kFilterBoxCount; ++k) {
        const QLineEdit* box = page.se[std::size_t(k - 1)];
        boxes[std::size_t(k - 1)] = {matchModeOfTooltip(box->toolTip(), account.grid->columnCaption(k - 1)),
                                     box->text()};
    }
    const FilterOrder order = filterOrderFromItem(page.r1->text()).value_or(FilterOrder::Insertion);
    return filterQuery(account.spec->table, boxes, order, page.r2->tag());
}

// Runs the filter on the account's data source and shows it in DataGrid4. A refused
// statement, or a result whose rest cannot be read, leaves the data source, the
// grid and the count as they were.
void RunAdvancedSearch(Form1& form)
{
    Account* account = QueryAccount(form);
    if (!account)
        return;
    DataGrid* grid = form.DataGrid4;
    DataSource* shownBefore = grid->dataSource();
    grid->setDataSource(nullptr);
    if (const QString error = loadWholeResult(*account->source, pageFilter(form, *account)); !error.isEmpty()) {
        grid->setDataSource(shownBefore);
        WarningBox(&form, databaseFailureText(form.database().path(), error));
        focusActiveBox(form);
        return;
    }
    grid->setDataSource(account->source);
    const int count = account->source->recordCount();
    form.queryPage.Text11->setText(QString::number(count));
    if (count == 0)
        WarningBox(&form, QStringLiteral("No Record Match This Request ! "));
    focusActiveBox(form);
    if (count != 0)
        form.ShowStatusMessage(QStringLiteral(" Records Found !"));
}

}  // namespace

void Command8_Click(Form1& form)
{
    for (const QLineEdit* box : form.queryPage.se)
        if (!box->text().isEmpty()) {
            RunAdvancedSearch(form);
            return;
        }
    WarningBox(&form, QStringLiteral("You did not Enter a Text to Searching Boxes ! "));
    if (QueryAccount(form))
        focusActiveBox(form);
}

void DataGrid4_RowActivate(Form1& form)
{
    if (const Account* account = QueryAccount(form))
        ShowRecordDetails(&form, *form.DataGrid4, form.accountName(*account));
}

}  // namespace ldg
