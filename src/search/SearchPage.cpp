// Each account's "Search Record" page: the search column list, the search box and
// the "Search Record" button, built from one table of the three accounts' names.
#include "search/SearchPage.h"

#include "app/Account.h"
#include "app/Form1.h"
#include "app/PageLook.h"
#include "platform/ComboList.h"
#include "platform/DataGrid.h"

#include <QLineEdit>
#include <QPushButton>

namespace ldg {
namespace {

struct SearchPageNames {
    const char* column;
    const char* box;
    const char* find;
};

const SearchPageNames kSearchPageNames[3] = {
    {"Combo1", "Search1", "Command15"},
    {"Combo3", "Search2", "Command16"},
    {"Combo4", "Search3", "Command17"},
};

const QString kColumnPrompt = QStringLiteral("Please Select a Table Name !");
constexpr int kSearchTextLimit = 120;

}  // namespace

void BuildSearchPage(Form1&, Account& account, QWidget* page)
{
    const SearchPageNames& names = kSearchPageNames[account.number - 1];
    SearchControls& c = account.search;

    c.column = new ComboList(page);
    c.column->setObjectName(QLatin1String(names.column));
    placeOnPage(c.column, 120, 480, 3375, 315);
    c.column->setPrompt(kColumnPrompt);

    c.box = new QLineEdit(page);
    c.box->setObjectName(QLatin1String(names.box));
    c.box->setMaxLength(kSearchTextLimit);
    placeOnPage(c.box, 3720, 480, 3375, 315);

    c.find = new QPushButton(QStringLiteral("Search Record"), page);
    c.find->setObjectName(QLatin1String(names.find));
    c.find->setToolTip(QStringLiteral(" Enter "));
    c.find->setAutoDefault(false);
    placeOnPage(c.find, 7320, 480, 1575, 315);

    ComboList* list = c.column;
    // The read-only guard: the text shown on getting the focus is the kept text.
    QObject::connect(list, &ComboList::gotFocus, list, [list] { list->setTag(list->text()); });
    QObject::connect(list, &ComboList::clicked, list, [&account] { SearchColumnChosen(account); });
}

void LoadSearchColumnList(Account& account)
{
    for (int column = 0; column < kUserFieldCount; ++column)
        account.search.column->appendItem(account.grid->columnCaption(column));
}

void RefillSearchColumnList(Account& account)
{
    account.search.column->clearItems();
    LoadSearchColumnList(account);
    account.search.column->setPrompt(kColumnPrompt);
}

void SearchColumnChosen(Account& account)
{
    if (columnByCaption(*account.grid, account.search.column->text()) < 0)
        return;
    account.search.box->clear();
    account.search.box->setFocus();
}

}  // namespace ldg
