// The currency display: each tick of the currency timer writes status panels 2 and
// 3 from the shown account's two slots and its grid's current record.
#include "window/Form1.h"
#include "currency/CurrencyTimer.h"
#include "window/StatusBar.h"
#include "currency/CurrencyDisplay.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "posting/StockPosting.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"
#include "support/UserLocale.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>

using namespace ldg;
using test::UserLocale;

namespace {

// Panel texts as the cases below pair them: kDisabled for a slot with no operation or with column
// 0 and no operation, kNoValue where no current record exists, kNoAccount on a page naming no
// account, and kWrong for a value that cannot be converted.
const QString kDisabled = "Currency Disabled";
const QString kNoValue = "No Currency Value";
const QString kNoAccount = "No Enabled Account";
const QString kWrong = "Wrong Currency Value";

// Reads panels 2 and 3 in order, so one tick's whole result compares against a single two-item
// list.
QStringList panels(const Form1& form)
{
    return {form.sb1->panelText(StatusBar::FirstCurrencyPanel), form.sb1->panelText(StatusBar::SecondCurrencyPanel)};
}

// The same text goes into both currency panels, so a tick that leaves a panel alone shows up as
// that text surviving.
void setPanels(Form1& form, const QString& text)
{
    form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, text);
    form.sb1->setPanelText(StatusBar::SecondCurrencyPanel, text);
}

// A slot as its settings keys store it: column, title, rate, operation.
struct Slot {
    // The converted column as the slot's table box holds it; 3 is a3 in the records below, while 0
    // and -1 appear as the off and no-choice states.
    int column;
    QString title, rate;
    // 0 multiplies and 1 divides, as the dollars and euros slots show (750 * 2, 10 / 4); -1 means
    // no operation chosen.
    int operation;
};

// The settings section of an account's two slots.
QString currencySection(int account, const Slot& first, const Slot& second)
{
    // Example: account 2 with slots {3, USD, 2, 0} and {3, EUR, 3, 1} gives [Currency2], then
    // Value1=3, Value2=USD, Value3=2, Value4=0, Value5=3, Value6=EUR, Value7=3 and Value8=1.
    QString text = QStringLiteral("[Currency%1]\n").arg(account);
    // One counter runs across both slots, so the second slot's keys continue at Value5 instead of
    // starting again at Value1.
    int key = 1;
    for (const Slot& slot : {first, second})
        for (const QString& value : {QString::number(slot.column), slot.title, slot.rate, QString::number(slot.operation)})
            text += QStringLiteral("Value%1=%2\n").arg(key++).arg(value);
    return text;
}

// The account's page shown with its records loaded and the first one current.
void showAccount(Form1& form, Account& account)
{
    form.SSTab1->setCurrentIndex(account.mainTab);
    // Only accounts other than 1 get the Sort All Records click; account 1's page is taken as
    // already loaded with its first record current.
    if (account.number != 1)
        QTest::mouseClick(account.sortAll, Qt::LeftButton);
}

}  // namespace

// Each row passes conversionText one locale, cell, rate and operation. Worked rows: 750 * 2 in
// de_DE gives 1.500,00, 2 / 3 rounds to 0.67, and the rate 1,5 reads as one and a half even in
// en_US.
TEST(CurrencyConversion, LocaleOperationRateAndCellGiveThePanelText)
{
    using enum CurrencyOperation;
    struct Case {
        const char* locale;
        CurrencyOperation operation;
        QString rate, cell;
        std::optional<QString> text;  // after "USD = "; nullopt: the conversion fails
    };
    // The overflow rows fail like inf and nan, since 10 * 1.7e308 and 1.7e308 / 0.1 both exceed
    // the largest double; 1e-320 and -0.001 still format as an unsigned 0.00.
    const Case cases[] = {
        {"en_US", Multiply, "2", "750", "1,500.00"},
        {"de_DE", Multiply, "2", "750", "1.500,00"},
        {"tr_TR", Multiply, "2", "750", "1.500,00"},
        {"en_US", Multiply, "3", "600", "1,800.00"},
        {"en_US", Divide, "3", "600", "200.00"},
        {"en_US", Divide, "4", "10", "2.50"},
        {"en_US", Divide, "3", "2", "0.67"},
        {"C", Multiply, "1", "1234567", "1,234,567.00"},
        // The rate's comma is its decimal sign in every locale.
        {"de_DE", Multiply, "1,5", "10", "15,00"},
        {"en_US", Multiply, "1,5", "10", "15.00"},
        {"tr_TR", Multiply, "2,5", "400", "1.000,00"},
        // Cells as the program writes numbers, else in the user's locale.
        {"de_DE", Multiply, "1", "10.987", "10,99"},
        {"en_US", Multiply, "1", "10.987", "10.99"},
        {"de_DE", Multiply, "2", "-6", "-12,00"},
        {"en_US", Multiply, "1", "1e+20", "100,000,000,000,000,000,000.00"},
        {"de_DE", Multiply, "1", "1.234,5", "1.234,50"},
        {"en_US", Multiply, "1", "1,234.5", "1,234.50"},
        {"tr_TR", Multiply, "1", "2,5", "2,50"},
        {"en_US", Multiply, "2", "-4", "-8.00"},
        {"en_US", Multiply, "2", " 7 ", "14.00"},
        // Zero and its sign.
        {"en_US", Multiply, "0", "5", "0.00"},
        {"en_US", Divide, "5", "0", "0.00"},
        {"en_US", Multiply, "1", "-0.001", "0.00"},
        {"de_DE", Divide, "1000", "-1", "0,00"},
        {"en_US", Multiply, "1", "1e-320", "0.00"},
        // Failures.
        {"en_US", Divide, "0", "5", std::nullopt},
        {"en_US", Divide, "0", "0", std::nullopt},
        {"en_US", Multiply, "2", "", std::nullopt},
        {"en_US", Multiply, "2", "abc", std::nullopt},
        {"en_US", Multiply, "2", "12 pcs", std::nullopt},
        {"en_US", Multiply, "", "5", std::nullopt},
        {"en_US", Multiply, ",", "5", std::nullopt},
        {"en_US", Multiply, "10", "1.7e308", std::nullopt},
        {"en_US", Divide, "0,1", "1.7e308", std::nullopt},
        {"en_US", Multiply, "1", "1e400", std::nullopt},
        {"en_US", Multiply, "1", "inf", std::nullopt},
        {"en_US", Multiply, "1", "nan", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto text = conversionText(QLocale(QLatin1String(c.locale)), "USD", c.cell, c.rate, c.operation);
        // The context names the row in a failure message, for example en_US: 600 / 3.
        const QString context = QStringLiteral("%1: %2 %3 %4")
                                    .arg(c.locale, c.cell, c.operation == Multiply ? "*" : "/", c.rate);
        // Both sides fall back to the same <fails> text, so a success where failure is expected,
        // or the reverse, shows as a readable mismatch.
        EXPECT_EQ(text.value_or("<fails>").toStdString(), c.text ? ("USD = " + *c.text).toStdString() : "<fails>")
            << qPrintable(context);
    }
    // An empty title still yields the " = " separator before the value, here 1 * 2 = 2.00 in the C
    // locale.
    EXPECT_EQ(conversionText(QLocale::c(), "", "1", "2", Multiply), " = 2.00");
}

// Each case writes one account's slots, may add two records, shows a page and ticks twice; both
// ticks must give the same two panel texts and no message box.
TEST(CurrencyTick, ThePageTheCurrentRowAndTheSlotsDecideThePanels)
{
    // On an account page, Current adds records and shows the account so its first record is
    // current, while None adds none and leaves the grid empty.
    enum class Row { Current, None };
    struct Case {
        const char* what;
        int page;
        Row row;
        Slot first, second;
        QStringList expected;
    };
    const Slot off{0, "", "", -1};
    const Slot dollars{3, "USD", "2", 0};   // a3 = 750 in the current record
    const Slot euros{4, "EUR", "4", 1};     // a4 = 10
    // noChoice differs from off only by its column -1, yet with no current row it reads kNoValue
    // where off reads kDisabled.
    const Slot noChoice{-1, "", "", -1};
    const Slot columnWithoutOperation{3, "USD", "2", -1};
    const Case cases[] = {
        {"both slots converted", 0, Row::Current, dollars, euros, {"USD = 1,500.00", "EUR = 2.50"}},
        {"account 2", 1, Row::Current, euros, dollars, {"EUR = 2.50", "USD = 1,500.00"}},
        {"account 3, slots off", 2, Row::Current, off, off, {kDisabled, kDisabled}},
        {"no operation chosen", 0, Row::Current, columnWithoutOperation, dollars, {kDisabled, "USD = 1,500.00"}},
        {"no current row", 0, Row::None, off, dollars, {kDisabled, kNoValue}},
        {"no current row, nothing chosen", 1, Row::None, noChoice, noChoice, {kNoValue, kNoValue}},
        {"no current row, column without operation", 2, Row::None, columnWithoutOperation, off, {kNoValue, kDisabled}},
        {"query page naming no account", Form1::AdvancedSearchingPage, Row::None, dollars, euros,
         {kNoAccount, kNoAccount}},
        {"visual settings", Form1::VisualSettingsPage, Row::Current, dollars, euros, {kNoAccount, kNoAccount}},
    };
    UserLocale locale("en_US");
    for (const Case& c : cases) {
        // Pages 0 to 2 belong to accounts 1 to 3, and any other page stores its slots for account
        // 1; for example, page 1 gives account 2 and VisualSettingsPage gives 1.
        const int n = c.page < 3 ? c.page + 1 : 1;
        test::TestHome home;
        home.writeSettings(currencySection(n, c.first, c.second));
        if (c.row == Row::Current)
            home.addRecords(n, {{"first", "x", "750", "10"}, {"second", "x", "1", "1"}});
        test::MessageRecorder messages;
        Form1 form;
        // The timer is stopped so only the explicit Timer2_Timer calls below write the panels.
        form.Timer2->stop();
        if (c.page < 3 && c.row == Row::Current)
            showAccount(form, form.account(n));
        else
            form.SSTab1->setCurrentIndex(c.page);  // an empty or unloaded grid: no current row
        // A known text lets the check tell a panel the tick wrote from one it left alone.
        setPanels(form, "before");
        messages.clear();  // the switch to an empty account's page warns: not the display's

        Timer2_Timer(form);
        EXPECT_EQ(panels(form), c.expected) << c.what;
        // The second tick checks that repeating the display on unchanged input gives the same
        // panels.
        Timer2_Timer(form);
        EXPECT_EQ(panels(form), c.expected) << c.what << ", again";
        EXPECT_TRUE(messages.shown().empty()) << c.what;
    }
}

// With an operation chosen, a table box at 0 or -1 leaves its panel's text unchanged, even though
// a current record exists.
TEST(CurrencyTick, APanelWhoseSlotNamesNoColumnKeepsItsText)
{
    test::TestHome home;
    home.addRecords(1, {{"first", "x", "750"}});
    test::MessageRecorder messages;
    Form1 form;
    form.Timer2->stop();
    // Index 0 and index -1 are each checked after the panels are reset to kept.
    for (int index : {0, -1}) {
        for (CurrencySlotBoxes& slot : form.account(1).currency.slot) {
            slot.table->select(index);  // the currency page is not shown: its column rule does not run
            slot.operation->select(1);
        }
        setPanels(form, "kept");
        Timer2_Timer(form);
        EXPECT_EQ(panels(form), QStringList({"kept", "kept"})) << index;
    }
}

// ShowCurrencyConversion for account 2 writes nothing while account 1's page, account 3's page or
// Visual Settings is shown, even with both of account 2's slots complete.
TEST(CurrencyTick, AnAccountsSlotsWriteNothingOnAnotherAccountsPage)
{
    test::TestHome home;
    for (int n = 1; n <= 3; ++n)
        home.addRecords(n, {{"first", "x", "750"}});
    home.writeSettings(currencySection(2, {3, "USD", "2", 0}, {3, "EUR", "3", 1}));
    test::MessageRecorder messages;
    Form1 form;
    form.Timer2->stop();
    Account& second = form.account(2);
    // Account 2 is loaded first so a current record exists; only the page that is shown should
    // stop the writes.
    showAccount(form, second);
    for (int page : {0, 2, int(Form1::VisualSettingsPage)}) {
        form.SSTab1->setCurrentIndex(page);
        setPanels(form, "kept");
        ShowCurrencyConversion(form, second, 0);
        ShowCurrencyConversion(form, second, 1);
        EXPECT_EQ(panels(form), QStringList({"kept", "kept"})) << page;
    }
}

TEST(CurrencyTick, TheNextTickShowsTheCurrentRecordAndItsSlotsAsTheyStand)
{
    // In the de_DE locale, slot 1 multiplies a3 by 2 and slot 2 divides a3 by 0,5, so 750 gives
    // 1.500,00 in both panels.
    UserLocale locale("de_DE");
    test::TestHome home;
    home.addRecords(1, {{"first", "x", "750"}, {"second", "x", "1000"}, {"third", "x", "abc"}});
    home.writeSettings(currencySection(1, {3, "USD", "2", 0}, {3, "TRY", "0,5", 1}) +
                       "[Input - Output1]\nIndex=3\n");
    test::MessageRecorder messages;
    Form1 form;
    EXPECT_TRUE(form.Timer2->isActive());  // a slot is on: the display runs from the start
    EXPECT_EQ(form.Timer2->interval(), 16);
    form.Timer2->stop();
    Account& account = form.account(1);

    Timer2_Timer(form);
    EXPECT_EQ(panels(form), QStringList({"USD = 1.500,00", "TRY = 1.500,00"}));

    // Record indices start at 0: index 1 is the second record, whose a3 of 1000 gives 2.000,00
    // either way.
    account.source->setCurrentRecord(1);
    Timer2_Timer(form);
    EXPECT_EQ(panels(form), QStringList({"USD = 2.000,00", "TRY = 2.000,00"}));

    // Input - Output1 Index=3 points the posting at a3, so 1000 becomes 1001 and both panels show
    // 2.002,00.
    InsertValue(form);  // a posting into the converted column
    Timer2_Timer(form);
    EXPECT_EQ(panels(form), QStringList({"USD = 2.002,00", "TRY = 2.002,00"}));

    account.currency.slot[1].rate->setText("0");  // unsaved: the display reads the boxes
    // Record 2 holds abc in a3, so neither slot can convert it and both panels read kWrong.
    account.source->setCurrentRecord(2);
    Timer2_Timer(form);
    EXPECT_EQ(panels(form), QStringList({kWrong, kWrong}));

    // Back at 750, slot 1 converts again, while slot 2 divides by the unsaved rate 0 and stays
    // kWrong.
    account.source->setCurrentRecord(0);
    Timer2_Timer(form);
    EXPECT_EQ(panels(form), QStringList({"USD = 1.500,00", kWrong}));
    EXPECT_TRUE(messages.shown().empty());
}

namespace {

// Counts how often a connection would have waited for a busy database; each time
// it gives up at once instead, so a test never waits.
class BusyWaitCounter {
public:
    // sqlite3_busy_handler replaces any busy handler or busy timeout the connection had, so from
    // here a locked access reaches count instead of waiting.
    explicit BusyWaitCounter(sqlite3* db) { sqlite3_busy_handler(db, &BusyWaitCounter::count, this); }
    int waits() const { return waits_; }

private:
    // Returning 0 tells SQLite to stop retrying and return SQLITE_BUSY to the caller.
    static int count(void* self, int)
    {
        ++static_cast<BusyWaitCounter*>(self)->waits_;
        return 0;
    }
    int waits_ = 0;
};

// Another program's connection to the database file.
class OtherProgram {
public:
    // A second connection to the same file, separate from the form's own, so its transaction
    // competes for the file's locks.
    explicit OtherProgram(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db_); }
    ~OtherProgram() { sqlite3_close(db_); }
    // Returns true only when sqlite3_exec reports SQLITE_OK.
    bool run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

TEST(CurrencyTick, ARecordAnotherProgramHoldsLockedIsNotWaitedForAndConvertsOnceReleased)
{
    UserLocale locale("en_US");
    test::TestHome home;
    home.addRecords(1, {{"first", "x", "750"}});
    home.writeSettings(currencySection(1, {3, "USD", "2", 0}, {3, "EUR", "4", 1}));
    test::MessageRecorder messages;
    Form1 form;
    form.Timer2->stop();
    OtherProgram other(home.databaseFile());
    // An exclusive transaction held open, with an uncommitted change of a3 to 1000, stands for
    // another program in the middle of a write.
    ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(other.run("UPDATE table1 SET a3 = '1000'"));

    // The counter is installed after the form is built, so only accesses made by the ticks below
    // are counted.
    const BusyWaitCounter busy(form.database().handle());
    Timer2_Timer(form);
    // Zero waits means the tick never called into the busy handler, and the record it could not
    // read shows as kWrong in both panels.
    EXPECT_EQ(busy.waits(), 0);
    EXPECT_EQ(panels(form), QStringList({kWrong, kWrong}));
    Timer2_Timer(form);  // the next tick tries again, without waiting either
    EXPECT_EQ(panels(form), QStringList({kWrong, kWrong}));

    ASSERT_TRUE(other.run("COMMIT"));
    Timer2_Timer(form);
    // After the commit the new a3 of 1000 converts: 1000 * 2 = 2,000.00 and 1000 / 4 = 250.00.
    EXPECT_EQ(panels(form), QStringList({"USD = 2,000.00", "EUR = 250.00"}));
    EXPECT_TRUE(messages.shown().empty());
}

// The timer runs as the window started it and nothing here calls the tick; every check waits for
// the panels to change on their own.
TEST(CurrencyDisplay, FollowsTheGridTheProgramsOwnWritesAndAnotherProgramsCommitsOnItsOwn)
{
    UserLocale locale("en_US");
    test::TestHome home;
    home.addRecords(1, {{"first", "x", "750"}, {"second", "x", "1000"}});
    home.writeSettings(currencySection(1, {3, "USD", "2", 0}, {3, "EUR", "4", 1}) + "[Input - Output1]\nIndex=3\n");
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto showing = [&form](const QStringList& expected) {
        // qWaitFor polls until the panels match; on timeout the actual panels are returned, so the
        // failure shows what was displayed.
        return QTest::qWaitFor([&] { return panels(form) == expected; }) ? expected : panels(form);
    };
    // For the first record, 750 * 2 = 1,500.00 and 750 / 4 = 187.50.
    EXPECT_EQ(showing({"USD = 1,500.00", "EUR = 187.50"}), QStringList({"USD = 1,500.00", "EUR = 187.50"}));

    QTableView* view = form.DataGrid1->view();
    // A click on row 1 makes the second record, with a3 = 1000, current.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(showing({"USD = 2,000.00", "EUR = 250.00"}), QStringList({"USD = 2,000.00", "EUR = 250.00"}));

    QTest::keyClick(view, Qt::Key_F12, Qt::ShiftModifier);  // the program's own posting: 1001
    EXPECT_EQ(showing({"USD = 2,002.00", "EUR = 250.25"}), QStringList({"USD = 2,002.00", "EUR = 250.25"}));

    form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, "another writer");  // the next tick replaces it
    EXPECT_EQ(showing({"USD = 2,002.00", "EUR = 250.25"}), QStringList({"USD = 2,002.00", "EUR = 250.25"}));

    home.execute("UPDATE table1 SET a3 = '4000' WHERE a1 = 'second'");  // another program
    EXPECT_EQ(showing({"USD = 8,000.00", "EUR = 1,000.00"}), QStringList({"USD = 8,000.00", "EUR = 1,000.00"}));
    // Column 2 of the grid holds a3, the field the update changed.
    EXPECT_EQ(view->model()->index(1, 2).data().toString(), "4000");  // the grid shows what the panels show
    EXPECT_TRUE(messages.shown().empty());
}
