// Each account's "Search Record" page: the search column list, the search box and
// the "Search Record" button, built from one table of the three accounts' names.
#include "search/SearchPage.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "window/PageLook.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/FocusedText.h"
#include "widgets/TypingLimit.h"
#include "search/RecordSearch.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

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

// Enter in a search box runs its account's search. The key is passed on, not
// consumed; the main window has already taken it on pages where Enter means
// something else.
class EnterRunsSearch : public QObject {
public:
    EnterRunsSearch(QObject* parent, std::function<void()> search) : QObject(parent), search_(std::move(search)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                search_();
        }
        return false;
    }

private:
    std::function<void()> search_;
};

}  // namespace

void BuildSearchPage(Form1& form, Account& account, QWidget* page)
{
    const SearchPageNames& names = kSearchPageNames[account.number - 1];
    SearchControls& c = account.search;

    c.column = new ComboList(page);
    c.column->setObjectName(QLatin1String(names.column));
    placeOnPage(c.column, 120, 480, 3375, 315);
    c.column->setPrompt(kColumnPrompt);
    describeOnPage(c.column, account, SearchPage, QStringLiteral("Table Name"));

    c.box = new QLineEdit(page);
    c.box->setObjectName(QLatin1String(names.box));
    c.box->setAccessibleName(QStringLiteral("Search Record"));  // it has no label: named as its page
    limitTyping(c.box, kSearchTextLimit);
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
    QObject::connect(c.find, &QPushButton::clicked, c.find, [&form, &account] { SearchRecords(account, form); });
    c.box->installEventFilter(new EnterRunsSearch(c.box, [&form, &account] { SearchRecords(account, form); }));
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
    focusWithText(account.search.box, QString());
}

}  // namespace ldg
