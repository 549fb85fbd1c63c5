#include "search/RecordSearch.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "widgets/MessageBoxes.h"
#include "search/SearchStatements.h"

#include <QLineEdit>

namespace ldg {
namespace {

// Runs `query` on the account's data source and binds the grid to the result.
// When the database refuses it or the rest of its result, the previous statement
// and result stay, bound as they were, and the reason comes back.
QString runSearch(Account& account, const RecordQuery& query)
{
    const bool wasBound = account.grid->dataSource() == account.source;
    account.grid->setDataSource(nullptr);
    if (QString error = loadWholeResult(*account.source, query); !error.isEmpty()) {
        if (wasBound)
            account.grid->setDataSource(account.source);
        return error;
    }
    account.grid->setDataSource(account.source);
    return {};
}

}  // namespace

void SearchRecords(Account& account, Form1& form)
{
    QLineEdit* box = account.search.box;
    const QString text = box->text();
    if (text.isEmpty()) {
        WarningBox(&form, QStringLiteral("You did not Enter a Text to Searching Box ! "));
        box->setFocus();
        return;
    }
    const int column = columnByCaption(*account.grid, account.search.column->text());
    if (column < 0) {
        WarningBox(&form, QStringLiteral("Please Select a Table Name ! "));
        account.search.column->setFocus();
        return;
    }
    const RecordQuery query = searchQuery(account.spec->table, column + 1, text, account.sortType->text(),
                                          account.sortColumn->tag());
    if (const QString error = runSearch(account, query); !error.isEmpty()) {
        WarningBox(&form, databaseFailureText(form.database().path(), error));
        box->setFocus();
        return;
    }
    const int found = account.source->recordCount();
    if (found == 0) {
        WarningBox(&form, QStringLiteral("No Record Match This Request ! "));
        box->setFocus();
        return;
    }
    box->setFocus();
    form.ShowStatusMessage(foundStatusText(found));
}

}  // namespace ldg
