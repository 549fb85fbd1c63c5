// Each account's "Search Record" page: its controls, the column list filled at
// start-up, a choice in it, and its guard against typing.
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/Twips.h"
#include "search/SearchPage.h"
#include "widgets/TypingLimit.h"
#include "support/ControlDriver.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

const QString kPrompt = "Please Select a Table Name !";

// Lists every item's text, from 0 to count() - 1, so a whole list can be compared in one check.
QStringList items(const ComboList& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// Reads the first kUserFieldCount grid column captions, which the column list is compared against.
QStringList captions(const DataGrid& grid)
{
    QStringList texts;
    for (int c = 0; c < kUserFieldCount; ++c)
        texts << grid.columnCaption(c);
    return texts;
}

// The window shown and active on the account's "Search Record" page, so that
// focus moves as they do for the user.
// The accounts are empty: the warning of switching to one is not looked at here.
void showSearchPage(Form1& form, Account& account)
{
    // Any warning with this text is answered without being recorded. This is set before the tab
    // switch that can raise it on an empty account.
    test::answerQuietly(QStringLiteral("No Records for Sorting Process ! "));
    form.show();
    // The window is made active so that setFocus and hasFocus act as they do for a real user.
    QApplication::setActiveWindow(&form);
    form.SSTab1->setCurrentIndex(account.mainTab);
    account.innerStrip->setCurrentIndex(SearchPage);
}

}  // namespace

TEST(SearchPage, EachAccountHasItsControlsAtTheirDesignPlaces)
{
    test::TestHome home;
    Form1 form;
    // Design names for the column list, the search box and the find button, one row per account in
    // account order.
    const char* const names[3][3] = {
        {"Combo1", "Search1", "Command15"}, {"Combo3", "Search2", "Command16"}, {"Combo4", "Search3", "Command17"}};
    for (Account& account : form.accounts()) {
        const SearchControls& c = account.search;
        // account.number is 1-based, hence the -1 when indexing the rows of names.
        const auto* const expected = names[account.number - 1];
        EXPECT_EQ(c.column->objectName(), expected[0]);
        EXPECT_EQ(c.box->objectName(), expected[1]);
        EXPECT_EQ(c.find->objectName(), expected[2]);
        QWidget* page = account.innerStrip->widget(SearchPage);
        // All three controls sit on the search page, are skipped by Tab, and share one top (120
        // twips) and one height (315 twips).
        for (QWidget* control : std::initializer_list<QWidget*>{c.column, c.box, c.find}) {
            EXPECT_EQ(control->parentWidget(), page) << qPrintable(control->objectName());
            EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus) << qPrintable(control->objectName());
            EXPECT_EQ(control->y(), twipsToPixelsY(480 - 360)) << qPrintable(control->objectName());
            EXPECT_EQ(control->height(), twipsToPixelsY(315)) << qPrintable(control->objectName());
        }
        EXPECT_EQ(c.column->geometry().left(), twipsToPixelsX(120));
        EXPECT_EQ(c.column->width(), twipsToPixelsX(3375));
        EXPECT_EQ(c.box->geometry().left(), twipsToPixelsX(3720));
        EXPECT_EQ(c.box->width(), twipsToPixelsX(3375));
        EXPECT_EQ(c.find->geometry().left(), twipsToPixelsX(7320));
        EXPECT_EQ(c.find->width(), twipsToPixelsX(1575));
        EXPECT_EQ(c.find->text(), "Search Record");
        EXPECT_EQ(c.find->toolTip(), " Enter ");
        // The search box accepts at most 120 typed characters.
        EXPECT_EQ(typingLimit(c.box), 120);
        EXPECT_EQ(c.box->text(), "");
    }
}

TEST(SearchPage, TheColumnListOffersTheGridCaptionsBehindItsPrompt)
{
    struct Case {
        const char* what;
        QString settings;
        int account;
        // Only a prefix of the list is checked here. The size check below covers the full
        // kUserFieldCount.
        QStringList firstItems;  // items 0.. of that account's list
    } cases[] = {
        {"no settings file", "", 1, {"Stock Code", "Stock Name", "Stock Piece", "Stock Entry Date"}},
        {"no settings file", "", 2, {"Seller Code", "Seller's Name", "Seller's Surname"}},
        {"no settings file", "", 3, {"Customer Code", "Customer's Name", "Customer's Surname"}},
        {"saved captions, an empty one and a repeated one",
         "[Data2]\nCaption1=Code\nCaption2=\nCaption3=Code\nCaption4=code\n", 2, {"Code", "", "Code", "code"}},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        if (!c.settings.isEmpty())
            home.writeSettings(c.settings);
        Form1 form;
        // Every account's list must equal its own grid's captions, start with no selection, show
        // the prompt text and have an empty tag.
        for (Account& account : form.accounts()) {
            const ComboList& list = *account.search.column;
            EXPECT_EQ(items(list), captions(*account.grid)) << c.what;
            EXPECT_EQ(list.currentIndex(), -1) << c.what;
            EXPECT_EQ(list.text(), kPrompt) << c.what;
            EXPECT_EQ(list.tag(), "") << c.what;
        }
        const QStringList shown = items(*form.account(c.account).search.column);
        EXPECT_EQ(shown.mid(0, c.firstItems.size()), c.firstItems) << c.what;
        EXPECT_EQ(shown.size(), kUserFieldCount) << c.what;
        // With no settings file, the default captions end in "No Title13", and loading them must
        // not create the file.
        if (c.settings.isEmpty()) {
            EXPECT_EQ(shown.last(), "No Title13") << c.what;
            EXPECT_FALSE(home.settingsFileExists()) << c.what;
        }
    }
}

TEST(SearchPage, ChoosingAColumnEmptiesAndFocusesOnlyItsAccountsBox)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    for (Account& chosen : form.accounts()) {
        showSearchPage(form, chosen);
        // Every account's box gets distinct text, so the check below can tell whether the choice
        // cleared only the chosen account's box.
        for (Account& account : form.accounts())
            account.search.box->setText(QStringLiteral("kept %1").arg(account.number));
        test::pickItem(chosen.search.column, 4);
        EXPECT_EQ(chosen.search.column->text(), chosen.grid->columnCaption(4));
        EXPECT_EQ(chosen.search.box->text(), "");
        EXPECT_TRUE(chosen.search.box->hasFocus()) << chosen.number;
        for (Account& other : form.accounts())
            if (other.number != chosen.number) {
                EXPECT_EQ(other.search.box->text(), QStringLiteral("kept %1").arg(other.number));
            }
    }
    // Arrow keys choose too: the next caption, the box emptied again.
    Account& account = form.account(2);
    showSearchPage(form, account);
    account.search.column->setFocus();
    account.search.box->setText("typed");
    // Account 2's list still holds item 4 from the loop above, so one Down arrow moves it to
    // caption 5.
    QTest::keyClick(account.search.column, Qt::Key_Down);
    EXPECT_EQ(account.search.column->text(), account.grid->columnCaption(5));
    EXPECT_EQ(account.search.box->text(), "");
    EXPECT_TRUE(messages.shown().empty());
}

TEST(SearchPage, TypingIntoTheColumnListChangesNothing)
{
    test::TestHome home;
    Form1 form;
    Account& account = form.account(1);
    showSearchPage(form, account);
    ComboList* list = account.search.column;

    struct Case {
        const char* what;
        int chosen;  // -1: the prompt
    } cases[] = {{"on the prompt", -1}, {"on a chosen caption", 2}};
    for (const Case& c : cases) {
        if (c.chosen >= 0)
            test::pickItem(list, c.chosen);
        account.search.box->setFocus();
        account.search.box->setText("kept");
        const QString shown = list->text();
        // The popup opened by the click is closed again, so the keys below go to the list itself.
        QTest::mouseClick(list, Qt::LeftButton);  // gets the focus: its text is kept
        list->hidePopup();
        // Gaining focus stores the shown text in the tag. That tag is what the key handling holds
        // the text to.
        EXPECT_EQ(list->tag(), shown) << c.what;
        // Letters that begin other captions ("Stock ...", "No Title..."), a blank,
        // Backspace and Delete.
        QTest::keyClicks(list, "SnN x");
        QTest::keyClick(list, Qt::Key_Backspace);
        QTest::keyClick(list, Qt::Key_Delete);
        // After the keys, the text, the index and the other box's text are all as they were
        // before.
        EXPECT_EQ(list->text(), shown) << c.what;
        EXPECT_EQ(list->currentIndex(), c.chosen) << c.what;
        EXPECT_EQ(account.search.box->text(), "kept") << c.what;
    }
}

TEST(SearchPage, ARefillAfterACaptionChangeShowsTheNewCaptionsAndThePrompt)
{
    test::TestHome home;
    Form1 form;
    Account& account = form.account(3);
    showSearchPage(form, account);
    test::pickItem(account.search.column, 1);
    ASSERT_EQ(account.search.column->currentIndex(), 1);
    // Only the grid caption changes. The list picks up the new caption only through the explicit
    // refill that follows.
    account.grid->setColumnCaption(1, "Renamed");
    RefillSearchColumnList(account);
    EXPECT_EQ(items(*account.search.column), captions(*account.grid));
    EXPECT_EQ(account.search.column->itemText(1), "Renamed");
    // A refill drops the earlier choice (index 1) and goes back to the prompt with index -1.
    EXPECT_EQ(account.search.column->text(), kPrompt);
    EXPECT_EQ(account.search.column->currentIndex(), -1);
    // The other accounts' lists keep their items.
    EXPECT_EQ(items(*form.account(1).search.column), captions(*form.DataGrid1));
}
