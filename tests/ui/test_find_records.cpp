// "Find Records" on the "Advanced Searching" page, and the query grid's record detail.
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/ControlDriver.h"
#include "support/HeldCommit.h"
#include "support/MessageRecorder.h"
#include "support/QueryPageDriver.h"
#include "support/TestHome.h"

#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ldg;
using test::choose;
using test::filterBox;
using test::focusedFilterBox;

namespace {

// The tests compare these strings whole, so their leading and trailing spaces must match what the
// page shows.
const QString kFound = " Records Found !";
const QString kNoMatch = "No Record Match This Request ! ";
const QString kNoText = "You did not Enter a Text to Searching Boxes ! ";

// Ten fields each, so that every box's condition can hold.
std::vector<std::vector<QString>> stockRecords()
{
    // Eight records whose first fields cover each case in the table below: mixed case, non-ASCII
    // letters, an apostrophe, strings holding '%' and '_' for the wildcard cases, and 'ab null',
    // whose fifth field the fixture sets to NULL.
    const std::vector<std::vector<QString>> firstFields = {
        {"ab1", "xray", "z"},  {"cab", "Xylo", "buzz"},    {"AB", "box", "zz"},
        {"abc", "x", "quiz", "O'Brien"}, {"Çağrı", "çelik"}, {"ab null", "x"},
        {"100%", "a_c"},       {"wild", "aXc"},
    };
    std::vector<std::vector<QString>> records;
    for (auto fields : firstFields) {
        // resize pads with empty strings. Every record then has ten values, and an empty box,
        // whose condition only rejects NULL, still matches them.
        fields.resize(10);
        records.push_back(fields);
    }
    return records;
}

// One filter box: k is the box number from 1 to 10 that typeInto takes, mode is the Combo8 item,
// and text is what gets typed.
struct Box {
    int k;
    int mode;  // 0 contains, 1 starts with, 2 ends with
    QString text;
};

// Sets each box's mode with Combo8 and types its text.
void fillBoxes(Form1& form, const std::vector<Box>& boxes)
{
    // Each box is typed into before Combo8 is set for it. The last box in the list ends up as the
    // one the tests treat as active.
    for (const Box& box : boxes) {
        test::typeInto(form, box.k, box.text);
        choose(form.queryPage.Combo8, box.mode);
    }
}

// Reads column 0, a1, of every row of the grid's current source in grid order. Because the source
// is tested in the loop condition, a grid with no source gives an empty list.
QStringList foundFirstFields(const Form1& form)
{
    QStringList found;
    DataSource* source = form.DataGrid4->dataSource();
    for (int i = 0; source && i < source->recordCount(); ++i)
        found << source->row(i).values[0];
    return found;
}

// A fresh fixture gives each case its own home, records and window, so one search's result or
// messages never carry into the next.
struct Fixture {
    test::TestHome home;
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;

    Fixture()
    {
        // Account 1 gets the eight records in table1. The NULL a5 on 'ab null' gives the IS NOT
        // NULL conditions a row to drop.
        home.addRecords(1, stockRecords());
        home.execute("UPDATE table1 SET a5 = NULL WHERE a1 = 'ab null'");
        form = std::make_unique<Form1>();
        test::openQueryPage(*form);
        // Combo7 item 0 is chosen before any search, and the results come from table1. Messages
        // shown while the page opened are cleared so each test sees only its own.
        choose(form->queryPage.Combo7, 0);
        messages.clear();
    }
    // Text of the status bar's message panel, where a successful search puts kFound.
    QString status() const { return form->sb1->panelText(StatusBar::MessagePanel); }
};

}  // namespace

TEST(FindRecords, PatternsModesAndSortGiveTheRecordsInOrder)
{
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        int sortType;      // item of r1
        int sortColumn;    // item of r2 when sorted
        QStringList found;  // a1 of the result, in order
    };
    // Trace of the second case: 'contains ab' in any case keeps ab1, cab, AB and abc, because ab
    // null drops on its NULL a5. 'Starts with x' on box 2 then drops AB, whose a2 is box. Sorting
    // Z to A by a2 (Xylo, xray, x) gives cab, ab1, abc.
    const Case cases[] = {
        {"contains, any case; a NULL field never matches", {{1, 0, "ab"}}, 0, 0, {"ab1", "cab", "AB", "abc"}},
        {"contains and starts with", {{1, 0, "ab"}, {2, 1, "x"}}, 0, 0, {"ab1", "cab", "abc"}},
        {"Z to A by the second column", {{1, 0, "ab"}, {2, 1, "x"}}, 2, 1, {"cab", "ab1", "abc"}},
        {"ends with, A to Z by the first column", {{3, 2, "z"}}, 1, 0, {"AB", "ab1", "abc", "cab"}},
        {"non-ASCII letters in any case", {{1, 0, "çAĞ"}, {2, 1, "ÇEL"}}, 0, 0, {"Çağrı"}},
        {"'_' matches one character", {{2, 1, "a_c"}}, 0, 0, {"100%", "wild"}},
        {"'%' matches any run", {{1, 1, "1%%"}}, 0, 0, {"100%"}},
        {"an apostrophe", {{4, 0, "O'B"}}, 0, 0, {"abc"}},
        {"a box of blanks is filled", {{1, 0, "   "}}, 0, 0, {}},
        {"an injection attempt", {{1, 0, "' OR '1'='1"}, {10, 2, "'); DROP TABLE table1; --"}}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Form1& form = *f.form;
        fillBoxes(form, c.boxes);
        choose(form.queryPage.r1, c.sortType);
        // With r1 at item 0 the results come in table order, so r2 is only set when r1 asks for a
        // sort.
        if (c.sortType != 0)
            choose(form.queryPage.r2, c.sortColumn);
        const int active = c.boxes.back().k;  // the box last worked in

        QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);

        // The grid stays bound to Adodc1 after every search, whether or not it finds anything.
        EXPECT_EQ(form.DataGrid4->dataSource(), form.Adodc1) << c.what;
        EXPECT_EQ(foundFirstFields(form), c.found) << c.what;
        // Text11 holds the count of records found, so the empty cases expect "0".
        EXPECT_EQ(form.queryPage.Text11->text(), QString::number(c.found.size())) << c.what;
        // After the click on Command8, the focus is expected back in the box last typed in.
        EXPECT_EQ(focusedFilterBox(form), active) << c.what;
        // An empty result must warn with kNoMatch and leave kFound out of the status. A search
        // that finds records must show no message at all. A box of blanks counts as filled, so it
        // reaches kNoMatch rather than kNoText.
        if (c.found.isEmpty()) {
            EXPECT_EQ(f.messages.warnings(), QStringList{kNoMatch}) << c.what;
            EXPECT_NE(f.status(), kFound) << c.what;
        } else {
            EXPECT_TRUE(f.messages.shown().empty()) << c.what;
            EXPECT_EQ(f.status(), kFound) << c.what;
        }
        // The table still holds all eight rows after every case, including those whose text holds
        // quotes and statement fragments.
        EXPECT_EQ(f.home.columnValues(1).size(), 8) << c.what << ": the table is intact";
    }
}

TEST(FindRecords, TheStatementBindsThePatternsAndOrdersAfterABlank)
{
    Fixture f;
    Form1& form = *f.form;
    fillBoxes(form, {{1, 0, "ab"}, {2, 1, "x'"}});
    choose(form.queryPage.r1, 2);
    choose(form.queryPage.r2, 1);
    // Moving the focus to Combo7 first lets the last check show that the search itself puts the
    // focus back on box 2.
    form.queryPage.Combo7->setFocus();
    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);

    // The statement selects a1 to a21, starts its WHERE with a21, and adds each box's condition
    // after it with AND. r1 item 2 with r2 item 1 gives the ORDER BY on a2 descending.
    QString expected = "SELECT a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21 "
                       "FROM table1 WHERE a21";
    expected += " AND a1 LIKE ? AND a2 LIKE ?";
    for (int k = 3; k <= 10; ++k)  // an empty box's "%%" matches every value but NULL
        expected += QStringLiteral(" AND a%1 IS NOT NULL").arg(k);
    expected += " ORDER BY a2 DESC";
    EXPECT_EQ(form.Adodc1->recordSourceText(), expected);
    // The box texts are bound values, not part of the statement text. 'Contains' wraps the text in
    // %...%, 'starts with' appends %, and the apostrophe in x' stays as typed.
    const QStringList values = {"%ab%", "x'%"};
    EXPECT_EQ(form.Adodc1->recordSource()->values, values);
    // The focus went back to the active box, box 2.
    EXPECT_EQ(focusedFilterBox(form), 2);
}

TEST(FindRecords, AllBoxesEmptyWarnsAndSearchesNothing)
{
    Fixture f;
    Form1& form = *f.form;
    // A first search by box 3, ending in z, finds four records. Its statement is what the refused
    // search must leave unchanged.
    fillBoxes(form, {{3, 2, "z"}});
    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);
    ASSERT_EQ(form.queryPage.Text11->text(), "4");
    const QString statement = form.Adodc1->recordSourceText();
    // Emptying box 3 leaves every box empty. Box 3 is still the active box, so the focus is
    // expected to return there.
    test::typeInto(form, 3, "");
    form.queryPage.Combo7->setFocus();
    f.messages.clear();

    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);

    EXPECT_EQ(f.messages.warnings(), QStringList{kNoText});
    EXPECT_EQ(focusedFilterBox(form), 3);
    EXPECT_EQ(form.queryPage.Text11->text(), "4");
    EXPECT_EQ(form.DataGrid4->dataSource(), form.Adodc1);
    EXPECT_EQ(form.Adodc1->recordSourceText(), statement);
}

TEST(FindRecords, ARefusedStatementKeepsThePreviousResult)
{
    Fixture f;
    Form1& form = *f.form;
    fillBoxes(form, {{1, 0, "ab"}});
    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);
    ASSERT_EQ(form.queryPage.Text11->text(), "4");
    const QString statement = form.Adodc1->recordSourceText();
    // Renaming the table makes the next statement fail on the database while the 'ab' result is
    // still loaded.
    f.home.execute("ALTER TABLE table1 RENAME TO gone");
    test::typeInto(form, 1, "cab");
    f.messages.clear();

    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);

    // Exactly one warning is expected. Only its start is compared.
    ASSERT_EQ(f.messages.warnings().size(), 1);
    EXPECT_TRUE(f.messages.warnings()[0].startsWith("The Database Could Not Be Read ! "));
    // Count, binding, loaded rows and statement all stay those of the earlier 'ab' search.
    EXPECT_EQ(form.queryPage.Text11->text(), "4");
    EXPECT_EQ(form.DataGrid4->dataSource(), form.Adodc1);
    EXPECT_EQ(form.Adodc1->recordCount(), 4);
    EXPECT_EQ(form.Adodc1->recordSourceText(), statement);
    EXPECT_EQ(focusedFilterBox(form), 1);
}

TEST(FindRecords, AResultWhoseRestCannotBeReadIsAFailedSearch)
{
    Fixture f;
    Form1& form = *f.form;
    test::addNamedRecords(f.home, 1, 600);  // a filter by box 1 alone finds them when their ten fields hold values
    // These updates give the 600 named records values in a4 to a10, so that searching by box 1
    // alone keeps them through the IS NOT NULL conditions.
    f.home.execute("UPDATE table1 SET a4 = 'v', a5 = 'v', a6 = 'v', a7 = 'v', a8 = 'v', a9 = 'v', a10 = 'v' "
                   "WHERE a1 LIKE 'r%'");
    fillBoxes(form, {{1, 0, "ab"}});
    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);
    ASSERT_EQ(form.queryPage.Text11->text(), "4");
    const QString statement = form.Adodc1->recordSourceText();
    // The timer is stopped so this message would still show after the search. The later status
    // check then proves that the failed search did not replace it.
    form.ShowStatusMessage(" Earlier message");
    form.Timer1->stop();  // the message stays through the wait
    f.messages.clear();
    // Another program's write keeps its lock: the records found past the first
    // screen cannot be read, on the loader's connection nor on the program's.
    test::HeldCommit other(form.database(), "UPDATE table1 SET a9 = 'x'");
    // The other write must already be waiting before the search starts, or the read would not be
    // blocked.
    ASSERT_TRUE(other.waiting());
    other.releaseReadOnWait(*form.Adodc1);
    test::typeInto(form, 1, "r");

    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);
    EXPECT_EQ(focusedFilterBox(form), 1);
    QCoreApplication::processEvents();  // no second warning comes

    ASSERT_EQ(f.messages.warnings().size(), 1);
    EXPECT_TRUE(f.messages.warnings()[0].startsWith("The Database Could Not Be Read ! "));
    // The search falls back to the 'ab' result: four rows in the grid's model, the same statement,
    // and Adodc1 no longer loading.
    EXPECT_EQ(form.queryPage.Text11->text(), "4");
    EXPECT_EQ(f.status(), " Earlier message");
    EXPECT_EQ(form.DataGrid4->dataSource(), form.Adodc1);
    EXPECT_EQ(form.DataGrid4->view()->model()->rowCount(), 4);
    EXPECT_EQ(form.Adodc1->recordSourceText(), statement);
    EXPECT_FALSE(form.Adodc1->loading());
}

TEST(FindRecords, EnterF11AndF12TypedInABoxRunThePageButtonsThroughTheMainWindow)
{
    Fixture f;
    Form1& form = *f.form;
    test::typeInto(form, 1, "ab");
    test::typeInto(form, 2, "x");

    // Return in a box runs the search as Command8 does, and the focus stays in that box.
    QTest::keyClick(filterBox(form, 2), Qt::Key_Return);
    EXPECT_EQ(form.queryPage.Text11->text(), "4");
    EXPECT_EQ(f.status(), kFound);
    EXPECT_EQ(focusedFilterBox(form), 2);

    QTest::keyClick(filterBox(form, 2), Qt::Key_F11);  // clears the active box only
    EXPECT_EQ(filterBox(form, 2)->text(), "");
    EXPECT_EQ(filterBox(form, 1)->text(), "ab");
    EXPECT_EQ(focusedFilterBox(form), 2);

    // F12 is pressed in box 3, yet the focus afterwards goes to box 1.
    test::typeInto(form, 3, "z");
    QTest::keyClick(filterBox(form, 3), Qt::Key_F12);  // clears every box
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(filterBox(form, k)->text(), "") << k;
    EXPECT_EQ(focusedFilterBox(form), 1);

    f.messages.clear();
    QTest::keyClick(filterBox(form, 1), Qt::Key_Enter);  // the keypad's Enter, every box empty
    EXPECT_EQ(f.messages.warnings(), QStringList{kNoText});
    EXPECT_EQ(form.queryPage.Text11->text(), "4");

    // With the page reset its buttons are disabled: the keys run nothing.
    ResetAdvancedSearchPanel(form);
    // Combo7 takes the focus, so the keys below arrive with no filter box active.
    form.queryPage.Combo7->setFocus();
    f.messages.clear();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_F11, Qt::Key_F12})
        QTest::keyClick(form.queryPage.Combo7, key);
    EXPECT_TRUE(f.messages.shown().empty());
    // Text11 back at "0" and Combo7 showing its prompt confirm that the reset took effect.
    EXPECT_EQ(form.queryPage.Text11->text(), "0");
    EXPECT_EQ(form.queryPage.Combo7->text(), "Select For Accounts !");
}

TEST(QueryGridDetail, ShowsTheCurrentRecordTitledWithTheChosenAccount)
{
    test::TestHome home;
    // The settings give account 2 the title Suppliers and name its first field Code. The detail
    // message uses both.
    home.writeSettings("[Account2]\nCaption=Suppliers\n[Data2]\nCaption1=Code\n");
    // s3 is the only record with a second field, so the detail of row 2 shows 'third' under its
    // label.
    std::vector<std::vector<QString>> records = {{"s1"}, {"s2"}, {"s3", "third"}};
    for (auto& record : records)
        record.resize(10);
    home.addRecords(2, records);
    test::MessageRecorder messages;
    Form1 form;
    test::openQueryPage(form);
    QTableView* view = form.DataGrid4->view();
    auto activate = [&](int row) {
        // Row -1 double-clicks near the bottom of the viewport, below any row. Any other row is
        // hit at the centre of its first cell.
        const QPoint at = row < 0 ? QPoint(5, view->viewport()->height() - 3)
                                  : view->visualRect(view->model()->index(row, 0)).center();
        test::doubleClick(view->viewport(), at);
    };

    activate(-1);  // no account chosen: nothing at all
    EXPECT_TRUE(messages.shown().empty());

    choose(form.queryPage.Combo7, 1);
    activate(-1);  // chosen, not searched yet: the warning
    ASSERT_EQ(messages.warnings().size(), 1);
    EXPECT_EQ(messages.warnings()[0], "No Selected a Record in This Account ! \rPlease Select a Record ! ");

    test::typeInto(form, 1, "s");
    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);
    messages.clear();
    activate(2);
    ASSERT_EQ(messages.shown().size(), 1u);
    // The detail is a single information box titled with the account's caption, listing each field
    // as label and value followed by a carriage return.
    EXPECT_EQ(messages.shown()[0].kind, MessageKind::Information);
    EXPECT_EQ(messages.shown()[0].title, "Suppliers");
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Code: s3 \rSeller's Name: third \r"));

    // Another account chosen: its empty grid warns, never showing the first account's record.
    choose(form.queryPage.Combo7, 2);
    messages.clear();
    activate(0);
    EXPECT_EQ(messages.warnings().size(), 1);
}
