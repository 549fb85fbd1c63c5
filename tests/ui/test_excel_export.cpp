// "Export to Excel": the question, the warning when there is nothing to export,
// the workbook written from the shown result and opened, the status panels and
// timers while it runs and after it, its failures, and the start's cleanup of
// workbooks left unfinished.
#include "app/Entry.h"
#include "window/Form1.h"
#include "currency/CurrencyTimer.h"
#include "window/StatusBar.h"
#include "export/ExcelExport.h"
#include "settings/AppPaths.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "desktop/SingleInstance.h"
#include "support/HeldCommit.h"
#include "support/MessageRecorder.h"
#include "support/QueryPageDriver.h"
#include "support/TestHome.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ldg;

namespace {

// The message and panel texts are compared character for character, leading and trailing spaces
// included.
const QString kConfirm = "Are You Sure You Want to Start The Export Process ? ";
const QString kNoRecords = "No Records for Microsoft Excel Connection ! ";
const QString kWaiting = "Waiting for Sending ...";
const QString kConnecting = " Please Wait Connecting to Microsoft Excel ...";

// The message and two currency panels, in that order, so a whole status bar is compared at once.
QStringList panels(const Form1& form)
{
    return {form.sb1->panelText(StatusBar::MessagePanel), form.sb1->panelText(StatusBar::FirstCurrencyPanel),
            form.sb1->panelText(StatusBar::SecondCurrencyPanel)};
}

// What the opener saw when the export handed it the workbook.
struct OpenerSpy {
    // The value returned to the export as the opener's result; false makes the export report that
    // the workbook could not be opened.
    bool answer = true;
    QStringList paths;
    QStringList panelsWhenOpened;
    bool timer2WhenOpened = true;

    // The spy replaces the global opener and records each path, plus the panels and Timer2's state
    // at the moment of hand-over.
    explicit OpenerSpy(Form1& form)
    {
        setWorkbookOpener([this, &form](const QString& path) {
            paths << path;
            panelsWhenOpened = panels(form);
            timer2WhenOpened = form.Timer2->isActive();
            return answer;
        });
    }
    // The installed lambda captures this and the form, so the destructor puts back an opener that
    // only succeeds, before either is gone.
    ~OpenerSpy() { setWorkbookOpener([](const QString&) { return true; }); }
};

void clickRow(DataGrid& grid, int row)
{
    QTableView* view = grid.view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(row, 0)).center());
}

// Account `number`'s records r1..r5 (a1 "r<i>", a2 i), the window shown on that
// account's tab, a documents folder for the workbooks, and the settings file's bytes.
struct Fixture {
    test::TestHome home;
    // The export writes its workbooks into this folder, which the constructor creates.
    QDir documents{QDir(home.homeFolder()).filePath(QStringLiteral("Documents"))};
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;

    explicit Fixture(int number = 1, const QByteArray& settings = {})
    {
        documents.mkpath(QStringLiteral("."));
        if (!settings.isEmpty()) {
            // Settings are written normally first and then overwritten with the raw bytes, so
            // bytes that are not valid text reach the file unchanged.
            home.writeSettings({});
            QFile file(home.settingsFile());
            if (!file.open(QIODevice::WriteOnly) || file.write(settings) != settings.size())
                throw std::runtime_error("cannot write the settings file");
        }
        std::vector<std::vector<QString>> records;
        for (int i = 1; i <= 5; ++i)
            records.push_back({QStringLiteral("r%1").arg(i), QString::number(i)});
        home.addRecords(number, records);
        form = std::make_unique<Form1>();
        form->show();
        form->SSTab1->setCurrentIndex(number - 1);
        // Accounts other than 1 get their sortAll button clicked so their records are shown.
        if (number != 1)
            QTest::mouseClick(form->account(number).sortAll, Qt::LeftButton);
        // Messages from startup and from the tab switch are dropped, so the tests see only what
        // the export shows.
        messages.clear();
    }

    // Without QDir::Hidden, dot-named unfinished files are not listed, only visible workbooks.
    QStringList workbooks() const { return documents.entryList(QDir::Files); }
};

// The records whose a2 lies in [low, high], in descending a1 order, shown in `grid`.
void showFound(DataGrid* grid, Account& account, int low, int high)
{
    // CAST compares a2 as a number rather than as text. The two bounds are bound to the
    // placeholders, and requery returns an error text that is empty on success.
    const RecordQuery found{account.spec->table, QStringLiteral("CAST(a2 AS INTEGER) BETWEEN ? AND ?"),
                            {QString::number(low), QString::number(high)}, QStringLiteral("a1 DESC")};
    ASSERT_EQ(requery(grid, account.source, found), "");
}

}  // namespace

TEST(ExcelExport, ExportsTheShownResultUnderTheGridCaptionsAndOpensIt)
{
    for (int n = 1; n <= 3; ++n) {
        Fixture fx(n);
        Form1& form = *fx.form;
        Account& account = form.account(n);
        // Record r3 gets a formula-like text, non-ASCII text, a NULL and a number with a leading
        // zero, each to be checked for how it is written.
        fx.home.execute(QStringLiteral("UPDATE table%1 SET a3 = '=1+1', a4 = 'Çağrı 日本', a5 = NULL, "
                                       "a6 = '007' WHERE a1 = 'r3'").arg(n));
        // a2 between 2 and 4 in descending a1 order gives r4, r3, r2.
        showFound(account.grid, account, 2, 4);
        account.grid->setColumnCaption(1, QStringLiteral("Amount"));  // as the grid shows it now
        // Column 20's caption is emptied, so the header row must carry an empty heading there.
        account.grid->setColumnCaption(19, QString());
        // Row 2 is made current so the export's reset to record 0 is visible afterwards.
        clickRow(*account.grid, 2);
        ASSERT_EQ(account.source->currentRecord(), 2);
        // Stopping Timer2 first shows that the export itself starts it again.
        form.Timer2->stop();
        OpenerSpy opener(form);

        ExportToExcel(form, account);

        ASSERT_EQ(fx.messages.shown().size(), 1u) << n;
        EXPECT_EQ(fx.messages.shown()[0].kind, MessageKind::Question);
        EXPECT_EQ(fx.messages.shown()[0].text, kConfirm);
        EXPECT_EQ(fx.messages.shown()[0].title, "Ledgora");
        ASSERT_EQ(opener.paths.size(), 1u);
        const QString path = opener.paths[0];
        EXPECT_EQ(QFileInfo(path).absolutePath(), fx.documents.absolutePath());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Ledgora Export ")) << path.toStdString();
        // Exactly one file is left in the folder, so no temporary file remains beside the
        // workbook.
        EXPECT_EQ(fx.workbooks(), QStringList{QFileInfo(path).fileName()});

        // While it ran: the waiting texts, the currency display stopped.
        EXPECT_EQ(opener.panelsWhenOpened, (QStringList{kConnecting, kWaiting, kWaiting}));
        EXPECT_FALSE(opener.timer2WhenOpened);
        // After it: the currency display runs, the status count restarted, the first record current.
        EXPECT_TRUE(form.Timer2->isActive());
        EXPECT_TRUE(form.Timer1->isActive());
        // The message panel keeps the connecting text until Timer1 fires; its handler then
        // restores the banner.
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), kConnecting);
        EXPECT_EQ(account.source->currentRecord(), 0);
        EXPECT_EQ(account.grid->row(), 0);
        form.Timer1_Timer();
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), kStatusBanner);

        const auto sheets = test::readWorkbook(path);
        ASSERT_EQ(sheets.size(), 1u);
        const test::Sheet& sheet = sheets[0];
        QStringList header;
        for (int k = 0; k < 20; ++k)
            header << account.grid->columnCaption(k);
        EXPECT_EQ(header[1], "Amount");
        // Row 1 holds all 20 grid captions as they are now, including the renamed one and the
        // empty one.
        EXPECT_EQ(sheet.rowTexts(1), header);
        EXPECT_EQ(sheet.rowTexts(2, 6), (QStringList{"r4", "4", "", "", "", ""}));
        EXPECT_EQ(sheet.rowTexts(3, 6), (QStringList{"r3", "3", "=1+1", "Çağrı 日本", "", "007"}));
        EXPECT_EQ(sheet.rowTexts(4, 6), (QStringList{"r2", "2", "", "", "", ""}));
        EXPECT_EQ(sheet.lastRow(), 4);
        // a2 "3" is written as a number, while "=1+1" and "007" stay text, so no formula appears
        // and the zero is kept.
        EXPECT_TRUE(sheet.cell(3, 2)->number);
        EXPECT_FALSE(sheet.cell(3, 3)->number);
        EXPECT_FALSE(sheet.cell(3, 6)->number);
    }
}

TEST(ExcelExport, OnTheQueryPageExportsTheFoundRecordsUnderTheQueryGridCaptions)
{
    Fixture fx(2);
    Form1& form = *fx.form;
    Account& account = form.account(2);
    // With the query page current, the export takes DataGrid4's result and captions instead of the
    // account grid's.
    form.SSTab1->setCurrentIndex(Form1::AdvancedSearchingPage);
    for (int k = 0; k < 20; ++k)
        form.DataGrid4->setColumnCaption(k, QStringLiteral("Q%1").arg(k + 1));
    // a2 in [1, 2] in descending a1 order gives r2 then r1.
    showFound(form.DataGrid4, account, 1, 2);
    OpenerSpy opener(form);

    ExportToExcel(form, account);

    EXPECT_EQ(fx.messages.warnings(), QStringList());
    ASSERT_EQ(opener.paths.size(), 1u);
    const auto sheets = test::readWorkbook(opener.paths[0]);
    EXPECT_EQ(sheets[0].rowTexts(1, 3), (QStringList{"Q1", "Q2", "Q3"}));
    EXPECT_EQ(sheets[0].rowTexts(2, 2), (QStringList{"r2", "2"}));
    EXPECT_EQ(sheets[0].rowTexts(3, 2), (QStringList{"r1", "1"}));
    EXPECT_EQ(sheets[0].lastRow(), 3);
    // The reset to the first record applies to the query grid as well.
    EXPECT_EQ(form.DataGrid4->row(), 0);
}

TEST(ExcelExport, F4AfterFindRecordsExportsTheFoundRecordsOfTheChosenAccount)
{
    Fixture fx(2);
    Form1& form = *fx.form;
    // Every box filters its field, and a NULL field never matches.
    fx.home.execute("UPDATE table2 SET a3 = '', a4 = '', a5 = '', a6 = '', a7 = '', a8 = '', a9 = '', a10 = ''");
    test::openQueryPage(form);
    test::choose(form.queryPage.Combo7, 1);
    // Box 1 "r" and box 2 "4" leave only r4, and Return runs the search, whose count of 1 Text11
    // shows.
    test::typeInto(form, 1, "r");
    test::typeInto(form, 2, "4");
    QTest::keyClick(test::filterBox(form, 2), Qt::Key_Return);
    ASSERT_EQ(form.queryPage.Text11->text(), "1");
    OpenerSpy opener(form);
    fx.messages.clear();

    // F4 pressed in a filter box starts the same export, question included.
    QTest::keyClick(test::filterBox(form, 2), Qt::Key_F4);

    ASSERT_EQ(fx.messages.shown().size(), 1u);
    EXPECT_EQ(fx.messages.shown()[0].text, kConfirm);
    ASSERT_EQ(opener.paths.size(), 1);
    const auto sheets = test::readWorkbook(opener.paths[0]);
    EXPECT_EQ(sheets[0].rowTexts(1, 2), (QStringList{form.DataGrid4->columnCaption(0), form.DataGrid4->columnCaption(1)}));
    EXPECT_EQ(sheets[0].rowTexts(2, 2), (QStringList{"r4", "4"}));
    EXPECT_EQ(sheets[0].lastRow(), 2);
}

TEST(ExcelExport, NoOrAnotherPageChangesNothing)
{
    const struct {
        bool answer;
        int tab;
    } cases[] = {{false, 0}, {true, 1}, {true, 2}, {true, Form1::VisualSettingsPage}};
    for (const auto& c : cases) {
        Fixture fx;
        Form1& form = *fx.form;
        Account& account = form.account(1);
        // Record 3 is made current, so the check below can show that nothing moved it.
        clickRow(*account.grid, 3);
        form.SSTab1->setCurrentIndex(c.tab);
        fx.messages.clear();  // the switch to an empty account's tab warns of it
        // The running timer and the panel texts are set so that any change the export made would
        // show.
        form.Timer2->start();
        form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, "one");
        form.sb1->setPanelText(StatusBar::SecondCurrencyPanel, "two");
        const QStringList before = panels(form);
        // The record is added behind the source's back; a refresh would raise the count to 6, so a
        // count of 5 proves none ran.
        fx.home.addRecords(1, {{"added later"}});  // a refresh would show it
        OpenerSpy opener(form);
        fx.messages.answerNext(c.answer);

        ExportToExcel(form, account);

        ASSERT_EQ(fx.messages.shown().size(), 1u) << c.tab;
        EXPECT_EQ(fx.messages.shown()[0].text, kConfirm);
        EXPECT_EQ(account.source->currentRecord(), 3) << c.tab;
        EXPECT_EQ(account.source->recordCount(), 5) << c.tab;
        EXPECT_EQ(panels(form), before);
        EXPECT_TRUE(form.Timer2->isActive());
        EXPECT_TRUE(opener.paths.isEmpty());
        EXPECT_EQ(fx.workbooks(), QStringList());
    }
}

TEST(ExcelExport, NothingToExportWarnsAndLeavesTimersAndPanels)
{
    enum Case { EmptyResult, QueryGridDetached, QueryGridEmpty, NoStatementYet, TableGone };
    for (const Case c : {EmptyResult, QueryGridDetached, QueryGridEmpty, NoStatementYet, TableGone}) {
        Fixture fx;
        Form1& form = *fx.form;
        Account* account = &form.account(1);
        switch (c) {
        case EmptyResult:
            // No record has a2 in 7..9, so the result is empty.
            showFound(account->grid, *account, 7, 9);
            break;
        case QueryGridDetached:  // the account has records, but no "Find Records" yet
            form.SSTab1->setCurrentIndex(Form1::AdvancedSearchingPage);
            break;
        case QueryGridEmpty:
            form.SSTab1->setCurrentIndex(Form1::AdvancedSearchingPage);
            showFound(form.DataGrid4, *account, 7, 9);
            break;
        case NoStatementYet:  // account 3, never shown
            form.SSTab1->setCurrentIndex(Form1::AdvancedSearchingPage);
            account = &form.account(3);
            break;
        case TableGone:  // the statement cannot run again
            fx.home.execute(QStringLiteral("DROP TABLE table1"));
            break;
        }
        // Both timers are stopped beforehand, so a running timer afterwards would mean the export
        // started it.
        form.Timer2->stop();
        form.Timer1->stop();
        const QStringList before = panels(form);
        OpenerSpy opener(form);

        ExportToExcel(form, *account);

        // The dropped table gives the database warning with the file path and the library's
        // message; every other case gives the no-records warning.
        const QString expected = c == TableGone ? "The Database Could Not Be Read ! \r" + fx.home.databaseFile() +
                                                      " : no such table: table1 "
                                                : kNoRecords;
        EXPECT_EQ(fx.messages.warnings(), QStringList{expected}) << c;
        EXPECT_EQ(panels(form), before) << c;
        EXPECT_FALSE(form.Timer2->isActive()) << c;
        EXPECT_FALSE(form.Timer1->isActive()) << c;
        EXPECT_TRUE(opener.paths.isEmpty()) << c;
        EXPECT_EQ(fx.workbooks(), QStringList()) << c;
    }
}

TEST(ExcelExport, AFailedWriteOrOpenEndsTheExportAndWarns)
{
    enum Case { FolderMissing, NotOpened };
    for (const Case c : {FolderMissing, NotOpened}) {
        Fixture fx;
        Form1& form = *fx.form;
        Account& account = form.account(1);
        OpenerSpy opener(form);
        if (c == FolderMissing)  // neither a documents folder nor a home folder
            qputenv("HOME", QDir(fx.home.root()).filePath(QStringLiteral("gone")).toUtf8());
        // For NotOpened the opener reports failure after the workbook has been written.
        opener.answer = c != NotOpened;
        clickRow(*account.grid, 2);
        form.Timer2->stop();

        ExportToExcel(form, account);

        const QStringList warnings = fx.messages.warnings();
        ASSERT_EQ(warnings.size(), 1) << c;
        // Either failure still restarts both timers and makes the first record current, as a
        // finished export does.
        EXPECT_TRUE(form.Timer2->isActive()) << c;
        EXPECT_TRUE(form.Timer1->isActive()) << c;
        EXPECT_EQ(account.source->currentRecord(), 0) << c;
        if (c == NotOpened) {
            ASSERT_EQ(opener.paths.size(), 1);
            EXPECT_EQ(warnings[0], "The Workbook Could Not Be Opened ! \r" + opener.paths[0]);
            EXPECT_TRUE(QFile::exists(opener.paths[0]));  // kept for the user
        } else {
            EXPECT_TRUE(warnings[0].startsWith("The Workbook Could Not Be Written ! \r")) << warnings[0].toStdString();
            EXPECT_TRUE(opener.paths.isEmpty()) << c;
            EXPECT_EQ(fx.workbooks(), QStringList()) << c;  // the partial file removed
        }
    }
}

// A statement run again that cannot be read (another program keeps the file
// locked) is a failed export: the database warning, and no workbook of the
// previous result.
TEST(ExcelExport, AResultWhoseRestCannotBeReadExportsNothing)
{
    Fixture fx;
    Form1& form = *fx.form;
    Account& account = form.account(1);
    // 600 more records after the fixture's 5 make a result larger than a first screen.
    test::addNamedRecords(fx.home, 1, 600);
    OpenerSpy opener(form);
    test::HeldCommit other(form.database(), "UPDATE table1 SET a9 = 'x'");
    ASSERT_TRUE(other.waiting());
    other.releaseRead();  // the program's connection can no longer read the file

    ExportToExcel(form, account);
    QCoreApplication::processEvents();  // no second warning comes

    const QStringList warnings = fx.messages.warnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("The Database Could Not Be Read ! \r")) << warnings[0].toStdString();
    EXPECT_TRUE(opener.paths.isEmpty());
    EXPECT_EQ(fx.workbooks(), QStringList());
    // A failed read must not leave the source marked as loading.
    EXPECT_FALSE(account.source->loading());
}

// A large result is read once, by the export itself: no first screen, no rest
// on another thread, and no second run of the statement for the workbook.
TEST(ExcelExport, ALargeResultIsReadOnce)
{
    Fixture fx;
    Form1& form = *fx.form;
    Account& account = form.account(1);
    test::addNamedRecords(fx.home, 1, 600);
    OpenerSpy opener(form);
    QStringList reads;
    sqlite3_trace_v2(
        form.database().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            if (sql.contains("FROM table1") && !sql.contains("WHERE a21 = ?"))  // not a single record's read
                static_cast<QStringList*>(context)->append(sql);
            return 0;
        },
        &reads);
    QSignalSpy appended(account.source, &DataSource::rowsAppended);

    ExportToExcel(form, account);
    sqlite3_trace_v2(form.database().handle(), 0, nullptr, nullptr);

    EXPECT_TRUE(fx.messages.warnings().isEmpty());
    ASSERT_EQ(opener.paths.size(), 1);
    // Exactly one whole-result read runs, and it is the source's own record source text.
    EXPECT_EQ(reads, QStringList{account.source->recordSourceText()});
    EXPECT_FALSE(account.source->loading());
    // No rows are appended afterwards, so no rest is read in the background.
    EXPECT_EQ(appended.count(), 0);
    // 605 is the fixture's 5 records plus the 600 added ones.
    EXPECT_EQ(account.source->loadedCount(), 605);
}

// A field longer than a cell holds is cut to fit, every record is still written
// and the workbook opened, and a warning says which cells were cut and why; a
// workbook that cannot be opened is reported after it.
TEST(ExcelExport, TooLongTextsAreCutAndTheWarningSaysWhichAndWhy)
{
    // The heading is compared exactly, with the cell count and positions following it.
    const QString heading =
        "Some Texts Were Too Long for The Workbook ! \rA cell holds at most 32,767 characters as the workbook stores "
        "them, and the workbook stores some characters, such as control characters, as several. ";
    const struct {
        const char* what;
        QStringList updates;  // SQL assignments for the records r2 and r4
        bool opened;
        QStringList warnings;
    } cases[] = {
        {"one cell",
         {"", "a7 = printf('%.40000c', 'x')"},
         true,
         {heading + "This cell holds only the start of its text: record 4, column 7."}},
        {"three cells, the workbook not opened",
         {"a3 = printf('%.32768c', 'x')", "a2 = printf('%.50000c', 'y'), a20 = printf('%.40000c', 'z')"},
         false,
         {heading + "These 3 cells hold only the start of their text: record 2, column 3; record 4, column 2; "
                    "record 4, column 20.",
          "The Workbook Could Not Be Opened ! \r"}},
        {"one cell of NULs, which fits a cell",
         {"a5 = CAST(zeroblob(5000) AS TEXT)", ""},
         true,
         {heading + "This cell holds only the start of its text: record 2, column 5."}},
        {"more cells than the warning lists, one of them of literal escapes",
         {"a3 = printf('%.32768c', 'x'), a4 = replace(printf('%.4681c', 'x'), 'x', '_x000D_')",
          "a2 = printf('%.32768c', '2'), a5 = printf('%.32768c', '5'), a6 = printf('%.32768c', '6'), "
          "a9 = printf('%.32768c', '9'), a11 = printf('%.32768c', 'b')"},
         true,
         {heading + "These 7 cells hold only the start of their text: record 2, column 3; record 2, column 4; "
                    "record 4, column 2; record 4, column 5; record 4, column 6; and 2 more."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        Form1& form = *fx.form;
        Account& account = form.account(1);
        for (int i = 0; i < 2; ++i)
            if (!c.updates[i].isEmpty())
                fx.home.execute(QStringLiteral("UPDATE table1 SET %1 WHERE a1 = 'r%2'").arg(c.updates[i]).arg(i * 2 + 2));
        // After the direct updates, sortAll shows the records again, so the export sees the
        // changed fields.
        QTest::mouseClick(account.sortAll, Qt::LeftButton);
        OpenerSpy opener(form);
        opener.answer = c.opened;
        form.Timer2->stop();

        ExportToExcel(form, account);

        ASSERT_EQ(opener.paths.size(), 1);
        QStringList expected = c.warnings;
        // When the workbook is not opened, its path ends the last warning, and it is only known
        // from the opener.
        if (!c.opened)
            expected.last() += opener.paths[0];
        EXPECT_EQ(fx.messages.warnings(), expected);
        EXPECT_TRUE(form.Timer2->isActive());
        EXPECT_TRUE(form.Timer1->isActive());
        const auto sheets = test::readWorkbook(opener.paths[0]);
        // Row 1 is the header and rows 2..6 are r1..r5, so every record is written even when some
        // cells are cut.
        EXPECT_EQ(sheets[0].lastRow(), 6);
        for (int row = 2; row <= 6; ++row)
            EXPECT_EQ(sheets[0].rowTexts(row, 1), QStringList{QStringLiteral("r%1").arg(row - 1)});
        for (const auto& [where, cell] : sheets[0].cells)
            EXPECT_LE(cell.text.size(), 32767) << where.first << "," << where.second;
    }
}

TEST(ExcelExport, TextsXmlCannotHoldReadBackAsTheGridShowsThem)
{
    // Captions from the settings file and fields as old programs left them: bytes
    // that are not UTF-8, characters XML cannot hold, a literal spreadsheet escape.
    Fixture fx(1, "[Data1]\nCaption1=caf\xE9\nCaption2=a_x000D_b\nCaption3=x\x01y\nCaption4=\xEF\xBF\xBEz\n");
    Form1& form = *fx.form;
    Account& account = form.account(1);
    // Record r2's fields get the same kinds of text: invalid bytes, a literal escape before a
    // carriage return, a control character and an embedded NUL.
    fx.home.execute("UPDATE table1 SET a3 = CAST(x'636166E9' AS TEXT), a4 = '_x000D_' || char(13), "
                    "a5 = 'a' || char(1) || 'b', a6 = CAST(x'EFBFBF' AS TEXT), a7 = 'a' || char(0) || 'b' "
                    "WHERE a1 = 'r2'");
    QTest::mouseClick(account.sortAll, Qt::LeftButton);
    // The grid keeps the literal escape and the control character in its captions as they are.
    ASSERT_EQ(account.grid->columnCaption(1), "a_x000D_b");
    ASSERT_EQ(account.grid->columnCaption(2), "x\x01y");
    const QAbstractItemModel* model = account.grid->view()->model();
    bool shown = false;
    for (int row = 0; row < model->rowCount(); ++row)
        shown |= model->index(row, 3).data().toString() == QStringLiteral("_x000D_\r");
    ASSERT_TRUE(shown);
    OpenerSpy opener(form);

    ExportToExcel(form, account);

    ASSERT_EQ(opener.paths.size(), 1);
    const auto sheets = test::readWorkbook(opener.paths[0]);
    const test::Sheet& sheet = sheets[0];
    QStringList captions;
    for (int k = 0; k < 20; ++k)
        captions << account.grid->columnCaption(k);
    EXPECT_EQ(sheet.rowTexts(1), captions);
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList shown;
        for (int k = 0; k < 20; ++k)
            shown << model->index(row, k).data().toString();
        // Each sheet row, one below its grid row because row 1 is the header, must equal the
        // grid's display texts cell for cell.
        EXPECT_EQ(sheet.rowTexts(row + 2), shown) << row;
    }
    EXPECT_EQ(sheet.lastRow(), 6);
}

TEST(ExcelExport, TheStartRemovesOnlyUnfinishedWorkbooks)
{
    test::TestHome home;
    const QDir documents(QDir(home.homeFolder()).filePath(QStringLiteral("Documents")));
    documents.mkpath(QStringLiteral("."));
    // The second name is the first with .xlsx appended, and the third is a finished export.
    const QStringList names{QStringLiteral(".ledgora-export-00112233445566ff.unfinished"),
                            QStringLiteral(".ledgora-export-00112233445566ff.unfinished.xlsx"),
                            QStringLiteral("Ledgora Export 2026-03-07 09-05-04.xlsx")};
    for (const QString& name : names) {
        QFile file(documents.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    test::MessageRecorder messages;
    // The start needs the single-instance lock before Main can run.
    SingleInstance instance(instanceLockPath());

    const auto host = Main(instance);

    ASSERT_NE(host, nullptr);
    // QDir::Hidden is needed to list the dot-named files. Only the first name, which ends in
    // .unfinished, is gone; names.mid(1) keeps the other two.
    EXPECT_EQ(documents.entryList(QDir::Files | QDir::Hidden), names.mid(1));
}
