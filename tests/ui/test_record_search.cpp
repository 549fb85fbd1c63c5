// "Search Record" of the three accounts: the records found, their order, the
// count, the warnings and where the focus goes, driven through the page's controls.
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/ControlDriver.h"
#include "support/HeldCommit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ldg;

namespace {

const QString kBanner = " Ledgora 2.0 - Powered By Microsoft";

// a1 code, a2 name, a3 a short text; each account's table gets the same rows,
// and one record with the key 0 that no search may find.
void addFixture(const test::TestHome& home, int table)
{
    home.addRecords(table, {{"S1", "écrou M6", "b"},
                            {"S2", "Vida", "É"},
                            {"S3", "ÉCROU M8", "a"},
                            {"S4", "Çivi", "C"},
                            {"S5", "çivi", "d"}});
    home.execute(QStringLiteral("INSERT INTO table%1 (a1, a2, a3, a21) VALUES ('S0', 'écrou', 'a', 0)").arg(table));
}

// Returns the a1 codes in the order the grid shows them; grid column c holds field a(c+1), so
// column 0 is a1.
QStringList shownCodes(const DataGrid& grid)
{
    return test::shownColumn(grid, 0);
}

// The window is shown and made active before any tab is chosen, because the tests check hasFocus,
// which only reports the widget holding the application's focus in the active window. The
// account's main tab is selected, then the search page of its inner strip.
void showSearchPage(Form1& form, Account& account)
{
    form.show();
    QApplication::setActiveWindow(&form);
    form.SSTab1->setCurrentIndex(account.mainTab);
    account.innerStrip->setCurrentIndex(SearchPage);
}

// Account 1 with the fixture, its window shown on its "Search Record" page.
struct AccountOneWindow {
    test::TestHome home;
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;
    Account* account = nullptr;
    // Read right after the page is shown, so refused or failed searches can be compared against it
    // to prove that the start-up statement is still the bound one.
    QString loaded;  // the statement the start-up loaded

    AccountOneWindow()
    {
        // Only table1 gets rows here; the other accounts' tables stay empty.
        addFixture(home, 1);
        form = std::make_unique<Form1>();
        account = &form->account(1);
        showSearchPage(*form, *account);
        loaded = account->source->recordSourceText();
    }
};

// The column chosen in the list, then the text typed into the emptied box.
void enterSearch(Account& account, int column, const QString& text)
{
    // The column is picked first so that typing into the box does not run against a stale column.
    // The column index is a grid column: 1 searches field a2.
    test::pickItem(account.search.column, column);
    test::typeText(account.search.box, text);
}

// The sorting page as the user left it: a sort type shown, a field in the tag.
void setSort(Account& account, int typeIndex, const QString& tag)
{
    // The sort field is read from the tag, not from what the control shows, so an empty tag means
    // "no field" even when a sort type is chosen.
    account.sortType->setCurrentIndex(typeIndex);
    account.sortColumn->setTag(tag);
}

}  // namespace

// Every case runs in the same window, so each click must replace the previous search. The typed
// text never appears in the expected statement. It is bound to the "?" placeholder, so the
// statement depends only on the column and the sort.
TEST(RecordSearch, FindsTheContainingRecordsInTheSortingPagesOrder)
{
    struct Case {
        int column;  // grid column searched
        QString text;
        // A worked case: column 1, type 1 and tag "a3" give "WHERE a21 AND a2 LIKE ? ORDER BY a3
        // ASC". Then "CROU" finds S3 (a3 "a") before S1 (a3 "b").
        int typeIndex;  // sort type list: -1 none, 0 unsorted, 1 A to Z, 2 Z to A
        QString tag;
        QString order;
        QStringList found;
    } cases[] = {
        {1, "écrou", 0, "a3", "a21 ASC", {"S1", "S3"}},
        {1, "CROU", 1, "a3", "a3 ASC", {"S3", "S1"}},
        {1, "ÇIVI", 2, "a1", "a1 DESC", {"S5", "S4"}},
        {1, "çivi", 1, "a1", "a1 ASC", {"S4", "S5"}},
        {2, "é", 0, "", "a21 ASC", {"S2"}},
        {0, "s", 2, "a3", "a3 DESC", {"S2", "S5", "S4", "S1", "S3"}},
        {0, "s", 1, "a3", "a3 ASC", {"S3", "S1", "S4", "S5", "S2"}},
        // Orders the page cannot give fall back to the key order.
        {0, "s", 1, "", "a21 ASC", {"S1", "S2", "S3", "S4", "S5"}},
        {0, "s", -1, "a3", "a21 ASC", {"S1", "S2", "S3", "S4", "S5"}},
    };
    // Each account gets a fresh home with only its own table filled, so a hit can only come from
    // that account's table.
    for (int n = 1; n <= 3; ++n) {
        test::TestHome home;
        addFixture(home, n);
        test::MessageRecorder messages;
        Form1 form;
        Account& account = form.account(n);
        showSearchPage(form, account);
        for (const Case& c : cases) {
            const QString context = QStringLiteral("account %1, column %2, \"%3\", order %4")
                                        .arg(n).arg(c.column).arg(c.text, c.order);
            setSort(account, c.typeIndex, c.tag);
            enterSearch(account, c.column, c.text);
            QTest::mouseClick(account.search.find, Qt::LeftButton);
            // The expected order shows that the ordering ignores case and puts É after the plain
            // letters. For "a3 DESC" the a3 values b, É, a, C, d come back as É, d, C, b, a, which
            // is S2, S5, S4, S1, S3.
            EXPECT_EQ(account.source->recordSourceText(),
                      QStringLiteral("SELECT %1 FROM table%2 WHERE a21 AND a%3 LIKE ? ORDER BY %4")
                          .arg(allFieldsList()).arg(n).arg(c.column + 1).arg(c.order))
                << qPrintable(context);
            // The grid must stay bound to the account's own source object, which takes the new
            // statement, and not to a newly made one.
            EXPECT_EQ(account.grid->dataSource(), account.source) << qPrintable(context);
            EXPECT_EQ(shownCodes(*account.grid), c.found) << qPrintable(context);
            EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel),
                      QStringLiteral(" Records Found !  Total Record = %1").arg(c.found.size()))
                << qPrintable(context);
            // This is the timer that another test stops so that a status message stays. A found
            // message must leave it running.
            EXPECT_TRUE(form.Timer1->isActive()) << qPrintable(context);
            EXPECT_TRUE(account.search.box->hasFocus()) << qPrintable(context);
            EXPECT_EQ(account.search.box->text(), c.text) << qPrintable(context);
        }
        // None of the nine searches may raise a message box.
        EXPECT_TRUE(messages.shown().empty()) << n;
        // Account 1 is left out because it already holds a statement from start-up. Every other
        // account must still have none, so a search never loads another account's records.
        for (Account& other : form.accounts())
            if (other.number != n && other.number != 1) {
                EXPECT_FALSE(other.source->recordSource().has_value()) << n;
            }
    }
}

// Each case gets a fresh window, so its warning, focus and grid state come from that case alone.
// Text is checked before the column: with both missing, the text warning wins. Only a missing
// column sends the focus to the list.
TEST(RecordSearch, RefusalsWarnAndPutTheFocusWhereTheUserMustAct)
{
    struct Case {
        const char* what;
        int column;  // -1: the list left on its prompt
        QString text;
        QString warning;
        bool focusInList;
        bool gridKeepsItsRows;
    } cases[] = {
        {"empty text, no column", -1, "", "You did not Enter a Text to Searching Box ! ", false, true},
        {"empty text", 1, "", "You did not Enter a Text to Searching Box ! ", false, true},
        {"no column", -1, "écrou", "Please Select a Table Name ! ", true, true},
        {"nothing matches", 1, "zzz", "No Record Match This Request ! ", false, false},
        {"the key-0 record is never found", 1, "écrou M", "", false, true},
    };
    for (const Case& c : cases) {
        AccountOneWindow window;
        Form1& form = *window.form;
        Account& account = *window.account;
        const auto& messages = window.messages;
        // A column of -1 leaves the list on its prompt, so only the text is typed.
        if (c.column >= 0)
            enterSearch(account, c.column, c.text);
        else
            test::typeText(account.search.box, c.text);
        // Set just before the click so the test can tell that a refusal leaves the status panel
        // untouched.
        form.ShowStatusMessage(" Earlier message");
        QTest::mouseClick(account.search.find, Qt::LeftButton);

        // An empty warning marks a search that succeeds. "écrou M" finds only S1 "écrou M6" and S3
        // "ÉCROU M8".
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(messages.shown().empty()) << c.what;
            EXPECT_EQ(shownCodes(*account.grid), QStringList({"S1", "S3"})) << c.what;
            continue;
        }
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning) << c.what;
        EXPECT_EQ(messages.shown()[0].title, "Ledgora") << c.what;
        EXPECT_EQ(messages.shown()[0].text, c.warning) << c.what;
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Earlier message") << c.what;
        EXPECT_EQ(account.grid->dataSource(), account.source) << c.what;
        EXPECT_EQ(account.search.column->hasFocus(), c.focusInList) << c.what;
        EXPECT_EQ(account.search.box->hasFocus(), !c.focusInList) << c.what;
        EXPECT_EQ(account.search.box->text(), c.text) << c.what;
        // Refusals keep the start-up rows. A search that matches nothing still binds its empty
        // result, leaving the grid without rows and with no current row (-1).
        if (c.gridKeepsItsRows) {
            EXPECT_EQ(account.source->recordSourceText(), window.loaded) << c.what;
            EXPECT_EQ(shownCodes(*account.grid), QStringList({"S1", "S2", "S3", "S4", "S5"})) << c.what;
        } else {
            EXPECT_TRUE(shownCodes(*account.grid).isEmpty()) << c.what;
            EXPECT_EQ(account.grid->row(), -1) << c.what;
        }
    }
}

// "%" and "_" keep their LIKE wildcard meaning. "%" finds all six rows, "5%0" finds both "50% off"
// and "5 to 0", and "a_b" also finds "axb". Quotes are matched as plain characters, so texts built
// from quotes and SQL words match nothing.
TEST(RecordSearch, PatternCharactersAndQuotesAreSearchedSafely)
{
    struct Case {
        QString text;
        QStringList found;  // a1 codes; empty: nothing matches
    } cases[] = {
        {"O'Brien", {"Q1"}},
        {"'", {"Q1"}},
        {"%", {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}},
        {"5%0", {"Q2", "Q3"}},
        {"a_b", {"Q4", "Q5"}},
        {" ", {"Q1", "Q2", "Q3"}},
        {"x' OR 'a'='a", {}},
        {"'; DELETE FROM table1; --", {}},
    };
    test::TestHome home;
    home.addRecords(1, {{"Q1", "Mr O'Brien"},
                        {"Q2", "50% off"},
                        {"Q3", "5 to 0"},
                        {"Q4", "a_b"},
                        {"Q5", "axb"},
                        {"Q6", "plain"}});
    test::MessageRecorder messages;
    Form1 form;
    Account& account = form.account(1);
    showSearchPage(form, account);
    for (const Case& c : cases) {
        // The recorder is cleared so that each case sees only its own warnings.
        messages.clear();
        enterSearch(account, 1, c.text);
        QTest::mouseClick(account.search.find, Qt::LeftButton);
        EXPECT_EQ(shownCodes(*account.grid), c.found) << qPrintable(c.text);
        EXPECT_EQ(messages.warnings(), c.found.isEmpty() ? QStringList{"No Record Match This Request ! "} : QStringList())
            << qPrintable(c.text);
    }
    // After all the searches the table must still hold all six rows.
    EXPECT_EQ(home.columnValues(1), QStringList({"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}));
}

TEST(RecordSearch, EnterInASearchBoxSearchesOnlyItsOwnAccount)
{
    // Return, keypad Enter and Return held with Shift or Ctrl+Shift must all run the search.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> enterKeys[] = {
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier},
    };
    test::TestHome home;
    for (int n = 1; n <= 3; ++n)
        addFixture(home, n);
    test::MessageRecorder messages;
    Form1 form;
    for (Account& account : form.accounts()) {
        showSearchPage(form, account);
        enterSearch(account, 1, "écrou");
        for (const auto& [key, modifiers] : enterKeys) {
            const QString context = QStringLiteral("account %1, key %2").arg(account.number).arg(key);
            // Snapshot of every account's statement, taken before the key press. It is indexed by
            // number - 1 later, which relies on accounts() listing them in number order.
            const QStringList before = [&] {
                QStringList texts;
                for (Account& other : form.accounts())
                    texts << other.source->recordSourceText();
                return texts;
            }();
            form.ShowStatusMessage(" Earlier message");
            QTest::keyClick(account.search.box, key, modifiers);
            EXPECT_EQ(shownCodes(*account.grid), QStringList({"S1", "S3"})) << qPrintable(context);
            EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Records Found !  Total Record = 2")
                << qPrintable(context);
            EXPECT_TRUE(account.search.box->hasFocus()) << qPrintable(context);
            EXPECT_EQ(account.search.box->text(), "écrou") << qPrintable(context);
            for (Account& other : form.accounts())
                if (other.number != account.number) {
                    EXPECT_EQ(other.source->recordSourceText(), before[other.number - 1]) << qPrintable(context);
                }
        }
        // Other keys run nothing.
        form.ShowStatusMessage(" Earlier message");
        // Tab and Escape are sent to the box itself, so the unchanged status panel shows that
        // neither key started a search.
        QTest::keyClick(account.search.box, Qt::Key_Tab);
        QTest::keyClick(account.search.box, Qt::Key_Escape);
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Earlier message");
    }
    // An empty box warns, with the focus kept in it.
    Account& account = form.account(2);
    showSearchPage(form, account);
    account.search.box->clear();
    account.search.box->setFocus();
    QTest::keyClick(account.search.box, Qt::Key_Return);
    EXPECT_EQ(messages.warnings(), QStringList{"You did not Enter a Text to Searching Box ! "});
    EXPECT_TRUE(account.search.box->hasFocus());
}

TEST(RecordSearch, AFailedStatementWarnsAndKeepsThePreviousResultBound)
{
    AccountOneWindow window;
    Form1& form = *window.form;
    Account& account = *window.account;
    // The table is renamed after start-up has loaded its rows, so only the search statement meets
    // the missing table.
    window.home.execute("ALTER TABLE table1 RENAME TO moved");
    enterSearch(account, 1, "écrou");
    form.ShowStatusMessage(" Earlier message");
    QTest::mouseClick(account.search.find, Qt::LeftButton);

    const QStringList warnings = window.messages.warnings();
    ASSERT_EQ(warnings.size(), 1);
    // The warning has to name both the database file and the table the statement asked for.
    EXPECT_TRUE(warnings[0].contains(window.home.databaseFile())) << qPrintable(warnings[0]);
    EXPECT_TRUE(warnings[0].contains("table1")) << qPrintable(warnings[0]);
    EXPECT_EQ(account.source->recordSourceText(), window.loaded);
    EXPECT_EQ(account.grid->dataSource(), account.source);
    // 5 and not 6, because the start-up result never held the key-0 record.
    EXPECT_EQ(account.source->recordCount(), 5);
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Earlier message");
}

TEST(RecordSearch, AResultWhoseRestCannotBeReadIsAFailedSearch)
{
    test::TestHome home;
    addFixture(home, 1);
    // 5 fixture rows plus 600 named ones give the 605 checked below.
    test::addNamedRecords(home, 1, 600);
    test::MessageRecorder messages;
    Form1 form;
    Account& account = form.account(1);
    showSearchPage(form, account);
    ASSERT_EQ(account.source->recordCount(), 605);  // the start-up result is in
    const QString loaded = account.source->recordSourceText();
    // A current row of 2 is set so the later check can show that a failed search keeps the user's
    // place in the grid.
    account.source->setCurrentRecord(2);
    enterSearch(account, 1, "name");
    form.ShowStatusMessage(" Earlier message");
    form.Timer1->stop();  // the message stays through the wait
    // Another program's write keeps its lock: the records found past the first
    // screen cannot be read, on the loader's connection nor on the program's.
    test::HeldCommit other(form.database(), "UPDATE table1 SET a9 = 'x'");
    ASSERT_TRUE(other.waiting());
    other.releaseReadOnWait(*account.source);

    QTest::mouseClick(account.search.find, Qt::LeftButton);
    EXPECT_TRUE(account.search.box->hasFocus());
    // Lets any queued events run, so a second warning raised after the click would be recorded and
    // fail the single-warning check.
    QCoreApplication::processEvents();  // no second warning comes

    const QStringList warnings = messages.warnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("The Database Could Not Be Read ! ")) << qPrintable(warnings[0]);
    EXPECT_EQ(account.source->recordSourceText(), loaded);
    // The loader must have stopped, and the old 605-row result must stay bound at row 2.
    EXPECT_FALSE(account.source->loading());
    EXPECT_EQ(account.source->recordCount(), 605);
    EXPECT_EQ(account.grid->dataSource(), account.source);
    EXPECT_EQ(account.grid->row(), 2);
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Earlier message");
}
