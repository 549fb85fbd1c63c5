// "Sort All Records" on the three accounts' sorting pages.
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/ControlDriver.h"
#include "support/HeldCommit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

const QString kFields = "SELECT a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21 FROM ";

// Every account's sort column list holds its twenty captions: a caption is saved.
QString settingsWithCaptionsListed()
{
    QString ini;
    for (int n = 1; n <= 3; ++n)
        ini += QStringLiteral("[RowTypeTable%1]\nTable=No Title1\n[Data%1]\nCaption3=Piece\nCaption5=Piece\n").arg(n);
    return ini;
}

struct SortCase {
    const char* what;
    int typeIndex;
    int columnIndex;  // in the sort column list: grid column
    QString order;
    QString status;
    QStringList shown;  // column a3 as the grid shows it
};

}  // namespace

TEST(SortAllRecords, OrdersEachAccountAndReportsTheCount)
{
    // Each case runs on the same window in turn, so a case starts from the previous case's sort.
    // The column index is a grid column, so 2 is a3 and 19 is a20. Case-blind A to Z puts a, b, C,
    // É in that order. In the "column 20" case, a20 DESC reads 4, 3, 2, 1, which gives b, É, a, C:
    // the same order as key order. Index 4 has the same caption as index 2 ("Piece"), and the sort
    // must still use a3, not a5.
    const SortCase cases[] = {
        {"unsorted", 0, 2, "ORDER BY a21 ASC", " Records Sorted Normal !  Total Record = 4", {"b", "É", "a", "C"}},
        {"A to Z", 1, 2, "ORDER BY a3 ASC", " Records Sorted A to Z !  Total Record = 4", {"a", "b", "C", "É"}},
        {"Z to A", 2, 2, "ORDER BY a3 DESC", " Records Sorted Z to A !  Total Record = 4", {"É", "C", "b", "a"}},
        {"duplicate caption: the lower column", 1, 4, "ORDER BY a3 ASC",
         " Records Sorted A to Z !  Total Record = 4", {"a", "b", "C", "É"}},
        {"column 20", 2, 19, "ORDER BY a20 DESC", " Records Sorted Z to A !  Total Record = 4",
         {"b", "É", "a", "C"}},
    };
    // Each account gets its own fresh home, settings and window, so no case is carried from one
    // account to the next.
    for (int n = 1; n <= 3; ++n) {
        test::TestHome home;
        home.writeSettings(settingsWithCaptionsListed());
        // The values fill a1 to a20 in order, with a3 as the sorted text and a20 as the descending
        // numbers 4 to 1. No a21 is given, so the unsorted case ("ORDER BY a21 ASC") shows them in
        // insertion order.
        home.addRecords(n, {{"1", "", "b", "", "x", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "4"},
                            {"2", "", "É", "", "x", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "3"},
                            {"3", "", "a", "", "x", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "2"},
                            {"4", "", "C", "", "x", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "1"}});
        // A row with a21 = 0 fails the "WHERE a21" filter, so the count stays 4 of the 5 stored
        // rows and 'hidden' never reaches the grid.
        home.execute(QStringLiteral("INSERT INTO table%1 (a3, a21) VALUES ('hidden', 0)").arg(n));
        test::MessageRecorder messages;
        Form1 form;
        form.show();
        Account& account = form.account(n);
        // The account's main tab and then its sorting page are opened, as a user would reach the
        // sort controls.
        form.SSTab1->setCurrentIndex(account.mainTab);
        account.innerStrip->setCurrentIndex(SortingPage);
        for (const SortCase& c : cases) {
            account.sortType->setCurrentIndex(c.typeIndex);
            account.sortColumn->setCurrentIndex(c.columnIndex);
            QTest::mouseClick(account.sortAll, Qt::LeftButton);
            const QString context = QStringLiteral("account %1, %2").arg(n).arg(c.what);
            // The whole SELECT text is compared, so the field list, table name, filter and ORDER
            // BY clause must all match exactly.
            EXPECT_EQ(account.source->recordSourceText(),
                      kFields + account.spec->table + " WHERE a21 " + c.order) << qPrintable(context);
            EXPECT_EQ(account.grid->dataSource(), account.source) << qPrintable(context);
            EXPECT_EQ(test::shownColumn(*account.grid, 2), c.shown) << qPrintable(context);
            EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), c.status) << qPrintable(context);
            // The sort must also start the timer alongside its status text.
            EXPECT_TRUE(form.Timer1->isActive()) << qPrintable(context);
        }
        EXPECT_TRUE(messages.shown().empty());
        // The other accounts' data sources are not touched.
        for (Account& other : form.accounts()) {
            // Account 1 is skipped even when it is not the one sorted, because its source already
            // holds a record source from the start (see the later tests that read it right after
            // construction).
            if (other.number != n && other.number != 1) {
                EXPECT_FALSE(other.source->recordSource().has_value());
            }
        }
    }
}

TEST(SortAllRecords, AnEmptyTableWarnsAndLeavesTheStatusBarAlone)
{
    // The table is made empty, except for one row whose a21 = 0. The filter hides that row, so the
    // sort sees no records.
    for (int n = 1; n <= 3; ++n) {
        test::TestHome home;
        home.addRecords(n, {});
        home.execute(QStringLiteral("INSERT INTO table%1 (a1, a21) VALUES ('zero key', 0)").arg(n));
        test::MessageRecorder messages;
        Form1 form;
        Account& account = form.account(n);
        // An earlier message is set first, so the check below proves the warning does not
        // overwrite the status panel.
        form.ShowStatusMessage(" Earlier message");
        QTest::mouseClick(account.sortAll, Qt::LeftButton);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning);
        EXPECT_EQ(messages.shown()[0].title, "Ledgora");
        EXPECT_EQ(messages.shown()[0].text, "No Records for Sorting Process ! ");
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Earlier message");
        EXPECT_EQ(account.grid->dataSource(), account.source);
        // With nothing to show, the grid has no current row, so row() gives -1.
        EXPECT_EQ(account.grid->row(), -1);
    }
}

TEST(SortAllRecords, APageThatNamesNoSortChangesNothing)
{
    test::TestHome home;
    home.writeSettings(settingsWithCaptionsListed());
    home.addRecords(1, {{"x"}, {"y"}});
    test::MessageRecorder messages;
    Form1 form;
    // The record source set at construction is kept, so each case can check that the click left it
    // as it was.
    const QString loaded = form.Adodc1->recordSourceText();

    // A -1 index in either field means that list has no selection. Either case alone must make the
    // click do nothing.
    struct Case {
        const char* what;
        int typeIndex;
        int columnIndex;
    } cases[] = {
        {"no sort type selected", -1, 0},
        {"sorting type, no column selected", 1, -1},
    };
    for (const Case& c : cases) {
        form.p1->setCurrentIndex(c.typeIndex);
        form.p11->setCurrentIndex(c.columnIndex);
        QTest::mouseClick(form.pb1a, Qt::LeftButton);
        EXPECT_EQ(form.Adodc1->recordSourceText(), loaded) << c.what;
        EXPECT_EQ(form.DataGrid1->dataSource(), form.Adodc1) << c.what;
        // The status panel must still show its start-up text: no sort message is written.
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Ledgora 2.0 - Powered By Microsoft") << c.what;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST(SortAllRecords, TheCurrentRowFollowsTheNewResult)
{
    test::TestHome home;
    home.addRecords(1, {{"first"}, {"second"}});
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    EXPECT_EQ(form.DataGrid1->row(), 0);
    // Moving to the last record makes the grid row 1. The sort must put the current row back to 0
    // on the new result.
    form.Adodc1->moveLast();
    EXPECT_EQ(form.DataGrid1->row(), 1);
    EXPECT_EQ(form.DataGrid1->columnText(0), "second");
    QTest::mouseClick(form.pb1a, Qt::LeftButton);
    EXPECT_EQ(form.DataGrid1->row(), 0);
    EXPECT_EQ(form.DataGrid1->columnText(0), "first");
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Records Sorted Normal !  Total Record = 2");
}

TEST(SortAllRecords, ALargeResultShowsItsFirstScreenAndReportsTheWholeCountOnceRead)
{
    test::TestHome home;
    home.addRecords(1, {});
    // Three first screens' worth of rows, so the first sort cannot be read whole in one step.
    const int records = 3 * DataSource::kFirstScreenRows;
    // A recursive CTE inserts rows 'r1' to 'rN' into a1, where N is the record count, so a1 order
    // matches insertion order.
    home.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO table1 (a1) SELECT 'r' || i FROM n")
                     .arg(records));
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    const QString total = QStringLiteral(" Records Sorted Normal !  Total Record = %1").arg(records);
    // The first run lets the background read finish on its own. The second run forces the whole
    // result in with a key press. Both runs must end with every row in the model.
    for (int run = 0; run < 2; ++run) {
        QTest::mouseClick(form.pb1a, Qt::LeftButton);
        EXPECT_EQ(form.DataGrid1->columnText(0), "r1");
        if (run == 0) {  // the status waits for the count, which the event loop brings
            // If the read has already finished by this point, the wait is skipped and only the
            // final status check applies.
            if (form.Adodc1->loading()) {
                EXPECT_NE(form.sb1->panelText(StatusBar::MessagePanel), total);
                QSignalSpy ended(form.Adodc1, &DataSource::loadingEnded);
                ASSERT_TRUE(ended.wait(20000));
            }
        } else {  // a command that needs the whole result takes it in at once
            // F8 jumps to the last record. That needs the whole result, so the grid shows the
            // final row and the status reads " Last Record !".
            QTest::keyClick(form.DataGrid1->view(), Qt::Key_F8);
            EXPECT_EQ(form.DataGrid1->columnText(0), QStringLiteral("r%1").arg(records));
        }
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), run == 0 ? total : QStringLiteral(" Last Record !"));
        EXPECT_EQ(form.DataGrid1->view()->model()->rowCount(), records);
    }
    EXPECT_TRUE(messages.shown().empty());
}

namespace {

// Account 1 with 600 records, its start-up result read whole.
struct LargeAccountOne {
    test::TestHome home;
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;

    // Account 2 gets three records, which later tests use for a short second count. Account 1 gets
    // 600 named records.
    explicit LargeAccountOne(const QString& settings = {})
    {
        if (!settings.isEmpty())
            home.writeSettings(settings);
        home.addRecords(2, {{"a"}, {"b"}, {"c"}});
        test::addNamedRecords(home, 1, 600);
        form = std::make_unique<Form1>();
        form->show();
        // The fixture throws rather than carrying on, because every test built on it assumes all
        // 600 start-up rows are loaded.
        if (form->Adodc1->recordCount() != 600)
            throw std::runtime_error("the start-up result is not in");
    }
    QString status() const { return form->sb1->panelText(StatusBar::MessagePanel); }
};

}  // namespace

TEST(SortAllRecords, AResultWhoseRestCannotBeReadLeavesThePreviousOneAndNoCount)
{
    LargeAccountOne window(settingsWithCaptionsListed());
    Form1& form = *window.form;
    Account& account = form.account(1);
    const QString loaded = account.source->recordSourceText();
    // Index 1 of the sort type list, with the column list's current choice.
    account.sortType->select(1);  // A to Z, by the column the list shows
    form.ShowStatusMessage(" Earlier message");
    form.Timer1->stop();  // the message stays through the wait
    // Another connection holds an update on table1 uncommitted. A read started now can be blocked
    // until releaseRead.
    test::HeldCommit other(form.database(), "UPDATE table1 SET a9 = 'x'");
    ASSERT_TRUE(other.waiting());
    QSignalSpy ended(account.source, &DataSource::loadingEnded);
    // Counts the waits the source makes and whether each happened under the busy cursor.
    const test::BusyCursorProbe cursor(*account.source);

    QTest::mouseClick(account.sortAll, Qt::LeftButton);
    ASSERT_TRUE(account.source->loading());
    // The new record source is set as soon as the click happens, before any rows have been read.
    EXPECT_NE(account.source->recordSourceText(), loaded);
    other.releaseRead();  // the rest, and its retry on the program's connection, fail
    ASSERT_TRUE(ended.wait(20000));
    // The first argument of loadingEnded is false, which marks the read as failed.
    EXPECT_FALSE(ended.at(0).at(0).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.messages.warnings().isEmpty(); }, 20000));

    EXPECT_EQ(cursor.waits(), 1);  // the retry on the window thread waits under the busy cursor
    EXPECT_EQ(cursor.waitsUnderTheBusyCursor(), 1);
    // After the failure no override cursor is left set.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(window.messages.warnings().size(), 1);
    EXPECT_TRUE(window.messages.warnings()[0].startsWith("The Database Could Not Be Read ! "));
    // After the failure the previous result comes back: the start-up record source, 600 rows, row
    // 0 current, and key 1 first. The earlier status message also stays, with no count.
    EXPECT_EQ(account.source->recordSourceText(), loaded);
    EXPECT_EQ(form.DataGrid1->dataSource(), account.source);
    EXPECT_EQ(form.DataGrid1->view()->model()->rowCount(), 600);
    EXPECT_EQ(form.DataGrid1->row(), 0);
    EXPECT_EQ(account.source->recordKey(0), 1);  // r1, in key order again
    EXPECT_EQ(window.status(), " Earlier message");
}

TEST(SortAllRecords, ALateCountIsShownOnlyWhileItsResultIsTheOneShown)
{
    LargeAccountOne window;
    Form1& form = *window.form;
    Account& first = form.account(1);
    // Account 2 holds three records, so its own sort reports 3.
    const QString secondCount = " Records Sorted Normal !  Total Record = 3";

    // Sort All, then at once to account 2's tab, whose own sort reports its count.
    QTest::mouseClick(first.sortAll, Qt::LeftButton);
    ASSERT_TRUE(first.source->loading());
    // The tab is switched while account 1's read is still under way. The switch sorts account 2
    // and reports its count at once.
    form.SSTab1->setCurrentIndex(form.account(2).mainTab);
    EXPECT_EQ(window.status(), secondCount);
    QSignalSpy ended(first.source, &DataSource::loadingEnded);
    if (first.source->loading()) {
        ASSERT_TRUE(ended.wait(20000));
    }
    // Any queued late count for account 1 is delivered here. The status must still show account
    // 2's count.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.status(), secondCount);

    // Back on account 1's tab, a count that arrives while its result shows is reported.
    form.SSTab1->setCurrentIndex(first.mainTab);
    // This sort starts on account 1's tab. Its count, whether late or immediate, must reach the
    // status panel.
    QTest::mouseClick(first.sortAll, Qt::LeftButton);
    if (first.source->loading()) {
        QSignalSpy endedAgain(first.source, &DataSource::loadingEnded);
        ASSERT_TRUE(endedAgain.wait(20000));
    }
    EXPECT_EQ(window.status(), " Records Sorted Normal !  Total Record = 600");
    EXPECT_TRUE(window.messages.shown().empty());
}
