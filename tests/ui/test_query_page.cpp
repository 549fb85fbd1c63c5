// The "Advanced Searching" page: start-up, account choice, reset, filter boxes,
// match modes and filter sort.
#include "window/Form1.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "widgets/TypingLimit.h"
#include "support/MessageRecorder.h"
#include "support/QueryPageDriver.h"
#include "support/TestHome.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using namespace ldg;
using test::choose;
using test::filterBox;
using test::focusedFilterBox;
using test::items;
using test::marker;

namespace {

// The items the tests expect r1 to list, in order.
const QStringList kSortItems = {"Do Not Sort The Filter", "Sort A to Z The Filter", "Sort Z to A The Filter"};
// The items expected in Combo8; the double spaces are part of the texts.
const QStringList kModeItems = {"Query 1  (..Text..)", "Query 2  (Text...)", "Query 3  (...Text)"};

// Every control that only an account choice enables.
std::vector<QWidget*> accountControls(Form1& form)
{
    QueryControls& page = form.queryPage;
    // Combo7 is left out because it must stay enabled for the choice to be made at all.
    std::vector<QWidget*> controls = {page.Combo8, page.Text11, page.r1,       page.r2,
                                      page.clbox,  page.clquer, page.Command7, page.Command8};
    // The ten boxes of se are added after the eight named controls.
    for (QLineEdit* box : page.se)
        controls.push_back(box);
    return controls;
}

// `when` is streamed into every failure so the loop cases and the check after a reset can be told
// apart.
void expectNoAccountChosen(Form1& form, const QStringList& names, const char* when)
{
    const QueryControls& page = form.queryPage;
    // The account names are expected in Combo7's item order.
    EXPECT_EQ(items(page.Combo7), names) << when;
    EXPECT_EQ(page.Combo7->text(), "Select For Accounts !") << when;
    EXPECT_TRUE(page.Combo7->isEnabled()) << when;
    for (QWidget* control : accountControls(form))
        EXPECT_FALSE(control->isEnabled()) << when << " " << qPrintable(control->objectName());
    for (const QLineEdit* box : page.se)
        EXPECT_EQ(box->text(), "") << when;
    EXPECT_EQ(page.r1->text(), "Do Not Sort The Filter") << when;
    EXPECT_EQ(items(page.r1), kSortItems) << when;
    EXPECT_EQ(items(page.r2), QStringList{"No Row Process !"}) << when;
    EXPECT_EQ(page.r2->text(), "No Row Process !") << when;
    EXPECT_EQ(page.r2->tag(), "") << when;
    EXPECT_EQ(page.Text11->text(), "0") << when;
    EXPECT_EQ(marker(form), "") << when;
    EXPECT_EQ(form.DataGrid4->dataSource(), nullptr) << when;
    EXPECT_EQ(form.DataGrid4->caption(), "") << when;
    // All twenty columns of DataGrid4 must be uncaptioned and 1514.835 wide; EXPECT_DOUBLE_EQ
    // allows a few ULPs of rounding.
    for (int column = 0; column < 20; ++column) {
        EXPECT_EQ(form.DataGrid4->columnCaption(column), "") << when;
        EXPECT_DOUBLE_EQ(form.DataGrid4->columnWidth(column), 1514.835) << when;
    }
}

}  // namespace

TEST(QueryPageStart, ListsAndControlsAfterTheLoad)
{
    struct Case {
        const char* what;
        QString settings;
        QStringList names;
    };
    // The second case saves a name for account 2 and an empty one for account 3, which the list
    // must show as an empty item rather than the default name.
    const Case cases[] = {
        {"no settings file", "", {"Stock Account", "Seller Account", "Customer Account"}},
        {"saved names", "[Account2]\nCaption=Suppliers & Co\n[Account3]\nCaption=\n",
         {"Stock Account", "Suppliers & Co", ""}},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        // With no settings no file is written, so the end of the case can check that loading the
        // form creates none.
        if (!c.settings.isEmpty())
            home.writeSettings(c.settings);
        test::MessageRecorder messages;
        Form1 form;
        expectNoAccountChosen(form, c.names, c.what);
        const QueryControls& page = form.queryPage;
        EXPECT_EQ(items(page.Combo8), kModeItems) << c.what;
        EXPECT_EQ(page.Combo8->text(), "Select For Queries !") << c.what;
        EXPECT_TRUE(page.Text11->isReadOnly());
        // Text11 holds at most 20 characters and each filter box at most 120.
        EXPECT_EQ(typingLimit(page.Text11), 20);
        for (const QLineEdit* box : page.se) {
            EXPECT_EQ(typingLimit(box), 120);
            EXPECT_EQ(box->toolTip(), "");
            // Click focus only, so the boxes are reached by mouse and by their own Tab handling,
            // not by the window's tab chain.
            EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus);  // no tab stop
        }
        if (c.settings.isEmpty()) {
            EXPECT_FALSE(home.settingsFileExists());
        }
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST(QueryPageStart, ButtonsAndFramesCarryTheirDesignTexts)
{
    test::TestHome home;
    Form1 form;
    const QueryControls& page = form.queryPage;
    struct ButtonCase {
        QPushButton* button;
        const char* caption;
        const char* toolTip;
    };
    // The tooltips name each button's key padded with spaces; Clear Queries has no key.
    const ButtonCase buttons[] = {{page.clbox, "Clear Active Box", " F11 "},
                                  {page.clquer, "Clear Queries", ""},
                                  {page.Command7, "Clear All Boxes", " F12 "},
                                  {page.Command8, "Find Records", " Enter "}};
    for (const ButtonCase& b : buttons) {
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.toolTip);
        // Enter is Find Records' key, so none of the four may act as an auto-default button.
        EXPECT_FALSE(b.button->autoDefault()) << b.caption;
    }
    const std::pair<QGroupBox*, const char*> frames[] = {
        {page.Frame1, "Select Account"}, {page.Frame4, "Select Query"}, {page.Frame3, "Total Record"},
        {page.Frame34, "Select Row Type"}, {page.Frame35, "Select Table"}, {page.Frame2, ""}};
    for (const auto& [frame, caption] : frames)
        EXPECT_EQ(frame->title(), caption);
    // Number order is reading order: two rows of five.
    for (int k = 1; k < 10; ++k) {
        // Compares each box with the next: boxes 1 to 5 share a top and move right, box 6 starts
        // lower, and 6 to 10 again move right at one top.
        const QRect here = filterBox(form, k)->geometry(), next = filterBox(form, k + 1)->geometry();
        // Box 5 to box 6 is the row break.
        if (k == 5)
            EXPECT_GT(next.top(), here.top());
        else
            EXPECT_TRUE(next.left() > here.left() && next.top() == here.top()) << k;
    }
}

TEST(QueryAccountChoice, PreparesThePageForTheChosenAccount)
{
    // Each account is checked with its own home and form, so settings from one case cannot leak
    // into the next.
    for (int n = 1; n <= 3; ++n) {
        test::TestHome home;
        // For n = 2 this writes Name=Main Book 2 under [Company Name2] and Caption4=Price,
        // Caption15=Late, Lenght3=4321 under [Data2]; the checks below find them again as box 4's
        // tooltip, the caption of column 14 and the width of column 2, one less than each key's
        // number.
        home.writeSettings(QStringLiteral("[Company Name%1]\nName=Main Book %1\n[Data%1]\nCaption4=Price\n"
                                          "Caption15=Late\nLenght3=4321\n").arg(n));
        test::MessageRecorder messages;
        Form1 form;
        test::openQueryPage(form);
        Account& account = form.account(n);
        QueryControls& page = form.queryPage;

        // Combo7's items count from 0, so account n is item n - 1.
        choose(page.Combo7, n - 1);

        const QString name = form.accountName(account);
        EXPECT_EQ(page.Combo7->text(), name);
        for (QWidget* control : accountControls(form))
            EXPECT_TRUE(control->isEnabled()) << n << qPrintable(control->objectName());
        EXPECT_TRUE(page.Text11->isReadOnly());
        // Box k's tooltip is built from the caption of column k - 1 with the " - Query 1 " ending.
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(filterBox(form, k)->toolTip(), " " + account.grid->columnCaption(k - 1) + " - Query 1 ");
        EXPECT_EQ(filterBox(form, 4)->toolTip(), " Price - Query 1 ");
        EXPECT_EQ(form.DataGrid4->caption(), QStringLiteral("Main Book %1").arg(n));
        for (int column = 0; column < 20; ++column) {
            EXPECT_EQ(form.DataGrid4->columnCaption(column), account.grid->columnCaption(column));
            // DataGrid4 copies the caption and width of every column of the chosen account's grid.
            EXPECT_DOUBLE_EQ(form.DataGrid4->columnWidth(column), account.grid->columnWidth(column));
        }
        EXPECT_EQ(form.DataGrid4->columnCaption(14), "Late");
        EXPECT_DOUBLE_EQ(form.DataGrid4->columnWidth(2), 4321);
        // The choice makes box 1 active and the marker shows its tooltip in brackets.
        EXPECT_EQ(focusedFilterBox(form), 1);
        EXPECT_EQ(marker(form), "[ " + account.grid->columnCaption(0) + " - Query 1 ]");
        EXPECT_EQ(page.Combo8->text(), "Select For Queries !");
        // Choosing an account runs no search; the result grid stays unbound.
        EXPECT_EQ(form.DataGrid4->dataSource(), nullptr);
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST(QueryAccountChoice, ChoosingAgainThrowsAwayBoxesModesSortAndResult)
{
    test::TestHome home;
    // Account 2 gets one record whose ten fields are "a" to "j".
    home.addRecords(2, {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}});
    test::MessageRecorder messages;
    Form1 form;
    test::openQueryPage(form);
    QueryControls& page = form.queryPage;
    choose(page.Combo7, 1);
    // Box 3 gets "c", the third field, so the find below matches the record.
    test::typeInto(form, 3, "c");
    // A mode and a sort are set so the second choice has something to throw away.
    choose(page.Combo8, 2);
    choose(page.r1, 2);
    QTest::mouseClick(page.Command8, Qt::LeftButton);
    ASSERT_EQ(page.Text11->text(), "1");
    // The find fills the count with 1 and binds DataGrid4 to account 2's data source.
    ASSERT_EQ(form.DataGrid4->dataSource(), form.Adodc2);

    // Choosing the same account again still resets the page.
    choose(page.Combo7, 1);

    for (const QLineEdit* box : page.se)
        EXPECT_EQ(box->text(), "");
    // Box 3 is back to account 2's third caption with the " - Query 1 " ending.
    EXPECT_EQ(filterBox(form, 3)->toolTip(), " Seller's Surname - Query 1 ") << "every box back to contains";
    EXPECT_EQ(page.r1->text(), "Do Not Sort The Filter");
    EXPECT_EQ(items(page.r2), QStringList{"No Row Process !"});
    EXPECT_EQ(page.r2->tag(), "");
    EXPECT_EQ(page.Text11->text(), "0");
    EXPECT_EQ(form.DataGrid4->dataSource(), nullptr);
    // Row -1 once the grid has no data source.
    EXPECT_EQ(form.DataGrid4->row(), -1);
}

TEST(QueryPageReset, ReturnsThePageToNoAccountChosen)
{
    test::TestHome home;
    home.addRecords(2, {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}});
    test::MessageRecorder messages;
    Form1 form;
    test::openQueryPage(form);
    QueryControls& page = form.queryPage;
    choose(page.Combo7, 1);
    test::typeInto(form, 1, "a");
    choose(page.Combo8, 1);  // sets box 1 to starts with
    choose(page.r1, 1);
    // r2 item 6 gives the tag a7: item i gives a(i + 1).
    choose(page.r2, 6);
    ASSERT_EQ(page.r2->tag(), "a7");
    QTest::mouseClick(page.Command8, Qt::LeftButton);
    ASSERT_EQ(page.Text11->text(), "1");
    QTest::mouseClick(filterBox(form, 1), Qt::LeftButton);
    choose(page.Combo8, 2);
    // Set straight on the combo so the list shows an item whose text the reset must leave alone.
    page.Combo8->setCurrentIndex(1);  // an item the list shows
    const QString combo8Text = page.Combo8->text();

    // An account page is shown while a save resets the page.
    form.SSTab1->setCurrentIndex(1);
    form.DataGrid4->setDataSource(nullptr);
    // Account 2 is renamed so the reset has to read the names into Combo7 again.
    form.setAccountName(form.account(2), "Suppliers");
    // Only messages from the reset itself are counted.
    messages.clear();
    ResetAdvancedSearchPanel(form);

    expectNoAccountChosen(form, {"Stock Account", "Suppliers", "Customer Account"}, "after the reset");
    // The reset disables DataGrid4; the next account choice enables it again.
    EXPECT_FALSE(form.DataGrid4->isEnabled());
    EXPECT_EQ(page.Combo8->text(), combo8Text);
    // Box 1 still carries the Query 3 mode chosen before the reset.
    EXPECT_TRUE(filterBox(form, 1)->toolTip().endsWith(" - Query 3 ")) << "tooltips stay";
    EXPECT_TRUE(messages.shown().empty());

    // The keys' buttons are disabled, so F11, F12 and Enter find nothing to run; the
    // next choice brings the page back.
    form.SSTab1->setCurrentIndex(Form1::AdvancedSearchingPage);
    choose(page.Combo7, 1);
    EXPECT_EQ(page.Combo7->text(), "Suppliers");
    EXPECT_TRUE(form.DataGrid4->isEnabled());
    EXPECT_EQ(focusedFilterBox(form), 1);
    EXPECT_EQ(page.Combo8->text(), "Select For Queries !");
}

TEST(FilterBoxes, TabAndShiftTabCycleTheTenBoxes)
{
    test::TestHome home;
    Form1 form;
    test::openQueryPage(form);
    choose(form.queryPage.Combo7, 0);
    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // Tab and Shift+Tab wrap from box 10 to 1 and from 1 to 10; with Ctrl or Alt held, focus stays
    // on box 3. Shift+Tab arrives as Key_Backtab with Shift, as Qt delivers it.
    const Case cases[] = {
        {1, Qt::Key_Tab, Qt::NoModifier, 2},          {5, Qt::Key_Tab, Qt::NoModifier, 6},
        {10, Qt::Key_Tab, Qt::NoModifier, 1},         {6, Qt::Key_Backtab, Qt::ShiftModifier, 5},
        {1, Qt::Key_Backtab, Qt::ShiftModifier, 10},  {3, Qt::Key_Tab, Qt::ControlModifier, 3},
        {3, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {3, Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier, 3},
    };
    for (const Case& c : cases) {
        // A click makes the starting box focused, checked before the key is sent.
        QTest::mouseClick(filterBox(form, c.from), Qt::LeftButton);
        ASSERT_EQ(focusedFilterBox(form), c.from);
        QTest::keyClick(filterBox(form, c.from), c.key, c.modifiers);
        EXPECT_EQ(focusedFilterBox(form), c.to) << c.from << " " << int(c.modifiers);
        // The key never moves the tab widget off the search page.
        EXPECT_EQ(form.SSTab1->currentIndex(), int(Form1::AdvancedSearchingPage));
        EXPECT_EQ(marker(form), "[" + filterBox(form, c.to)->toolTip() + "]");
    }
}

TEST(FilterBoxes, TheActiveBoxFollowsFocusAndMousePresses)
{
    test::TestHome home;
    // Columns 2 and 3 share the caption "Same", so boxes 2 and 3 get identical tooltips for the
    // last part of the test.
    home.writeSettings("[Data1]\nCaption2=Same\nCaption3=Same\n");
    Form1 form;
    test::openQueryPage(form);
    QueryControls& page = form.queryPage;
    choose(page.Combo7, 0);

    // A left click on another box makes it active and puts the prompt back.
    page.Combo8->setCurrentIndex(1);  // stands for a choice shown in the list
    ASSERT_EQ(page.Combo8->text(), "Query 2  (Text...)");
    QTest::mouseClick(filterBox(form, 4), Qt::LeftButton);
    EXPECT_EQ(marker(form), "[" + filterBox(form, 4)->toolTip() + "]");
    EXPECT_EQ(page.Combo8->text(), "Select For Queries !");

    // A right press on the focused box refreshes the marker from its tooltip and
    // leaves the list alone.
    filterBox(form, 4)->setToolTip(" Changed - Query 2 ");
    page.Combo8->setCurrentIndex(2);
    QTest::mousePress(filterBox(form, 4), Qt::RightButton);
    QTest::mouseRelease(filterBox(form, 4), Qt::RightButton);
    EXPECT_EQ(marker(form), "[ Changed - Query 2 ]");
    EXPECT_EQ(page.Combo8->text(), "Query 3  (...Text)");

    // Focus that only comes back to the box that had it (the window active again
    // after a message box or another application, a closed drop-down) marks
    // nothing: the marker keeps the tooltip the box had, the list its item.
    QTest::mouseClick(filterBox(form, 1), Qt::LeftButton);
    const QString before = marker(form);
    filterBox(form, 1)->setToolTip(" Changed Meanwhile - Query 3 ");
    page.Combo8->setCurrentIndex(2);
    // Deactivating and reactivating the window gives box 1 its focus back without a click.
    QApplication::setActiveWindow(nullptr);
    ASSERT_FALSE(filterBox(form, 1)->hasFocus());
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(filterBox(form, 1)->hasFocus());
    for (QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {  // a drop-down of the box, opened and closed
        // The drop-down's focus loss and return are imitated by sending both events straight to
        // the box with the popup reason.
        QFocusEvent popup(type, Qt::PopupFocusReason);
        QApplication::sendEvent(filterBox(form, 1), &popup);
    }
    EXPECT_EQ(marker(form), before);
    EXPECT_EQ(page.Combo8->text(), "Query 3  (...Text)");

    // Two boxes with the same tooltip: the lower-numbered one is the active box.
    test::typeInto(form, 2, "two");
    test::typeInto(form, 3, "three");
    QTest::keyClick(page.clbox, Qt::Key_F11);  // F11 is the main window's; a click runs the button
    // Boxes 2 and 3 share the marker's text, and box 2, the first that matches, is the one cleared
    // and focused even though box 3 was typed in last.
    QTest::mouseClick(page.clbox, Qt::LeftButton);
    EXPECT_EQ(filterBox(form, 2)->text(), "");
    EXPECT_EQ(filterBox(form, 3)->text(), "three");
    EXPECT_EQ(focusedFilterBox(form), 2);
}

TEST(FilterBoxes, ClearingButtons)
{
    test::TestHome home;
    Form1 form;
    test::openQueryPage(form);
    QueryControls& page = form.queryPage;
    // Account index 2 is the third account.
    choose(page.Combo7, 2);
    for (int k = 1; k <= 10; ++k)
        test::typeInto(form, k, QStringLiteral("t%1").arg(k));

    // Clear Active Box empties and focuses the active box only, keeping its mode.
    QTest::mouseClick(filterBox(form, 7), Qt::LeftButton);
    // Box 7 gets mode index 2, so its tooltip ends in " - Query 3 ".
    choose(page.Combo8, 2);
    const QString marked = marker(form);
    // Focus is moved away so the check below shows the button returning focus to box 7.
    page.Combo7->setFocus();
    QTest::mouseClick(page.clbox, Qt::LeftButton);
    EXPECT_EQ(filterBox(form, 7)->text(), "");
    EXPECT_EQ(filterBox(form, 6)->text(), "t6");
    EXPECT_EQ(focusedFilterBox(form), 7);
    EXPECT_EQ(marker(form), marked);
    EXPECT_TRUE(filterBox(form, 7)->toolTip().endsWith(" - Query 3 "));

    // A marker that names no box any more: Clear Active Box does nothing.
    test::typeInto(form, 7, "back");
    // The marker still holds box 7's old tooltip, which no box carries any more.
    filterBox(form, 7)->setToolTip(" Other - Query 1 ");
    page.Combo7->setFocus();
    QTest::mouseClick(page.clbox, Qt::LeftButton);
    EXPECT_EQ(filterBox(form, 7)->text(), "back");
    // The helper returns 0 here, not a box number: no box got the focus.
    EXPECT_EQ(focusedFilterBox(form), 0);

    // Clear All Boxes empties all ten and moves to se1; modes, count and sort stay.
    choose(page.r1, 1);
    QTest::mouseClick(page.Command7, Qt::LeftButton);
    for (const QLineEdit* box : page.se)
        EXPECT_EQ(box->text(), "");
    EXPECT_EQ(focusedFilterBox(form), 1);
    EXPECT_EQ(marker(form), "[" + filterBox(form, 1)->toolTip() + "]");
    // Box 7 keeps the tooltip set by hand above.
    EXPECT_EQ(filterBox(form, 7)->toolTip(), " Other - Query 1 ");
    EXPECT_EQ(page.r1->text(), "Sort A to Z The Filter");
    EXPECT_EQ(page.r2->tag(), "a1");
}

TEST(MatchModes, AChoiceSetsTheActiveBoxModeAndClearQueriesResetsAll)
{
    test::TestHome home;
    home.writeSettings("[Data2]\nCaption4=Price\n");
    Form1 form;
    test::openQueryPage(form);
    QueryControls& page = form.queryPage;
    choose(page.Combo7, 1);

    const char* const endings[] = {" - Query 1 ", " - Query 2 ", " - Query 3 "};
    // Modes run from 2 down to 0 so each choice changes box 4's ending from the one before.
    for (int mode = 2; mode >= 0; --mode) {
        // Box 4 is made active before each choice; the choice gives it the focus back.
        QTest::mouseClick(filterBox(form, 4), Qt::LeftButton);
        choose(page.Combo8, mode);
        EXPECT_EQ(filterBox(form, 4)->toolTip(), QStringLiteral(" Price") + endings[mode]);
        EXPECT_EQ(focusedFilterBox(form), 4);
        EXPECT_EQ(marker(form), "[" + filterBox(form, 4)->toolTip() + "]");
        EXPECT_EQ(page.Combo8->text(), "Select For Queries !");
    }

    // A marker that matches no box: the choice changes nothing and stays shown.
    choose(page.Combo8, 1);  // box 4 now starts with
    // The marker no longer matches any box's tooltip.
    filterBox(form, 4)->setToolTip(" Elsewhere - Query 2 ");
    // Focus stays on Combo8, so a 0 from the helper shows no box was focused.
    page.Combo8->setFocus();
    choose(page.Combo8, 2);
    EXPECT_EQ(filterBox(form, 4)->toolTip(), " Elsewhere - Query 2 ");
    EXPECT_EQ(page.Combo8->text(), "Query 3  (...Text)");
    EXPECT_EQ(focusedFilterBox(form), 0);

    // Clear Queries: every box back to contains, texts kept, se1 active.
    test::typeInto(form, 7, "kept");
    // A mode for a box, which Clear Queries must undo along with every other box's.
    choose(page.Combo8, 2);
    QTest::mouseClick(page.clquer, Qt::LeftButton);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(filterBox(form, k)->toolTip(),
                  " " + form.account(2).grid->columnCaption(k - 1) + " - Query 1 ");
    EXPECT_EQ(filterBox(form, 7)->text(), "kept");
    EXPECT_EQ(focusedFilterBox(form), 1);
    EXPECT_EQ(marker(form), "[" + filterBox(form, 1)->toolTip() + "]");
}

TEST(FilterSort, TypeAndColumnChoicesSetTheSortField)
{
    test::TestHome home;
    // Caption7 and Caption8 differ only in case; Caption12 lies beyond the ten columns listed.
    home.writeSettings("[Data2]\nCaption7=price\nCaption8=Price\nCaption12=Beyond\n");
    Form1 form;
    test::openQueryPage(form);
    QueryControls& page = form.queryPage;
    choose(page.Combo7, 1);
    QStringList captions;
    // The first ten captions of account 2's grid are what r2 must list.
    for (int column = 0; column < 10; ++column)
        captions << form.account(2).grid->columnCaption(column);

    choose(page.r1, 1);
    EXPECT_EQ(items(page.r2), captions);
    EXPECT_EQ(page.r2->text(), captions[0]);
    EXPECT_EQ(page.r2->tag(), "a1");
    struct Case {
        int item;
        const char* tag;
    };
    // Items 6 and 7 are "price" and "Price"; they give a7 and a8 by position, and item 9 gives
    // a10.
    for (const Case& c : {Case{6, "a7"}, Case{7, "a8"}, Case{9, "a10"}}) {  // case tells price from Price
        choose(page.r2, c.item);
        EXPECT_EQ(page.r2->tag(), c.tag);
    }
    // Switching to r1 item 2 starts r2 again at its first column.
    choose(page.r1, 2);  // the other direction starts at column 1 again
    EXPECT_EQ(page.r2->tag(), "a1");
    choose(page.r1, 0);
    EXPECT_EQ(items(page.r2), QStringList{"No Row Process !"});
    EXPECT_EQ(page.r2->tag(), "");

    // On another page the choices change nothing.
    test::answerQuietly(QStringLiteral("No Records for Sorting Process ! "));  // account 1 is empty
    form.SSTab1->setCurrentIndex(0);
    // Selected while another page is shown, so r2 must stay as it was.
    page.r1->select(1);
    EXPECT_EQ(items(page.r2), QStringList{"No Row Process !"});
    EXPECT_EQ(page.r2->tag(), "");
}

// Every way of choosing a mode ends in the active box with the prompt back in the
// list: a mouse click on the item in the open list, Enter on it, and an arrow key
// on the closed list.
TEST(MatchModes, ThePromptComesBackWhicheverWayTheChoiceCame)
{
    test::TestHome home;
    home.writeSettings("[Data1]\nCaption4=Price\n");
    Form1 form;
    test::openQueryPage(form);
    QueryControls& page = form.queryPage;
    choose(page.Combo7, 0);
    QAbstractItemView* view = page.Combo8->view();
    // Waits, with qWaitFor's default timeout, until the popup list's visibility matches `open`.
    const auto listOpen = [&](bool open) { return QTest::qWaitFor([&] { return view->isVisible() == open; }); };
    const struct {
        const char* way;
        const char* ending;
        std::function<void()> choose;
    } ways[] = {
        {"a click on the item", " - Query 3 ",
         [&] {
             QTest::mouseClick(page.Combo8, Qt::LeftButton);
             ASSERT_TRUE(listOpen(true));
             // The centre of row 2 of the open list, in viewport coordinates.
             const QPoint item = view->visualRect(view->model()->index(2, 0)).center();
             // The pointer is moved onto the row first so the list tracks the hovered row before
             // the click.
             QTest::mouseMove(view->viewport(), item);  // the pointer goes down the list
             QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item);
         }},
        // A desktop that hands the window's activation to the open list: the box
        // gets the focus only when the window is active again.
        {"a click on the item of a list that took the activation", " - Query 1 ",
         [&] {
             QTest::mouseClick(page.Combo8, Qt::LeftButton);
             ASSERT_TRUE(listOpen(true));
             // The window loses activation while the list stays open, as on such a desktop.
             QApplication::setActiveWindow(nullptr);
             const QPoint item = view->visualRect(view->model()->index(0, 0)).center();
             QTest::mouseMove(view->viewport(), item);
             QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item);
             // The click closes the list even with the window inactive.
             ASSERT_TRUE(listOpen(false));
             // Only now may box 4 get the focus, which the loop waits for.
             QApplication::setActiveWindow(&form);
         }},
        {"Enter on the item", " - Query 2 ",
         [&] {
             QTest::mouseClick(page.Combo8, Qt::LeftButton);
             ASSERT_TRUE(listOpen(true));
             // Row 1 is made current and Return picks it, giving " - Query 2 ".
             view->setCurrentIndex(view->model()->index(1, 0));
             QTest::keyClick(view, Qt::Key_Return);
         }},
        {"an arrow key on the closed list", " - Query 3 ",
         [&] {
             QTest::mouseClick(page.Combo8, Qt::LeftButton);
             ASSERT_TRUE(listOpen(true));
             QTest::keyClick(view, Qt::Key_Escape);  // closed again, the list keeps the focus
             ASSERT_TRUE(listOpen(false));
             ASSERT_TRUE(page.Combo8->hasFocus());
             // From item 1, Down moves the closed list to item 2, giving " - Query 3 ".
             page.Combo8->setCurrentIndex(1);
             QTest::keyClick(page.Combo8, Qt::Key_Down);
         }},
    };
    for (const auto& w : ways) {
        // Each way starts with box 4 active, checked before the choice.
        QTest::mouseClick(filterBox(form, 4), Qt::LeftButton);
        ASSERT_EQ(focusedFilterBox(form), 4) << w.way;
        w.choose();
        // Waited for because the focus can come back only later, as after the window is activated
        // again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedFilterBox(form) == 4; })) << w.way;
        EXPECT_EQ(filterBox(form, 4)->toolTip(), QStringLiteral(" Price") + w.ending) << w.way;
        EXPECT_EQ(marker(form), "[" + filterBox(form, 4)->toolTip() + "]") << w.way;
        EXPECT_EQ(page.Combo8->text(), "Select For Queries !") << w.way;
        // Whichever way was used, the list must end closed.
        EXPECT_TRUE(listOpen(false)) << w.way;
    }
}
