// The currency slots: the column choice rule, the edit marker, the key filter,
// the save and the revert of unsaved edits.
#include "settings_kit.h"

#include "account_settings/SettingsPages.h"

#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFocusEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

namespace {

// Only title, rate and operation count; the table box is left out, as the column rule keeps it
// enabled even when it turns the slot off.
bool boxesEnabled(const CurrencySlotBoxes& slot)
{
    return slot.title->isEnabled() && slot.rate->isEnabled() && slot.operation->isEnabled();
}

bool boxesDisabled(const CurrencySlotBoxes& slot)
{
    return !slot.title->isEnabled() && !slot.rate->isEnabled() && !slot.operation->isEnabled();
}

// Returns the table index, title, rate, operation index and on, off or mixed for the three
// editable boxes; an off slot reads 0, empty, empty, -1, off.
QStringList slotState(const CurrencySlotBoxes& slot)
{
    return {QString::number(slot.table->currentIndex()), slot.title->text(), slot.rate->text(),
            QString::number(slot.operation->currentIndex()), boxesEnabled(slot) ? "on" : boxesDisabled(slot) ? "off" : "mixed"};
}

// Reads Value1 to Value8 of the account's Currency section: slot 1's column, title, rate and
// operation, then slot 2's; the expectations write an absent key as <missing>.
QStringList storedSlots(int account)
{
    QStringList values;
    for (int k = 1; k <= 8; ++k)
        values << ini(QStringLiteral("Currency%1").arg(account), QStringLiteral("Value%1").arg(k));
    return values;
}

// Slot 1 converts column 3, titled Euro, at 1,5 with operation 0; slot 2 sits at column 0 with
// operation -1, the off state.
const QString kAccount1Slots = "[Currency1]\nValue1=3\nValue2=Euro\nValue3=1,5\nValue4=0\n"
                               "Value5=0\nValue6=\nValue7=\nValue8=-1\n";

}  // namespace

// On the currency page, choosing column 0 empties and disables title, rate and operation, any
// other column enables them, and a move between columns keeps typed text; the file is not written.
TEST(CurrencyPage, ColumnChoiceEmptiesOrEnablesTheSlotOnlyOnItsPage)
{
    test::TestHome home;
    home.writeSettings(kAccount1Slots);
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    Account& account = form.account(1);
    const CurrencySlotBoxes& slot = account.currency.slot[0];

    // Off its page the rule does nothing, as during the load.
    slot.table->select(0);
    EXPECT_EQ(slotState(slot), QStringList({"0", "Euro", "1,5", "0", "on"}));
    // The table is put back on the stored column 3 before the page opens.
    slot.table->select(3);

    openPage(form, account, CurrencyPage);
    // choose picks the column through the control on the shown page, so the rule runs: all three
    // boxes are emptied and turned off, with the operation at -1.
    choose(slot.table, 0);
    EXPECT_EQ(slotState(slot), QStringList({"0", "", "", "-1", "off"}));
    EXPECT_TRUE(slot.table->isEnabled());
    // The marker set by the focus stays: the rule writes no panel.
    EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "Waiting New Settings ...");
    EXPECT_EQ(panel(form, StatusBar::SecondCurrencyPanel), "Stock Account");
    // Column 5 turns the boxes back on but restores none of the emptied values.
    choose(slot.table, 5);
    EXPECT_EQ(slotState(slot), QStringList({"5", "", "", "-1", "on"}));
    typeInto(slot.title, "Dollar");
    choose(slot.table, 7);  // another column keeps title, rate and operation
    EXPECT_EQ(slotState(slot), QStringList({"7", "Dollar", "", "-1", "on"}));
    // Slot 2 is not touched, nor the file.
    EXPECT_EQ(slotState(account.currency.slot[1]), QStringList({"0", "", "", "-1", "off"}));
    EXPECT_EQ(storedSlots(1), QStringList({"3", "Euro", "1,5", "0", "0", "", "", "-1"}));
    EXPECT_TRUE(messages.shown().empty());
}

// For every account, slot and box, gaining the focus stops Timer2, writes the marker into panel 2
// and writes the account's name into panel 3.
TEST(CurrencyPage, AnyBoxGettingTheFocusPausesTheDisplayAndNamesItsAccount)
{
    test::TestHome home;
    // Column 1 in both slots of each account keeps every box enabled, so each box can take the
    // focus; account 2 gets its own caption.
    home.writeSettings("[Account2]\nCaption=Sellers & Co\n[Currency1]\nValue1=1\nValue5=2\n"
                       "[Currency2]\nValue1=1\nValue5=2\n[Currency3]\nValue1=1\nValue5=2\n");
    Form1 form;
    showActive(form);
    for (Account& account : form.accounts()) {
        for (const CurrencySlotBoxes& slot : account.currency.slot) {
            QWidget* boxes[] = {slot.table, slot.title, slot.rate, slot.operation};
            for (QWidget* box : boxes) {
                // Each round restarts the timer and resets both panels, so every box must stop the
                // timer and rewrite the panels itself.
                form.Timer2->start();
                form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, "x");
                form.sb1->setPanelText(StatusBar::SecondCurrencyPanel, "y");
                // Moving the focus away first gives the box a fresh FocusIn even if it held the
                // focus already.
                form.SSTab1->setFocus();
                box->setFocus(Qt::MouseFocusReason);
                const QString context = box->objectName();
                EXPECT_FALSE(form.Timer2->isActive()) << qPrintable(context);
                EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "Waiting New Settings ...") << qPrintable(context);
                EXPECT_EQ(panel(form, StatusBar::SecondCurrencyPanel), form.accountName(account)) << qPrintable(context);
            }
        }
    }
    // accountName follows the stored caption, so account 2's panel reads Sellers & Co.
    EXPECT_EQ(form.accountName(form.account(2)), "Sellers & Co");

    // Coming back to the window with the focus still in a box is no new edit.
    form.Timer2->start();
    form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, "shown");
    // A FocusIn caused by window activation or by a closing popup is sent straight to a box;
    // neither stops the timer nor changes the panel.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent back(QEvent::FocusIn, reason);
        QApplication::sendEvent(form.account(3).currency.slot[1].operation, &back);
    }
    EXPECT_TRUE(form.Timer2->isActive());
    EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "shown");
}

// The rate box keeps only digits and commas, up to ten characters, and the title box keeps fifteen
// characters.
TEST(CurrencyPage, RateBoxTakesDigitsAndCommasOnlyAndTheTitleFifteenCharacters)
{
    test::TestHome home;
    home.writeSettings("[Currency3]\nValue1=2\n");
    Form1 form;
    showActive(form);
    Account& account = form.account(3);
    openPage(form, account, CurrencyPage);
    QLineEdit* rate = account.currency.slot[0].rate;
    // Dots, minus signs, spaces, letters and tabs are dropped, commas stay even when repeated, and
    // the eleventh digit of 12345678901 is cut off.
    const struct {
        QString typed, kept;
    } cases[] = {
        {"12,50", "12,50"}, {"12.50", "1250"}, {"-1 a\t", "1"}, {",,,", ",,,"}, {"12345678901", "1234567890"},
    };
    for (const auto& c : cases) {
        typeInto(rate, c.typed);
        EXPECT_EQ(rate->text(), c.kept) << qPrintable(c.typed);
    }
    typeInto(rate, "123");
    // Return changes nothing and Backspace still edits, so 123 becomes 12.
    QTest::keyClick(rate, Qt::Key_Return);
    QTest::keyClick(rate, Qt::Key_Backspace);
    EXPECT_EQ(rate->text(), "12");
    typeInto(account.currency.slot[0].title, "A title that is too long");
    // The first fifteen characters, "A title that is", are kept.
    EXPECT_EQ(account.currency.slot[0].title->text(), "A title that is");
}

// One save case: the section stored before, the values put into both slots, and the expected
// warning, focused box and file keys.
struct SaveCase {
    const char* what;
    QString stored;        // the account's Currency2 section before
    QStringList slot1;     // table index, title, rate, operation index as the boxes hold them
    QStringList slot2;
    QString warning;       // "" when saved
    const char* focus;     // box that gets the focus after the warning
    QStringList written;   // Value1..Value8 after
};

// The three boxes are enabled before they are filled, so the values land even in boxes an earlier
// column choice left disabled.
void setSlot(const CurrencySlotBoxes& slot, const QStringList& values)
{
    slot.table->select(values[0].toInt());
    slot.title->setEnabled(true);
    slot.rate->setEnabled(true);
    slot.operation->setEnabled(true);
    slot.title->setText(values[1]);
    slot.rate->setText(values[2]);
    slot.operation->setCurrentIndex(values[3].toInt());
}

// The save checks slot 1's title, rate and operation, then slot 2's, and stops at the first gap
// with a warning and the focus on that box; it writes all eight keys only when both slots pass.
TEST(CurrencyPage, SaveChecksEachSlotInOrderThenWritesAllEightKeys)
{
    // All eight keys absent: a refused save into an empty file writes nothing.
    const QStringList none = {"<missing>", "<missing>", "<missing>", "<missing>", "<missing>", "<missing>",
                              "<missing>", "<missing>"};
    // A column of -1 counts as on and needs all three values; a rate of 0 or a lone comma passes
    // the check; refusing slot 2 leaves the old section as it was, although slot 1 passed.
    const SaveCase cases[] = {
        {"both off", "", {"0", "", "", "-1"}, {"0", "", "", "-1"}, "", nullptr, {"0", "", "", "-1", "0", "", "", "-1"}},
        {"both complete", "", {"3", "Euro", "1,5", "0"}, {"20", " ", ",", "1"}, "", nullptr,
         {"3", "Euro", "1,5", "0", "20", "", ",", "1"}},  // the file gives a lone blank back as ""
        {"no choice counts as on", "", {"-1", "T", "0", "1"}, {"0", "", "", "-1"}, "", nullptr,
         {"-1", "T", "0", "1", "0", "", "", "-1"}},
        {"slot 1 title first", "", {"2", "", "", "-1"}, {"2", "", "", "-1"}, "You did not Enter a Text to Title Box ! ",
         "c22", none},
        {"slot 1 rate", "", {"2", "T", "", "-1"}, {"0", "", "", "-1"}, "You did not Enter a Value to Currency Box ! ",
         "c33", none},
        {"slot 1 operation", "", {"2", "T", "1", "-1"}, {"0", "", "", "-1"}, "No Selected any Mathematical Process ! ",
         "c44", none},
        {"slot 2 refused keeps slot 1 unwritten", "[Currency2]\nValue1=0\nValue2=old\n", {"2", "T", "1", "0"},
         {"4", "", "1", "0"}, "You did not Enter a Text to Title Box ! ", "u22",
         {"0", "old", "<missing>", "<missing>", "<missing>", "<missing>", "<missing>", "<missing>"}},
        {"no choice with an empty title", "", {"-1", "", "1", "0"}, {"0", "", "", "-1"},
         "You did not Enter a Text to Title Box ! ", "c22", none},
    };
    for (const SaveCase& c : cases) {
        test::TestHome home;
        if (!c.stored.isEmpty())
            home.writeSettings(c.stored);
        test::MessageRecorder messages;
        Form1 form;
        showActive(form);
        Account& account = form.account(2);
        openPage(form, account, CurrencyPage);
        setSlot(account.currency.slot[0], c.slot1);
        setSlot(account.currency.slot[1], c.slot2);
        account.currency.slot[0].title->setFocus(Qt::MouseFocusReason);  // sets the marker, stops the display
        // A known message text shows whether the save wrote its own message.
        form.sb1->setPanelText(StatusBar::MessagePanel, " before");
        QTest::mouseClick(account.currency.save, Qt::LeftButton);

        EXPECT_EQ(storedSlots(2), c.written) << c.what;
        // Saving account 2 never writes account 1's section.
        EXPECT_EQ(ini("Currency1", "Value1"), "<missing>") << c.what;
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(messages.shown().empty()) << c.what;
            // A successful save restarts the display; a refused one leaves it stopped.
            EXPECT_TRUE(form.Timer2->isActive()) << c.what;
            EXPECT_EQ(panel(form, StatusBar::MessagePanel), " Currency Settings Saved !") << c.what;
        } else {
            EXPECT_EQ(messages.warnings(), QStringList(c.warning)) << c.what;
            EXPECT_FALSE(form.Timer2->isActive()) << c.what;
            EXPECT_EQ(panel(form, StatusBar::MessagePanel), " before") << c.what;
            ASSERT_NE(QApplication::focusWidget(), nullptr) << c.what;
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus) << c.what;
        }
        // The marker stays until the display's next tick.
        EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "Waiting New Settings ...") << c.what;
    }
}

// A folder at the settings path makes the write fail: the warning names the path, no saved message
// appears and the display stays stopped.
TEST(CurrencyPage, ASaveThatCannotBeWrittenWarnsNamingTheFile)
{
    test::TestHome home;
    QDir().mkpath(home.settingsFile());  // a folder where the file should be
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    Account& account = form.account(1);
    openPage(form, account, CurrencyPage);
    account.currency.slot[0].title->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(account.currency.save, Qt::LeftButton);
    ASSERT_EQ(messages.warnings().size(), 1);
    EXPECT_TRUE(messages.warnings()[0].contains(home.settingsFile()));
    EXPECT_NE(panel(form, StatusBar::MessagePanel), " Currency Settings Saved !");
    EXPECT_FALSE(form.Timer2->isActive());
}

// For each other inner page, leaving the currency page while the marker names this account reloads
// both slots from the file and restarts the display, which then shows slot 2 as Currency Disabled.
TEST(CurrencyRevert, LeavingThePageThrowsAwayUnsavedEditsOfTheMarkedAccount)
{
    const int otherPages[] = {SearchPage, AccountSettingsPage, InputOutputPage, SortingPage};
    for (int page : otherPages) {
        test::TestHome home;
        // Slot 2's stored column 0, with no title, rate or operation, loads as the off slot.
        home.writeSettings("[Currency2]\nValue1=3\nValue2=Euro\nValue3=1,5\nValue4=0\nValue5=0\n");
        test::MessageRecorder messages;
        Form1 form;
        showActive(form);
        Account& account = form.account(2);
        const CurrencySlotBoxes& slot1 = account.currency.slot[0];
        const CurrencySlotBoxes& slot2 = account.currency.slot[1];
        openPage(form, account, CurrencyPage);
        typeInto(slot1.title, "Changed");
        choose(slot1.table, 0);   // stored on a column
        choose(slot2.table, 4);   // stored at "No Currency"
        typeInto(slot2.title, "New");
        EXPECT_FALSE(form.Timer2->isActive());

        clickTab(account.innerStrip, page);
        EXPECT_EQ(slotState(slot1), QStringList({"3", "Euro", "1,5", "0", "on"})) << page;
        EXPECT_EQ(slotState(slot2), QStringList({"0", "", "", "-1", "off"})) << page;
        EXPECT_EQ(panel(form, StatusBar::SecondCurrencyPanel), "Currency Disabled") << page;
        EXPECT_TRUE(form.Timer2->isActive()) << page;
        // Either no file exists or it lacks the unsaved title New, so the revert writes nothing
        // back.
        EXPECT_FALSE(home.settingsFileExists() && ini("Currency2", "Value6") == "New") << page;
        EXPECT_TRUE(messages.shown().empty());
    }
}

// A revert needs the marker in panel 2 and this account's name in panel 3; if either is missing,
// or the switch goes to the currency page itself, the typed title stays.
TEST(CurrencyRevert, WithoutTheMarkerNothingIsReverted)
{
    test::TestHome home;
    home.writeSettings("[Currency1]\nValue1=3\nValue2=Euro\nValue3=1\nValue4=0\n");
    Form1 form;
    showActive(form);
    Account& account = form.account(1);
    openPage(form, account, CurrencyPage);
    typeInto(account.currency.slot[0].title, "Kept");
    // Something else rewrote the panels (the display's tick): the edits stand.
    form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, "Kept = 1,00");
    // The timer is stopped here and stays stopped, since no revert runs to restart it.
    form.Timer2->stop();
    clickTab(account.innerStrip, SearchPage);
    EXPECT_EQ(account.currency.slot[0].title->text(), "Kept");
    EXPECT_FALSE(form.Timer2->isActive());
    // A marker naming another account reverts nothing here either.
    clickTab(account.innerStrip, CurrencyPage);
    account.currency.slot[0].title->setFocus(Qt::MouseFocusReason);
    // The marker is still in panel 2, but panel 3 now names a different account.
    form.sb1->setPanelText(StatusBar::SecondCurrencyPanel, "Seller Account");
    clickTab(account.innerStrip, SortingPage);
    EXPECT_EQ(account.currency.slot[0].title->text(), "Kept");
    // Switching to the currency page itself reverts nothing.
    form.sb1->setPanelText(StatusBar::SecondCurrencyPanel, "Stock Account");
    clickTab(account.innerStrip, CurrencyPage);
    EXPECT_EQ(account.currency.slot[0].title->text(), "Kept");
}

// With edits in all three accounts and the marker naming account 2, only account 2 goes back to
// its stored B, 1 and divide, its currency page stays open, and the display restarts.
TEST(CurrencyRevert, TheMainTabSwitchRevertsOnlyTheMarkedAccount)
{
    test::TestHome home;
    home.writeSettings("[Currency1]\nValue1=2\nValue2=A\nValue3=1\nValue4=0\n"
                       "[Currency2]\nValue1=2\nValue2=B\nValue3=1\nValue4=1\n"
                       "[Currency3]\nValue1=2\nValue2=C\nValue3=1\nValue4=0\n");
    Form1 form;
    showActive(form);
    // Each account's page visited first: a main tab switch itself reverts marked edits.
    for (Account& account : form.accounts())
        openPage(form, account, CurrencyPage);
    for (Account& account : form.accounts())
        account.currency.slot[0].title->setText("edit");
    // Mark account 2 as the one being edited.
    form.account(2).currency.slot[0].title->setFocus(Qt::MouseFocusReason);
    form.Timer2->stop();
    clickTab(form.SSTab1, Form1::AdvancedSearchingPage);
    // RevertCurrencySettings is also called directly, after the switch to the query page.
    RevertCurrencySettings(form);
    EXPECT_EQ(form.account(1).currency.slot[0].title->text(), "edit");
    EXPECT_EQ(slotState(form.account(2).currency.slot[0]), QStringList({"2", "B", "1", "1", "on"}));
    EXPECT_EQ(form.account(3).currency.slot[0].title->text(), "edit");
    EXPECT_EQ(form.account(2).innerStrip->currentIndex(), CurrencyPage);
    EXPECT_TRUE(form.Timer2->isActive());
}

// With no settings file the revert reads every key as absent, which turns both slots off and
// writes Currency Disabled into both panels, and still no file is created.
TEST(CurrencyRevert, WithNoSettingsFileBothSlotsComeBackOff)
{
    test::TestHome home;
    Form1 form;
    showActive(form);
    Account& account = form.account(3);
    openPage(form, account, CurrencyPage);
    choose(account.currency.slot[0].table, 2);
    choose(account.currency.slot[1].table, 5);
    typeInto(account.currency.slot[1].rate, "3");
    clickTab(account.innerStrip, SearchPage);
    for (const CurrencySlotBoxes& slot : account.currency.slot)
        EXPECT_EQ(slotState(slot), QStringList({"0", "", "", "-1", "off"}));
    EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "Currency Disabled");
    EXPECT_EQ(panel(form, StatusBar::SecondCurrencyPanel), "Currency Disabled");
    EXPECT_TRUE(form.Timer2->isActive());
    EXPECT_FALSE(home.settingsFileExists());
}
