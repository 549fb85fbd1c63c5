// Switching the main tab: toolbar states, bound grids, the account reloaded in
// the order its sorting page shows, and unsaved currency edits thrown away.
#include "window/Form1.h"
#include "currency/CurrencyTimer.h"
#include "window/StatusBar.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/RecordQuery.h"
#include "settings_kit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

namespace {

// Reads the first value of each row straight from the grid's data source, in the source's own row
// order. The result therefore shows the order the account was loaded in. An unbound grid gives an
// empty list.
QStringList firstColumn(const DataGrid& grid)
{
    QStringList values;
    DataSource* source = grid.dataSource();
    // The source check makes a grid with no data source yield no rows instead of dereferencing
    // null.
    for (int i = 0; source && i < source->recordCount(); ++i)
        values << source->row(i).values[0];
    return values;
}

// Shown and active; unlike showActive, the empty-account warnings are recorded.
void showWindow(Form1& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
}

// Toolbar indices whose enabled state depends on the page; each case lists which of them it
// expects disabled.
const int kManaged[] = {2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 17};
// Indices that every case expects enabled, whatever the page.
const int kAlwaysOn[] = {19, 21, 22, 24};

}  // namespace

// The cases run in order on one window, so the second visit to page 4 after page 1 checks that
// page 1's enabling does not stick. Pages 0 to 2 each bind only their own grid, and no case
// expects DataGrid4 bound.
TEST(TabSwitch, ToolbarAndBoundGridsFollowEachPage)
{
    test::TestHome home;
    home.addRecords(1, {{"one"}});
    home.addRecords(2, {{"two"}});
    home.addRecords(3, {{"three"}});
    test::MessageRecorder messages;
    Form1 form;
    showWindow(form);

    struct Case {
        int page;
        std::vector<int> disabled;  // of the managed buttons
        std::array<bool, 4> bound;  // DataGrid1..DataGrid4
    } cases[] = {
        {4, {2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 17}, {false, false, false, false}},
        {3, {2, 17}, {false, false, false, false}},
        {1, {}, {false, true, false, false}},
        {4, {2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 17}, {false, false, false, false}},
        {2, {}, {false, false, true, false}},
        {0, {}, {true, false, false, false}},
    };
    const std::array<DataGrid*, 4> grids = {form.DataGrid1, form.DataGrid2, form.DataGrid3, form.DataGrid4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        clickTab(form.SSTab1, c.page);
        ASSERT_EQ(form.SSTab1->currentIndex(), c.page);
        for (int index : kManaged) {
            // A managed button is expected disabled exactly when its index is in the case's list,
            // so an empty list means all of them enabled.
            const bool off = std::find(c.disabled.begin(), c.disabled.end(), index) != c.disabled.end();
            EXPECT_EQ(form.toolbarButtons[std::size_t(index)]->isEnabled(), !off) << index;
        }
        for (int index : kAlwaysOn)
            EXPECT_TRUE(form.toolbarButtons[std::size_t(index)]->isEnabled()) << index;
        // A grid counts as bound when it has a data source; leaving a page is expected to unbind
        // its grid.
        for (std::size_t g = 0; g < grids.size(); ++g)
            EXPECT_EQ(grids[g]->dataSource() != nullptr, c.bound[g]) << "grid " << g + 1;
    }
    // Every account has a record here, so no switch may show a message.
    EXPECT_TRUE(messages.shown().empty());
}

// Records are added as b, c, a, and the normal order on page 1 keeps that order.
TEST(TabSwitch, AnAccountIsReloadedInTheOrderItsSortingListsShowSavedOrNot)
{
    test::TestHome home;
    home.addRecords(2, {{"b"}, {"c"}, {"a"}});
    test::MessageRecorder messages;
    Form1 form;
    showWindow(form);
    Account& account = form.account(2);

    clickTab(form.SSTab1, 1);
    EXPECT_EQ(firstColumn(*account.grid), QStringList({"b", "c", "a"}));
    EXPECT_EQ(panel(form, StatusBar::MessagePanel), " Records Sorted Normal !  Total Record = 3");

    // A narrower result (as a search leaves it) lasts only while the tab shows.
    ASSERT_EQ(requery(account.grid, account.source, {"table2", "a1 = ?", {"a"}, ""}), "");
    // One row is left after the filtered requery; the later return to page 1 shows all three
    // again, so the narrowing does not outlast a switch.
    EXPECT_EQ(firstColumn(*account.grid), QStringList({"a"}));

    clickTab(account.innerStrip, SortingPage);
    choose(account.sortType, 2);  // "Sort Z to A The Records", first column; not saved
    // Leaving the tab unbinds the account's grid, so the return to page 1 reloads from the
    // database and applies the unsaved Z to A choice: c, b, a.
    clickTab(form.SSTab1, 0);
    EXPECT_EQ(account.grid->dataSource(), nullptr);
    clickTab(form.SSTab1, 1);
    EXPECT_EQ(firstColumn(*account.grid), QStringList({"c", "b", "a"}));
    EXPECT_EQ(panel(form, StatusBar::MessagePanel), " Records Sorted Z to A !  Total Record = 3");
    // The sort choice takes effect without being written, since no settings file is created.
    EXPECT_FALSE(home.settingsFileExists());
    // Account 1 is empty: each switch to it warns.
    EXPECT_EQ(messages.warnings(), QStringList({"No Records for Sorting Process ! "}));
}

// Account 1 has a record and the others none, so only the switch to page 2 warns. After round n
// there are n warnings, and page 0 adds none.
TEST(TabSwitch, AnEmptyAccountWarnsOnEverySwitchAndTheQueryPageCountIsReset)
{
    test::TestHome home;
    home.addRecords(1, {{"x"}});
    test::MessageRecorder messages;
    Form1 form;
    showWindow(form);
    for (int round = 1; round <= 2; ++round) {
        clickTab(form.SSTab1, 2);
        clickTab(form.SSTab1, 0);
        EXPECT_EQ(messages.warnings().size(), std::size_t(round));
    }
    EXPECT_EQ(messages.warnings().front(), "No Records for Sorting Process ! ");
    // The empty account's grid stays unbound after the switch away from it.
    EXPECT_EQ(form.DataGrid3->dataSource(), nullptr);
    // A value left in Text11 is expected back at "0" once the advanced searching page is shown.
    form.queryPage.Text11->setText("12");
    clickTab(form.SSTab1, Form1::AdvancedSearchingPage);
    EXPECT_EQ(form.queryPage.Text11->text(), "0");
}

// The [Currency2] section holds the saved settings that the marked switch restores. The box values
// expected at the end come from it, not from the edits typed here.
TEST(TabSwitch, UnsavedCurrencyEditsOfTheMarkedAccountAreThrownAway)
{
    test::TestHome home;
    home.writeSettings("[Currency2]\nValue1=2\nValue2=Euro\nValue3=2\nValue4=1\nValue5=0\n");
    home.addRecords(1, {{"x"}});
    home.addRecords(2, {{"y"}});
    test::MessageRecorder messages;
    Form1 form;
    showWindow(form);
    Account& account = form.account(2);
    const CurrencySlotBoxes& slot1 = account.currency.slot[0];
    openPage(form, account, CurrencyPage);

    // No marker: a switch changes nothing of the boxes and leaves the timer as it is.
    slot1.title->setText("unmarked");
    // The first currency panel holds something other than "Waiting New Settings ...", and the
    // timer is stopped, so the switch finds no marker to act on.
    form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, "something else");
    form.Timer2->stop();
    clickTab(form.SSTab1, 0);
    EXPECT_EQ(slot1.title->text(), "unmarked");
    EXPECT_FALSE(form.Timer2->isActive());

    clickTab(form.SSTab1, 1);
    typeInto(slot1.title, "Changed");
    choose(account.currency.slot[1].table, 3);
    // Editing a currency box sets the marker on the first currency panel without starting Timer2.
    EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "Waiting New Settings ...");
    EXPECT_FALSE(form.Timer2->isActive());
    // With the marker set, the switch reloads both slots from the saved section, discarding
    // "Changed" and the slot 2 choice, and restarts Timer2.
    clickTab(form.SSTab1, Form1::VisualSettingsPage);
    EXPECT_EQ(slot1.title->text(), "Euro");
    EXPECT_EQ(slot1.table->currentIndex(), 2);
    EXPECT_EQ(slot1.operation->currentIndex(), 1);
    EXPECT_EQ(account.currency.slot[1].table->currentIndex(), 0);
    EXPECT_FALSE(account.currency.slot[1].title->isEnabled());
    EXPECT_EQ(panel(form, StatusBar::SecondCurrencyPanel), "Currency Disabled");
    EXPECT_TRUE(form.Timer2->isActive());
    EXPECT_TRUE(messages.shown().empty());
}
