// Stock posting: the single-step commands and the amount dialogs change the stock
// column of the active account's current record, driven through the real controls.
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "posting/AmountDialog.h"
#include "posting/StockPosting.h"
#include "widgets/TypingLimit.h"
#include "support/HeldCommit.h"
#include "support/MessageRecorder.h"
#include "support/QueryPageDriver.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>

using namespace ldg;

namespace {

// The three warnings are compared verbatim, so their trailing spaces and the carriage return must
// stay exactly as written here.
const QString kNoRecord = "No Selected a Record in This Account ! \rPlease Select a Record ! ";
const QString kNoInput = "No Set a Table for Input Process ! ";
const QString kNoOutput = "No Set a Table for Output Process ! ";
constexpr int kStock = 3;  // the stock column of most cases: field a3

// A choice in the account's Input - Output list, shown and not saved.
void chooseStockColumn(Account& account, int k)
{
    // The list index is used as given: the warning cases pass 0 to get the "No Set a Table"
    // warnings, and -1 to leave nothing chosen, which posts and warns nothing.
    account.inputOutput.list->select(k);
}

// Records one line each, their fields joined by "|", for readable failures.
std::string joined(const std::vector<QStringList>& records)
{
    // Each record becomes one line, so a failing EXPECT_EQ shows whole tables side by side instead
    // of a vector of lists.
    QStringList lines;
    for (const QStringList& fields : records)
        lines << fields.join(QLatin1Char('|'));
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Three records whose a3 is `stock` in the second (NULL for nullopt); a5 is NULL in all.
void addStockRecords(const test::TestHome& home, int table, const std::optional<QString>& stock)
{
    // The records have four fields, so the second record's third value is its a3; nullopt first
    // stores the text "<null>", which the UPDATE below turns into a real NULL.
    home.addRecords(table, {{"first", "x", "5", "y"}, {"second", "x", stock.value_or("<null>"), "y"},
                            {"third", "x", "9", "y"}});
    // home.records() shows a NULL field as "<null>", so the NULL case still compares equal to the
    // table this builds.
    if (!stock)
        home.execute(QStringLiteral("UPDATE table%1 SET a3 = NULL WHERE a1 = 'second'").arg(table));
}

// The account's page shown with its records loaded and the second one current.
void showSecondRecord(Form1& form, Account& account)
{
    // Account 1's records are already in from start-up, as the 600-record test asserts; for the
    // other accounts this helper loads them by clicking sortAll.
    form.SSTab1->setCurrentIndex(account.mainTab);
    if (account.number != 1)
        QTest::mouseClick(account.sortAll, Qt::LeftButton);
    // Record indexes start at 0, so 1 makes the second record, the one holding the case's stock
    // value, current.
    account.source->setCurrentRecord(1);
}

// The dialog as ShowAmountDialog shows it, shown and active so that keys and
// focus behave as under the modal loop.
std::unique_ptr<AmountDialog> openDialog(Form1& form, PostingDirection direction)
{
    // The dialog is built and shown directly rather than run with exec(), so the test can drive it
    // without blocking; ShowAmountDialog's modal path has its own test.
    auto dialog = std::make_unique<AmountDialog>(form, direction);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    return dialog;
}

// How the amount reaches the box: typed key by key, or pasted whole.
enum class Entry { Typed, Pasted };

// Typed input passes through the box's key filter, which keeps only digits and commas; insert()
// skips that filter, so a sign, a dot or letters reach the amount parser.
void enterAmount(AmountDialog& dialog, const QString& amount, Entry entry)
{
    if (entry == Entry::Typed)
        QTest::keyClicks(dialog.Text1, amount);
    else
        dialog.Text1->insert(amount);  // what the box's context menu does
}

}  // namespace

TEST(StockPosting, OldValueAndAmountGiveTheStoredValue)
{
    // The cases are checked one by one: before is the stored a3 of the second record, amount picks
    // the dialog over the single-step command, and after is the expected stored text.
    struct Case {
        std::optional<QString> before;  // nullopt: NULL
        PostingDirection direction;
        std::optional<QString> amount;  // nullopt: the single-step command
        Entry entry;
        QString after;
    };
    using enum PostingDirection;
    // Worked cases: stored "12 pcs" plus one unit gives 13 because its leading number is read, and
    // "abc" reads as 0. A stored "2,5" reads as 2, while a typed "12,5" is 12.5. Typed "-3.5x"
    // leaves only "35" in the box, so 10 + 35 = 45. An amount with no digit leaves even a NULL
    // field untouched.
    const Case cases[] = {
        // One unit.
        {"", Insert, {}, Entry::Typed, "1"},
        {"", Remove, {}, Entry::Typed, "-1"},
        {std::nullopt, Insert, {}, Entry::Typed, "1"},
        {"0", Remove, {}, Entry::Typed, "-1"},
        {"-1", Insert, {}, Entry::Typed, "0"},
        {"12 pcs", Insert, {}, Entry::Typed, "13"},
        {"abc", Insert, {}, Entry::Typed, "1"},
        {"2.5", Insert, {}, Entry::Typed, "3.5"},
        {"2.5", Remove, {}, Entry::Typed, "1.5"},
        {"2,5", Insert, {}, Entry::Typed, "3"},
        {"1 000", Insert, {}, Entry::Typed, "1001"},
        {"&HFF", Insert, {}, Entry::Typed, "256"},
        {"1E3", Remove, {}, Entry::Typed, "999"},
        {"999999999999999", Insert, {}, Entry::Typed, "1000000000000000"},
        {"1000000000000000", Insert, {}, Entry::Typed, "1000000000000001"},
        {"1E300", Insert, {}, Entry::Typed, "1e+300"},
        // A typed amount: its comma is the decimal sign.
        {"7", Insert, "12,5", Entry::Typed, "19.5"},
        {"4", Remove, "10", Entry::Typed, "-6"},
        {"12 pcs", Insert, "3", Entry::Typed, "15"},
        {"2.5", Insert, "1", Entry::Typed, "3.5"},
        {"2,5", Insert, "1", Entry::Typed, "3"},
        {"1 000", Insert, "1", Entry::Typed, "1001"},
        {"", Remove, ",25", Entry::Typed, "-0.25"},
        {std::nullopt, Insert, "8", Entry::Typed, "8"},
        {"0.1", Insert, "0,2", Entry::Typed, "0.3"},
        {"abc", Remove, "3", Entry::Typed, "-3"},
        // Typing keeps only digits and commas; pasted text keeps its sign.
        {"10", Insert, "-3.5x", Entry::Typed, "45"},
        {"10", Insert, "-3", Entry::Pasted, "7"},
        {"10", Remove, "&H10", Entry::Pasted, "-6"},
        {"10", Insert, "1 000", Entry::Pasted, "1010"},
        {"3", Remove, "3", Entry::Typed, "0"},
        // An amount with no digit writes nothing, whatever the field holds.
        {"12 pcs", Insert, "", Entry::Typed, "12 pcs"},
        {"", Remove, ",,", Entry::Typed, ""},
        {std::nullopt, Insert, "abc", Entry::Pasted, "<null>"},
    };
    // Every case starts from a fresh TestHome and Form1, so no posting or list choice carries over
    // into the next case.
    for (const Case& c : cases) {
        // The context labels failures, for example "<null> + one unit" or "7 + 12,5".
        const QString context = QStringLiteral("%1 %2 %3")
                                    .arg(c.before.value_or("<null>"), c.direction == Insert ? "+" : "-",
                                         c.amount.value_or("one unit"));
        test::TestHome home;
        addStockRecords(home, 1, c.before);
        const std::vector<QStringList> before = home.records(1);
        test::MessageRecorder messages;
        Form1 form;
        Account& account = form.account(1);
        showSecondRecord(form, account);
        chooseStockColumn(account, kStock);

        // InsertValue and RemoveValue share one signature, so the conditional picks a function and
        // calls it with the form.
        if (!c.amount) {
            (c.direction == Insert ? InsertValue : RemoveValue)(form);
        } else {
            const auto dialog = openDialog(form, c.direction);
            enterAmount(*dialog, *c.amount, c.entry);
            // Return in the box posts the amount; a successful post also hides the dialog, which
            // the next line checks.
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible()) << qPrintable(context);
        }

        // None of these cases shows a message, not even those whose amount has no digit.
        EXPECT_TRUE(messages.shown().empty()) << qPrintable(context);
        std::vector<QStringList> expected = before;
        // Only the second record's stock field changes; field kStock - 1 is a3 in the zero-based
        // list, and every other field must come back unchanged.
        expected[1][kStock - 1] = c.after;
        EXPECT_EQ(joined(home.records(1)), joined(expected)) << qPrintable(context);
        // After the write the current record must still be the second one, not moved by reloading
        // the data.
        EXPECT_EQ(account.source->currentRecord(), 1) << qPrintable(context);
        // The grid shows a NULL field as empty text, so the "<null>" of the records view becomes
        // "" here.
        EXPECT_EQ(account.grid->columnText(kStock - 1).toStdString(), (c.after == "<null>" ? "" : c.after).toStdString())
            << qPrintable(context);
    }
}

TEST(StockPosting, EachAccountPostsToItsOwnTableWithItsOwnList)
{
    test::TestHome home;
    // Each of the three tables gets the same records with "10" in a3 of its second record.
    for (int n = 1; n <= 3; ++n)
        addStockRecords(home, n, "10");
    const std::vector<QStringList> before[] = {home.records(1), home.records(2), home.records(3)};
    test::MessageRecorder messages;
    Form1 form;
    // Each account's list names another column; the choice is shown, never saved.
    const int columns[] = {2, 3, 4};
    // Account n takes columns[n - 1], so the three accounts post to columns 2, 3 and 4 of their
    // own tables.
    for (Account& account : form.accounts())
        chooseStockColumn(account, columns[account.number - 1]);

    // Each account is shown and made current in turn, then posts +1, +1 and -1, a net +1 on its
    // own column.
    for (Account& account : form.accounts()) {
        showSecondRecord(form, account);
        InsertValue(form);
        InsertValue(form);
        RemoveValue(form);
    }
    EXPECT_TRUE(messages.shown().empty());
    // The list choices must not have written the settings file.
    EXPECT_FALSE(home.settingsFileExists());
    for (int n = 1; n <= 3; ++n) {
        std::vector<QStringList> expected = before[n - 1];
        const int k = columns[n - 1];
        // The field gains one: "10" in column 3 becomes "11", and "y" in column 4 gives toInt() 0,
        // so it becomes "1", matching how the posting reads a non-number as 0.
        expected[1][k - 1] = QString::number(expected[1][k - 1].toInt() + 1);
        if (k == 2)
            expected[1][1] = "1";  // "x" reads as 0
        EXPECT_EQ(joined(home.records(n)), joined(expected)) << "account " << n;
    }
}

// The row of `grid` clicked with the mouse, as a user selects a record.
void clickRow(DataGrid& grid, int row)
{
    // scrollTo brings the row into view first, so that visualRect gives a real on-screen cell to
    // click.
    QTableView* view = grid.view();
    const QModelIndex cell = view->model()->index(row, 0);
    view->scrollTo(cell);
    // The click lands at the cell's centre with no modifiers, as a user's plain selection would.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

TEST(StockPosting, TheRecordChosenWhileTheResultLoadsIsTheOneWritten)
{
    // Another program adds a record that sorts first between the first screen and
    // the rest of the result: the whole result replaces the first screen, and
    // every row moves down by one.
    constexpr int kRecords = 600;
    // addNamedRecords fills the table that the empty addRecords call sets up; the checks below
    // expect the sixth record, at row 5, to be named "r6".
    test::TestHome home;
    home.addRecords(1, {});
    test::addNamedRecords(home, 1, kRecords);
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    Account& account = form.account(1);
    ASSERT_EQ(account.source->recordCount(), kRecords);  // the start-up result is in
    chooseStockColumn(account, kStock);
    // The other connection's INSERT is held uncommitted; a21 = -1 is what makes the newcomer sort
    // ahead of every named record.
    test::HeldCommit other(form.database(), "INSERT INTO table1 (a21, a1, a3) VALUES (-1, 'newcomer', '0')");
    ASSERT_TRUE(other.waiting());
    // Sort All starts a fresh load; only its first screen has arrived when the next line checks
    // loading().
    QTest::mouseClick(account.sortAll, Qt::LeftButton);
    ASSERT_TRUE(account.source->loading());
    // The click selects r6 while the result is still loading, so the posting has to carry that
    // choice through the reload.
    clickRow(*form.DataGrid1, 5);
    ASSERT_EQ(form.DataGrid1->columnText(0), "r6");
    // commitOnWait lets the held insert land during the source's read of the rest of the result,
    // as the test's opening comment describes.
    other.commitOnWait(*account.source);

    // Shift+F12 on the grid is the single-step command: it finishes the load, then must write to
    // r6 and not to whatever record now sits at row 5.
    QTest::keyClick(form.DataGrid1->view(), Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(account.source->loading());
    const QStringList stocks = home.columnValues(1, kStock), names = home.columnValues(1);
    // r6's stock becomes "1", and count("1") == 1 shows that no other record, the newcomer
    // included, got the unit.
    EXPECT_EQ(stocks[names.indexOf("r6")], "1");
    EXPECT_EQ(stocks.count("1"), 1);
    // The grid's selection stays on the record.
    EXPECT_EQ(form.DataGrid1->row(), 6);
    EXPECT_EQ(form.DataGrid1->view()->currentIndex().row(), 6);
    EXPECT_EQ(form.DataGrid1->columnText(0), "r6");
}

TEST(StockPosting, APostingFirstFinishesAnotherAccountsLoadUnderTheBusyCursor)
{
    test::TestHome home;
    addStockRecords(home, 1, "10");
    // 600 records make account 2's result long enough to still be loading while account 1 posts.
    test::addNamedRecords(home, 2, 600);
    const std::vector<QStringList> before = home.records(1);
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    Account& first = form.account(1);
    Account& second = form.account(2);
    ASSERT_EQ(first.source->recordCount(), 3);
    chooseStockColumn(first, kStock);
    // Account 2's result is still being read while account 1 posts; another
    // program's write to it waits for that read, and the read for the write.
    test::HeldCommit other(form.database(), "UPDATE table2 SET a5 = 'x' WHERE a21 = 1");
    ASSERT_TRUE(other.waiting());
    // Showing account 2's page starts its load; going back to account 1 leaves that load running,
    // as the asserts check.
    form.SSTab1->setCurrentIndex(second.mainTab);
    ASSERT_TRUE(second.source->loading());
    form.SSTab1->setCurrentIndex(first.mainTab);
    first.source->setCurrentRecord(1);
    ASSERT_TRUE(second.source->loading());
    // The held update on table2 waits for account 2's read, and the read for the update, so the
    // posting has to finish that load.
    other.commitOnWait(*second.source);
    // The probe counts how often account 2's source waits, and whether each wait happened under
    // the busy cursor.
    const test::BusyCursorProbe cursor(*second.source);

    // The same Shift+F12 posts one unit on account 1's second record while account 2 is still
    // loading.
    QTest::keyClick(form.DataGrid1->view(), Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_TRUE(messages.shown().empty());
    // There must be exactly one wait, under the busy cursor, and afterwards no override cursor may
    // be left on the stack.
    EXPECT_EQ(cursor.waits(), 1);
    EXPECT_EQ(cursor.waitsUnderTheBusyCursor(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(second.source->loading());
    std::vector<QStringList> expected = before;
    // The stored "10" plus one unit gives "11"; account 1's other records stay as they were.
    expected[1][kStock - 1] = "11";
    EXPECT_EQ(joined(home.records(1)), joined(expected));
}

TEST(StockPosting, WarningsComeInTheirOrderAndOnlyWhereAnAccountIsShown)
{
    enum class Setup { OwnPage, EmptyAccount, VisualSettings, QueryPageWithoutAccount };
    struct Case {
        const char* what;
        Setup setup;
        int column;
        QStringList insertWarnings, removeWarnings;
    };
    // Column 0 warns even when the account is empty, so the stock-column check comes before the
    // record check; -1, the visual settings page and a query page naming no account all post and
    // warn nothing.
    const Case cases[] = {
        {"no stock column", Setup::OwnPage, 0, {kNoInput}, {kNoOutput}},
        {"no stock column and no record", Setup::EmptyAccount, 0, {kNoInput}, {kNoOutput}},
        {"no record", Setup::EmptyAccount, kStock, {kNoRecord}, {kNoRecord}},
        {"nothing chosen in the list", Setup::OwnPage, -1, {}, {}},
        {"nothing chosen, no record", Setup::EmptyAccount, -1, {}, {}},
        {"visual settings", Setup::VisualSettings, 0, {}, {}},
        {"query page naming no account", Setup::QueryPageWithoutAccount, 0, {}, {}},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        addStockRecords(home, 1, "10");
        // The account keeps its table but has no record, which is the only way to reach kNoRecord
        // here.
        if (c.setup == Setup::EmptyAccount)
            home.execute("DELETE FROM table1");
        const std::vector<QStringList> before = home.records(1);
        test::MessageRecorder messages;
        Form1 form;
        Account& account = form.account(1);
        chooseStockColumn(account, c.column);
        // Both pages show no account, so the commands have no table to post to.
        if (c.setup == Setup::VisualSettings)
            form.SSTab1->setCurrentIndex(Form1::VisualSettingsPage);
        else if (c.setup == Setup::QueryPageWithoutAccount)
            form.SSTab1->setCurrentIndex(Form1::AdvancedSearchingPage);

        InsertValue(form);
        EXPECT_EQ(messages.warnings(), c.insertWarnings) << c.what;
        // The insert's messages are cleared so that the remove's warnings are compared on their
        // own.
        messages.clear();
        RemoveValue(form);
        EXPECT_EQ(messages.warnings(), c.removeWarnings) << c.what;
        // Every message shown must carry the application's own title.
        for (const ShownMessage& shown : messages.shown())
            EXPECT_EQ(shown.title, "Ledgora") << c.what;
        // No case writes anything to table1.
        EXPECT_EQ(joined(home.records(1)), joined(before)) << c.what;
    }
}

TEST(StockPosting, OutOfRangeValuesAndRefusedWritesWarnAndChangeNothing)
{
    enum class Fault { None, TriggerAborts, RecordGone };
    struct Case {
        const char* what;
        QString before;
        std::optional<QString> pastedAmount;  // nullopt: the single-step command
        PostingDirection direction;
        Fault fault;
        QString warning;  // "<path>" stands for the database file
    };
    using enum PostingDirection;
    const QString refused = "The Record Could Not Be Updated ! \r<path> : ";
    // The checks run in this order: the stored value, then the amount, then the result. A pasted
    // "1,7E308" uses the comma as its decimal sign, and doubling about 1.7E308 overflows. A
    // database error appends the SQLite message, here the trigger's "refused".
    const Case cases[] = {
        {"stored value beyond a double", "1E400", {}, Insert, Fault::None,
         "The Stock Value of This Record is Out of Range ! "},
        {"stored value beyond a double, typed amount", "-1D999", "5", Remove, Fault::None,
         "The Stock Value of This Record is Out of Range ! "},
        {"amount beyond a double", "5", "1E400", Insert, Fault::None, "The Amount is Out of Range ! "},
        {"sum beyond a double", "1.7E308", "1,7E308", Insert, Fault::None, "The New Stock Value is Out of Range ! "},
        {"difference beyond a double", "-1.7E308", "1.7E308", Remove, Fault::None,
         "The New Stock Value is Out of Range ! "},
        {"database refuses, one unit", "5", {}, Insert, Fault::TriggerAborts, refused + "refused "},
        {"database refuses, amount", "5", "2", Remove, Fault::TriggerAborts, refused + "refused "},
        {"record removed meanwhile", "5", "2", Insert, Fault::RecordGone,
         "This Record is No Longer in The Database ! "},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        addStockRecords(home, 1, c.before);
        test::MessageRecorder messages;
        Form1 form;
        Account& account = form.account(1);
        showSecondRecord(form, account);
        chooseStockColumn(account, kStock);
        // The trigger makes every UPDATE on table1 fail with RAISE(ABORT), so the write itself is
        // refused.
        if (c.fault == Fault::TriggerAborts)
            home.execute("CREATE TRIGGER refuse BEFORE UPDATE ON table1 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        else if (c.fault == Fault::RecordGone)
            home.execute("DELETE FROM table1 WHERE a1 = 'second'");
        // before is taken after the fault setup, so for RecordGone it already holds only two
        // records.
        const std::vector<QStringList> before = home.records(1);

        if (!c.pastedAmount) {
            (c.direction == Insert ? InsertValue : RemoveValue)(form);
        } else {
            const auto dialog = openDialog(form, c.direction);
            enterAmount(*dialog, *c.pastedAmount, Entry::Pasted);
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            // The dialog stays open to try again, but not on a record that is gone.
            EXPECT_EQ(dialog->isVisible(), c.fault != Fault::RecordGone) << c.what;
            EXPECT_EQ(dialog->Text1->text(), *c.pastedAmount) << c.what;
        }
        QString warning = c.warning;
        // The warning names the database file, so the placeholder is swapped for this home's path
        // before comparing.
        warning.replace("<path>", home.databaseFile());
        EXPECT_EQ(messages.warnings(), QStringList{warning}) << c.what;
        EXPECT_EQ(joined(home.records(1)), joined(before)) << c.what;
        if (c.fault == Fault::RecordGone) {  // the grid no longer shows the removed record
            // The source's count now equals the table's two rows, which shows the removed record
            // has also left the grid.
            EXPECT_EQ(account.source->recordCount(), int(before.size())) << c.what;
        }
    }
}

namespace {

// Posts one unit, or `amount` through its dialog, on the account's current record;
// the dialog, if any, is handed back for a look at it.
std::unique_ptr<AmountDialog> post(Form1& form, PostingDirection direction, const std::optional<QString>& amount)
{
    // With no amount, the single-step command runs and there is no dialog to return.
    if (!amount) {
        (direction == PostingDirection::Insert ? InsertValue : RemoveValue)(form);
        return nullptr;
    }
    // The dialog is returned still alive even when hidden, so the caller can check whether it
    // stayed open.
    auto dialog = openDialog(form, direction);
    enterAmount(*dialog, *amount, Entry::Typed);
    QTest::keyClick(dialog->Text1, Qt::Key_Return);
    return dialog;
}

// Another program holds the database's lock and lets go of it at the moment our
// connection stops waiting: a read given up on is followed by a free file.
struct LockLiftedOnGiveUp {
    // other is a second connection, opened by the test, which holds BEGIN EXCLUSIVE on the same
    // file.
    sqlite3* other = nullptr;
    int giveUps = 0;

    // SQLite calls this busy handler while our connection is blocked, passing self and a retry
    // count that it ignores.
    static int giveUp(void* self, int)
    {
        auto* lock = static_cast<LockLiftedOnGiveUp*>(self);
        ++lock->giveUps;
        // COMMIT ends the other connection's exclusive transaction; returning 0 then makes SQLite
        // stop retrying and return SQLITE_BUSY, so our read fails just as the file becomes free.
        sqlite3_exec(lock->other, "COMMIT", nullptr, nullptr, nullptr);
        return 0;
    }
};

}  // namespace

// The value summed is the one the file holds at the write: never a value read
// before another program changed it, never a read that failed.
TEST(StockPosting, TheStockValueIsReadInsideTheWrite)
{
    enum class Meanwhile { AnotherProgramStores15, LockLiftedAsWeGiveUp };
    struct Case {
        const char* what;
        Meanwhile meanwhile;
        PostingDirection direction;
        std::optional<QString> amount;
        QString after;
        QStringList warnings;  // "<path>" stands for the database file
    };
    using enum PostingDirection;
    const QStringList locked = {"The Database Could Not Be Read ! \r<path> : database is locked "};
    // Worked cases: 15 + 1 gives 16, and 15 - 4 gives 11, both from the value stored after the
    // grid read 10. When the read fails, the field stays "10" and the lock warning is shown.
    const Case cases[] = {
        {"changed meanwhile, one unit", Meanwhile::AnotherProgramStores15, Insert, std::nullopt, "16", {}},
        {"changed meanwhile, amount dialog", Meanwhile::AnotherProgramStores15, Remove, "4", "11", {}},
        {"unreadable, one unit", Meanwhile::LockLiftedAsWeGiveUp, Insert, std::nullopt, "10", locked},
        {"unreadable, amount dialog", Meanwhile::LockLiftedAsWeGiveUp, Remove, "4", "10", locked},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        addStockRecords(home, 1, "10");
        test::MessageRecorder messages;
        Form1 form;
        Account& account = form.account(1);
        showSecondRecord(form, account);
        chooseStockColumn(account, kStock);
        // The grid shows 10, so the form has read the old value before the other program changes
        // it.
        ASSERT_EQ(account.grid->columnText(kStock - 1), "10") << c.what;  // shown, and so read

        std::unique_ptr<AmountDialog> dialog;
        if (c.meanwhile == Meanwhile::AnotherProgramStores15) {
            // The update goes through the home's own connection, so the form's data is not told
            // about it.
            home.execute("UPDATE table1 SET a3 = '15' WHERE a1 = 'second'");  // its own connection
            dialog = post(form, c.direction, c.amount);
        } else {
            ASSERT_EQ(account.source->refresh(), "");  // nothing of the record kept
            // The refresh cleared the current record, so the second record is selected again
            // before posting.
            account.source->setCurrentRecord(1);
            LockLiftedOnGiveUp lock;
            ASSERT_EQ(sqlite3_open(home.databaseFile().toUtf8().constData(), &lock.other), SQLITE_OK);
            // The exclusive transaction makes our connection's read of the stock value hit the
            // busy handler.
            ASSERT_EQ(sqlite3_exec(lock.other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3* ours = form.database().handle();
            // sqlite3_busy_handler replaces the connection's busy timeout; the call after the post
            // puts the form's timeout back.
            sqlite3_busy_handler(ours, &LockLiftedOnGiveUp::giveUp, &lock);
            dialog = post(form, c.direction, c.amount);
            sqlite3_busy_timeout(ours, Database::kBusyTimeoutMs);
            sqlite3_close(lock.other);
            // The handler must have run at least once, so the lock really was met during the post.
            EXPECT_GE(lock.giveUps, 1) << c.what;
        }

        QStringList warnings = c.warnings;
        warnings.replaceInStrings("<path>", home.databaseFile());
        EXPECT_EQ(messages.warnings(), warnings) << c.what;
        // The file and the grid must agree on the result: 16, 11, or an unchanged 10.
        EXPECT_EQ(home.records(1)[1][kStock - 1], c.after) << c.what;
        EXPECT_EQ(account.grid->columnText(kStock - 1), c.after) << c.what;
        if (dialog) {
            // The dialog stays open to try again only when a warning was shown.
            EXPECT_EQ(dialog->isVisible(), !warnings.isEmpty()) << c.what << ": open to try again after a warning";
        }
    }
}

TEST(AmountDialog, LooksAsDesignedAndOpensWithTheFocusInItsBox)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    for (PostingDirection direction : {PostingDirection::Insert, PostingDirection::Remove}) {
        const auto dialog = openDialog(form, direction);
        // The object name tells the two directions apart: Form2 for insert, Form3 for remove.
        EXPECT_EQ(dialog->objectName(), direction == PostingDirection::Insert ? "Form2" : "Form3");
        EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(dialog->windowTitle(), "");
        EXPECT_EQ(dialog->size(), QSize(256, 42));  // 3840 x 630 twips at 96 dots per inch
        EXPECT_EQ(dialog->Frame1->title(), "");
        EXPECT_EQ(dialog->OK->text(), "OK");
        EXPECT_EQ(dialog->OK->toolTip(), " Enter ");
        // OK is neither default nor auto-default; the Enter test below checks that Return in the
        // box posts just once.
        EXPECT_FALSE(dialog->OK->autoDefault());
        EXPECT_FALSE(dialog->OK->isDefault());
        EXPECT_EQ(dialog->Text1->text(), "");
        // The box takes at most 120 characters; typing 130 nines further down stops at 120.
        EXPECT_EQ(typingLimit(dialog->Text1), 120);
        EXPECT_EQ(dialog->Text1->palette().color(QPalette::Base), QColor(252, 254, 237));
        // Neither control takes focus from Tab, so Tab cannot move focus out of the box.
        for (QWidget* control : {static_cast<QWidget*>(dialog->Text1), static_cast<QWidget*>(dialog->OK)})
            EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus);
        EXPECT_TRUE(dialog->Text1->hasFocus());
    }
}

TEST(AmountDialog, TransparencyFollowsTheLevelInTheListsTag)
{
    const struct {
        QString tag;
        double opacity;
    } cases[] = {{"255", 1.0}, {"160", 160 / 255.0}, {"200", 200 / 255.0}, {"120", 120 / 255.0},
                 {"300", 1.0}, {"-5", 1.0},          {"abc", 1.0},         {"", 1.0}};
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    for (const auto& c : cases) {
        // The tag is read when each dialog is constructed, so every case sets it before building a
        // new one.
        form.Combo18->setTag(c.tag);
        AmountDialog dialog(form, PostingDirection::Insert);
        EXPECT_NEAR(dialog.windowOpacity(), c.opacity, 0.01) << qPrintable(c.tag);
    }
}

TEST(AmountDialog, EscClosesWithAnyModifierAndPostsNothing)
{
    // Esc is tried alone and with Shift, Ctrl, Alt and Shift+Ctrl, and every one must cancel.
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                               Qt::AltModifier, Qt::ShiftModifier | Qt::ControlModifier};
    test::TestHome home;
    addStockRecords(home, 1, "5");
    const std::vector<QStringList> before = home.records(1);
    test::MessageRecorder messages;
    Form1 form;
    showSecondRecord(form, form.account(1));
    chooseStockColumn(form.account(1), kStock);
    for (Qt::KeyboardModifiers modifier : modifiers) {
        const auto dialog = openDialog(form, PostingDirection::Insert);
        // A digit is typed first, so a post on Esc would show up as a changed stock value.
        QTest::keyClicks(dialog->Text1, "4");
        QTest::keyClick(dialog->Text1, Qt::Key_Escape, modifier);
        EXPECT_FALSE(dialog->isVisible()) << int(modifier);
        // The dialog ends as Rejected, and the table is compared after all five tries.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_EQ(joined(home.records(1)), joined(before));
    EXPECT_TRUE(messages.shown().empty());
}

TEST(AmountDialog, EnterAndOkPostExactlyOnce)
{
    struct Case {
        const char* what;
        Qt::Key key;  // Qt::Key_unknown: a click on OK
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"OK clicked", Qt::Key_unknown, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        addStockRecords(home, 1, "5");
        test::MessageRecorder messages;
        Form1 form;
        showSecondRecord(form, form.account(1));
        chooseStockColumn(form.account(1), kStock);
        const auto dialog = openDialog(form, PostingDirection::Insert);
        // The stored 5 plus the typed 2 gives 7; a second post would leave 9, so "7" proves the
        // amount was posted exactly once.
        QTest::keyClicks(dialog->Text1, "2");
        if (c.key == Qt::Key_unknown)
            QTest::mouseClick(dialog->OK, Qt::LeftButton);
        else
            QTest::keyClick(dialog->Text1, c.key, c.modifiers);
        EXPECT_FALSE(dialog->isVisible()) << c.what;
        EXPECT_EQ(home.records(1)[1][kStock - 1], "7") << c.what;
    }
}

TEST(AmountDialog, TheBoxTakesOnlyDigitsAndTheComma)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    const auto dialog = openDialog(form, PostingDirection::Remove);
    QLineEdit* box = dialog->Text1;

    // Only the digits and the comma survive: "1a.-2 +,5eE/" leaves "12,5".
    QTest::keyClicks(box, "1a.-2 +,5eE/");
    EXPECT_EQ(box->text(), "12,5");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "12,");
    // Left puts the cursor before the trailing comma, so Delete removes it and leaves "12".
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "12");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());

    // Ctrl+V pastes nothing; the context menu's Paste is not a typed character.
    QApplication::clipboard()->setText("345");
    // Ctrl+V is blocked, while paste(), used by the context menu, appends "345" to give "12345".
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "12");
    box->paste();
    EXPECT_EQ(box->text(), "12345");

    box->clear();
    // 130 nines are typed, but the box keeps only 120 of them.
    QTest::keyClicks(box, QString(130, QLatin1Char('9')));
    EXPECT_EQ(box->text().size(), 120);
}

TEST(AmountDialog, ALeftButtonDragOnTheBackgroundMovesTheWindow)
{
    struct Case {
        const char* what;
        bool onBox;
        Qt::MouseButtons held;
        bool moves;
    };
    const Case cases[] = {
        {"left button on the background", false, Qt::LeftButton, true},
        {"right button", false, Qt::RightButton, false},
        {"left and right buttons", false, Qt::LeftButton | Qt::RightButton, false},
        {"left button in the box", true, Qt::LeftButton, false},
    };
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    for (const Case& c : cases) {
        const auto dialog = openDialog(form, PostingDirection::Insert);
        // Frame1 stands for the background; the box is the control that must not start a drag.
        QWidget* target = c.onBox ? static_cast<QWidget*>(dialog->Text1) : static_cast<QWidget*>(dialog->Frame1);
        const QPoint from(4, 30), to(44, 50);
        const QPoint start = dialog->pos();
        // The button pressed is left whenever the held set includes left, so "left and right"
        // presses left but then moves with both held, which must not drag.
        const Qt::MouseButton first = (c.held & Qt::LeftButton) ? Qt::LeftButton : Qt::RightButton;
        QMouseEvent press(QEvent::MouseButtonPress, from, target->mapToGlobal(from), first, first, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, c.held, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        // A drag moves the window by to - from, which is (40, 20).
        EXPECT_EQ(dialog->pos(), c.moves ? start + (to - from) : start) << c.what;
    }
}

TEST(AmountDialog, ShowAmountDialogWaitsUntilTheDialogCloses)
{
    test::TestHome home;
    addStockRecords(home, 1, "5");
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    showSecondRecord(form, form.account(1));
    chooseStockColumn(form.account(1), kStock);

    QStringList seen;
    // ShowAmountDialog blocks in its modal loop until the dialog closes, so this zero-delay timer
    // runs inside that loop, finds the modal dialog and posts 3 through it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<AmountDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            seen << "no modal dialog";
            return;
        }
        seen << dialog->objectName();
        QTest::keyClicks(dialog->Text1, "3");
        QTest::keyClick(dialog->Text1, Qt::Key_Return);
    });
    ShowAmountDialog(form, PostingDirection::Remove);
    EXPECT_EQ(seen, QStringList{"Form3"});
    // 5 - 3 gives 2, and once ShowAmountDialog has returned no modal widget is left.
    EXPECT_EQ(home.records(1)[1][kStock - 1], "2");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AmountDialog, OkReturnsTheFocusToTheSearchBoxWhenItsPageShows)
{
    struct Case {
        const char* what;
        int innerPage;
        QString amount;
        bool focused;
    };
    // Only the search page gets the focus back, and its box is then cleared even when nothing was
    // posted; on the other pages the box keeps "looked for".
    const Case cases[] = {
        {"search page", SearchPage, "2", true},
        {"search page, nothing posted", SearchPage, "", true},
        {"input - output page", InputOutputPage, "2", false},
        {"sorting page", SortingPage, "2", false},
    };
    // Every case runs on each of the three accounts with a fresh home and form.
    for (int n = 1; n <= 3; ++n)
        for (const Case& c : cases) {
            test::TestHome home;
            addStockRecords(home, n, "5");
            test::MessageRecorder messages;
            Form1 form;
            form.show();
            Account& account = form.account(n);
            showSecondRecord(form, account);
            chooseStockColumn(account, kStock);
            account.innerStrip->setCurrentIndex(c.innerPage);
            account.search.box->setText("looked for");
            const QString context = QStringLiteral("account %1, %2").arg(n).arg(c.what);

            const auto dialog = openDialog(form, PostingDirection::Insert);
            QTest::keyClicks(dialog->Text1, c.amount);
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            EXPECT_FALSE(dialog->isVisible()) << qPrintable(context);
            EXPECT_EQ(form.focusWidget() == account.search.box, c.focused) << qPrintable(context);
            EXPECT_EQ(account.search.box->text(), c.focused ? "" : "looked for") << qPrintable(context);
            // With an amount, 5 + 2 gives 7; an empty amount leaves the 5 as it was.
            EXPECT_EQ(home.records(n)[1][kStock - 1], c.amount.isEmpty() ? "5" : "7") << qPrintable(context);
            EXPECT_TRUE(messages.shown().empty()) << qPrintable(context);
        }
}

TEST(StockPosting, TheQueryPagePostsToTheChosenAccountAndRefocusesTheActiveFilterBox)
{
    test::TestHome home;
    addStockRecords(home, 1, "10");
    // Ten fields each: the query page's filter takes no record with a NULL in a1..a10.
    home.addRecords(2, {{"first", "x", "5", "", "", "", "", "", "", ""}, {"second", "x", "20", "", "", "", "", "", "", ""}});
    const std::vector<QStringList> firstAccount = home.records(1);
    test::MessageRecorder messages;
    Form1 form;
    // Account 1 chooses a different column than account 2, so a post going to the wrong account
    // would show up in table1.
    chooseStockColumn(form.account(1), 4);
    chooseStockColumn(form.account(2), kStock);
    test::openQueryPage(form);
    // List index 1 makes the query page work on account 2, whose table2 the posts below change.
    test::choose(form.queryPage.Combo7, 1);

    // Before "Find Records" the query grid has no current row.
    InsertValue(form);
    EXPECT_EQ(messages.warnings(), QStringList{kNoRecord});
    messages.clear();

    // "s" with "contains" matches both "first" and "second", and Find Records makes row 0, the
    // first record, current.
    test::typeInto(form, 1, "s");
    test::choose(form.queryPage.Combo8, 0);  // contains
    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);
    ASSERT_EQ(form.DataGrid4->row(), 0);
    // Typing into filter box 4 makes it the active filter box, the one that must get the focus
    // back.
    test::typeInto(form, 4, "kept");
    messages.clear();

    // One unit and then an amount of 4 take the first record from 5 to 10; "second" stays at 20
    // and table1 is left as it was.
    InsertValue(form);
    const auto dialog = openDialog(form, PostingDirection::Insert);
    QTest::keyClicks(dialog->Text1, "4");
    QTest::keyClick(dialog->Text1, Qt::Key_Return);

    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(home.records(2)[0][kStock - 1], "10");
    EXPECT_EQ(home.records(2)[1][kStock - 1], "20");
    EXPECT_EQ(joined(home.records(1)), joined(firstAccount));
    EXPECT_EQ(form.DataGrid4->columnText(kStock - 1), "10");
    // After OK the focus returns to filter box 4, which keeps its "kept" text.
    EXPECT_EQ(form.focusWidget(), test::filterBox(form, 4));
    EXPECT_EQ(test::filterBox(form, 4)->text(), "kept");
}
