/*
 * Creates each account's sorting page controls, stores them both in the Account and in the
 * matching Form1 members, and wires their clicks. Choosing a sort type rebuilds the column list,
 * choosing a column records its field name as the list's tag, and saving writes only the shown
 * texts that are valid. The click handlers act only while the account's inner strip shows the
 * sorting page.
 */
#include "sorting/SortingPage.h"

#include "account_settings/SettingsParts.h"
#include "window/Account.h"
#include "window/Form1.h"
#include "window/PageLook.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "settings/IniStore.h"
#include "sorting/RecordSort.h"

#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace ldg {
namespace {

// The design names of each account's sorting page controls.
struct SortingControlNames {
    // Pointers to the Form1 members that receive each control, so one builder fills the members of
    // whichever account it builds.
    ComboList* Form1::*sortType;
    ComboList* Form1::*sortColumn;
    QPushButton* Form1::*sortAll;
    QPushButton* Form1::*save;
    // Object names for the two lists and two buttons, in the order sortType, sortColumn, sortAll,
    // save.
    const char* names[4];
};

// Indexed by account.number - 1, so account numbers must be 1 to 3.
const SortingControlNames kSortingControls[3] = {
    {&Form1::p1, &Form1::p11, &Form1::pb1a, &Form1::Command1, {"p1", "p11", "pb1a", "Command1"}},
    {&Form1::p2, &Form1::p22, &Form1::pb2a, &Form1::Command2, {"p2", "p22", "pb2a", "Command2"}},
    {&Form1::p3, &Form1::p33, &Form1::pb3a, &Form1::Command9, {"p3", "p33", "pb3a", "Command9"}},
};

bool onSortingPage(const Account& account)
{
    return account.innerStrip->currentIndex() == SortingPage;
}

bool isSortTypeText(const QString& text)
{
    return std::find(std::begin(kSortTypeTexts), std::end(kSortTypeTexts), text) != std::end(kSortTypeTexts);
}

QPushButton* makeButton(const QString& caption, const char* name, QWidget* page, double left)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QLatin1String(name));
    placeOnPage(button, left, 480, 1695, 315);
    applyPageButtonLook(button);
    return button;
}

}  // namespace

void BuildSortingPage(Form1& form, Account& account, QWidget* page)
{
    const SortingControlNames& names = kSortingControls[account.number - 1];
    auto makeList = [&](ComboList* Form1::*member, const char* name, double left, double width) {
        auto* list = form.*member = new ComboList(page);
        list->setObjectName(QLatin1String(name));
        placeOnPage(list, left, 480, width, 315);
        return list;
    };
    account.sortType = makeList(names.sortType, names.names[0], 120, 3375);
    account.sortColumn = makeList(names.sortColumn, names.names[1], 3720, 2655);
    // The words of the query page's frames around its own sort lists.
    describeOnPage(account.sortType, account, SortingPage, QStringLiteral("Row Type"));
    describeOnPage(account.sortColumn, account, SortingPage, QStringLiteral("Table"));
    account.sortAll = form.*names.sortAll = makeButton(QStringLiteral("Sort All Records"), names.names[2], page, 6600);
    account.sortSave = form.*names.save = makeButton(QStringLiteral("Save Changes"), names.names[3], page, 8520);

    // With &form as context the connections end when the form is destroyed; the lambdas hold the
    // Account by reference, so it must outlive them.
    QObject::connect(account.sortType, &ComboList::clicked, &form, [&account] { p1_Click(account); });
    QObject::connect(account.sortColumn, &ComboList::clicked, &form, [&account] { p11_Click(account); });
    QObject::connect(account.sortAll, &QPushButton::clicked, &form, [&form, &account] { ApplyRecordSort(account, form); });
    QObject::connect(account.sortSave, &QPushButton::clicked, &form, [&form, &account] { SaveSortSettings(form, account); });
}

void p1_Click(Account& account)
{
    // Clicks arriving while another inner page is shown leave both lists untouched.
    if (!onSortingPage(account))
        return;
    ComboList* columns = account.sortColumn;
    const QString type = account.sortType->text();
    // The first type means no sort, so the column list offers only kNoRowProcess and its tag is
    // emptied.
    if (type == kSortTypeTexts[0]) {
        columns->setTag(QString());
        columns->clearItems();
        columns->appendItem(kNoRowProcess);
        columns->select(0);
    } else if (isSortTypeText(type)) {
        // The tag is not cleared here: choosing the first caption sets it.
        columns->clearItems();
        for (int column = 0; column < kUserFieldCount; ++column)
            columns->appendItem(account.grid->columnCaption(column));
        columns->select(0);
        columns->setFocus();
    }
}

void p11_Click(Account& account)
{
    if (!onSortingPage(account))
        return;
    // A caption found at index 0 becomes tag "a1"; a text matching no caption leaves the tag as it
    // was.
    if (const int column = columnByCaption(*account.grid, account.sortColumn->text()); column >= 0)
        account.sortColumn->setTag(QStringLiteral("a%1").arg(column + 1));
}

void SaveSortSettings(Form1& form, Account& account)
{
    // Texts that are neither a sort type nor a column caption nor kNoRowProcess are not saved;
    // when neither qualifies nothing is written, yet the status message still appears.
    std::vector<IniEntry> entries;
    const QString type = account.sortType->text();
    if (isSortTypeText(type))
        entries.push_back({QStringLiteral("RowType%1").arg(account.number), QStringLiteral("Type"), type});
    const QString column = account.sortColumn->text();
    if (column == kNoRowProcess || columnByCaption(*account.grid, column) >= 0)
        entries.push_back({QStringLiteral("RowTypeTable%1").arg(account.number), QStringLiteral("Table"), column});
    // A failed write skips the saved message.
    if (!entries.empty() && !writeSettings(form, entries))
        return;
    form.ShowStatusMessage(QStringLiteral(" Record Sorting Settings Saved !"));
}

}  // namespace ldg
