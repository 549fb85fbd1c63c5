// The page's choices: the account, the match modes, the filter sort, and the
// filter boxes with their active box, focus ring and clearing buttons.
#include "advanced_search/QueryPageHandlers.h"

#include "advanced_search/FilterQuery.h"
#include "advanced_search/QueryPage.h"
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "sorting/SortStatements.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ldg {
namespace {

// The sort lists respond only while the Advanced Searching tab is the current page.
bool queryPageShown(const Form1& form)
{
    return form.SSTab1->currentIndex() == Form1::AdvancedSearchingPage;
}

int boxNumber(const Form1& form, const QLineEdit* box)
{
    for (int k = 1; k <= kFilterBoxCount; ++k)
        if (form.queryPage.se[std::size_t(k - 1)] == box)
            return k;
    // 0 for a widget that is none of the ten boxes; box() must never be given 0.
    return 0;
}

QLineEdit* box(Form1& form, int k)
{
    return form.queryPage.se[std::size_t(k - 1)];
}

void focusBox(QLineEdit* target)
{
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

// Box k's match mode, kept in its tooltip. A screen reader names the box by its
// column (left alone, it would take the title of the frame around the boxes).
void setMode(Form1& form, const Account& account, int k, MatchMode mode)
{
    const QString caption = account.grid->columnCaption(k - 1);
    // The new tooltip is not yet in Frame2's marker; the next focus gain of the box records it
    // there.
    box(form, k)->setToolTip(matchModeTooltip(caption, mode));
    box(form, k)->setAccessibleName(caption);
}

// Every box's tooltip for `mode`, from the captions of the account's grid.
void setAllModes(Form1& form, const Account& account, MatchMode mode)
{
    for (int k = 1; k <= kFilterBoxCount; ++k)
        setMode(form, account, k, mode);
}

}  // namespace

// The first account whose name matches wins, so two accounts with the same name always resolve to
// the earlier one.
Account* QueryAccount(Form1& form)
{
    const QString chosen = form.queryPage.Combo7->text();
    for (Account& account : form.accounts())
        if (form.accountName(account) == chosen)
            return &account;
    return nullptr;
}

QString ActiveFilterBoxMarker(const Form1& form)
{
    // The title is stored with "&" doubled, so that it shows literally.
    return form.queryPage.Frame2->title().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void SetActiveFilterBoxMarker(Form1& form, const QString& marker)
{
    form.queryPage.Frame2->setTitle(QString(marker).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QLineEdit* ActiveFilterBox(Form1& form)
{
    const QString marker = ActiveFilterBoxMarker(form);
    if (marker.isEmpty())
        return nullptr;
    for (QLineEdit* candidate : form.queryPage.se)
        if (QLatin1Char('[') + candidate->toolTip() + QLatin1Char(']') == marker)
            return candidate;
    return nullptr;
}

void RefillFilterSortLists(Form1& form)
{
    QueryControls& page = form.queryPage;
    page.r1->clearItems();
    for (const QString& item : kFilterOrderItems)
        page.r1->appendItem(item);
    // r2 holds only the no-sort item until a sorted order is picked in r1.
    page.r1->select(0);
    page.r2->clearItems();
    page.r2->appendItem(kNoRowProcess);
    page.r2->select(0);
}

void Combo7_Click(Form1& form)
{
    QueryControls& page = form.queryPage;
    // Refilling first drops the previous account's captions from r2 even when no account matches.
    RefillFilterSortLists(form);

    const Account* account = QueryAccount(form);
    if (!account)
        return;
    form.DataGrid4->setEnabled(true);
    // The previous result is detached so that the grid shows no records until the next search.
    form.DataGrid4->setDataSource(nullptr);
    for (QWidget* control : std::initializer_list<QWidget*>{page.Combo8, page.Text11, page.r1, page.r2, page.clbox,
                                                            page.clquer, page.Command7, page.Command8})
        control->setEnabled(true);
    for (QLineEdit* filterBox : page.se)
        filterBox->setEnabled(true);
    for (QLineEdit* filterBox : page.se)
        filterBox->clear();
    page.Text11->setText(QStringLiteral("0"));
    // Every box starts in Contains mode, with its tooltip and accessible name taken from the
    // chosen account's captions.
    setAllModes(form, *account, MatchMode::Contains);
    form.DataGrid4->setCaption(account->grid->caption());
    for (int column = 0; column < kUserFieldCount; ++column)
        form.DataGrid4->setColumnCaption(column, account->grid->columnCaption(column));
    for (int column = 0; column < kUserFieldCount; ++column)
        form.DataGrid4->setColumnWidth(column, account->grid->columnWidth(column));
    // Focusing box 1 also makes it the active box through its FocusIn.
    focusBox(box(form, 1));
}

void Combo8_Click(Form1& form)
{
    const Account* account = QueryAccount(form);
    if (!account)
        return;
    const auto mode = matchModeFromItem(form.queryPage.Combo8->text());
    if (!mode)
        return;
    // Without an active box the chosen mode has nowhere to go, and nothing changes.
    QLineEdit* active = ActiveFilterBox(form);
    if (!active)
        return;
    setMode(form, *account, boxNumber(form, active), *mode);
    // Moving the focus back into the box lets FilterBox_GotFocus put the new tooltip into the
    // marker.
    focusBox(active);
}

void clquer_Click(Form1& form)
{
    const Account* account = QueryAccount(form);
    if (!account)
        return;
    setAllModes(form, *account, MatchMode::Contains);
    focusBox(box(form, 1));
}

void r1_Click(Form1& form)
{
    QueryControls& page = form.queryPage;
    const auto order = filterOrderFromItem(page.r1->text());
    if (!order || !queryPageShown(form))
        return;
    // Choosing no sort also empties r2's tag, so filterQuery keeps the a21 order.
    if (*order == FilterOrder::Insertion) {
        page.r2->setTag(QString());
        page.r2->clearItems();
        page.r2->appendItem(kNoRowProcess);
        page.r2->select(0);
        return;
    }
    const Account* account = QueryAccount(form);
    if (!account)
        return;
    // r2 gets the first ten captions in column order; its tag keeps its old field until r2_Click
    // picks one.
    page.r2->clearItems();
    for (int column = 0; column < kFilterBoxCount; ++column)
        page.r2->appendItem(account->grid->columnCaption(column));
    page.r2->select(0);
}

void r2_Click(Form1& form)
{
    const Account* account = QueryAccount(form);
    if (!account || !queryPageShown(form))
        return;
    const QString chosen = form.queryPage.r2->text();
    for (int column = 0; column < kFilterBoxCount; ++column)
        if (account->grid->columnCaption(column) == chosen) {
            // Example: the third caption gives tag "a3"; with repeated captions the first column
            // wins, and no match leaves the tag unchanged.
            form.queryPage.r2->setTag(QStringLiteral("a%1").arg(column + 1));
            return;
        }
}

void FilterBox_GotFocus(Form1& form, QLineEdit* filterBox)
{
    SetActiveFilterBoxMarker(form, QLatin1Char('[') + filterBox->toolTip() + QLatin1Char(']'));
    // Entering a box puts Combo8 back to its prompt, so it does not show another box's mode.
    form.queryPage.Combo8->setPrompt(kQueryPrompt);
}

void FilterBox_MouseDown(Form1& form, QLineEdit* filterBox)
{
    // A click only re-marks the box; Combo8 keeps its text.
    SetActiveFilterBoxMarker(form, QLatin1Char('[') + filterBox->toolTip() + QLatin1Char(']'));
}

void FilterBox_Tab(Form1& form, QLineEdit* filterBox, bool backwards)
{
    const int k = boxNumber(form, filterBox);
    if (k == 0)
        return;
    // The index wraps in both directions: Tab from box 10 goes to 10 % 10 + 1 = 1, and Shift+Tab
    // from box 1 goes to (1 + 8) % 10 + 1 = 10.
    const int next = backwards ? (k + kFilterBoxCount - 2) % kFilterBoxCount + 1 : k % kFilterBoxCount + 1;
    focusBox(box(form, next));
}

void clbox_Click(Form1& form)
{
    if (QLineEdit* active = ActiveFilterBox(form)) {
        active->clear();
        focusBox(active);
    }
}

void Command7_Click(Form1& form)
{
    // Only the texts are cleared; each box's match mode, kept in its tooltip, stays.
    for (QLineEdit* filterBox : form.queryPage.se)
        filterBox->clear();
    focusBox(box(form, 1));
}

}  // namespace ldg
