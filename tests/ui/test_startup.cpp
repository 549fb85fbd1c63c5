/*
 * Checks what building a Form1 leaves on screen and in the data layer: tab and account names, grid
 * captions and widths, the two sort lists, which grids are bound and with what query, and the
 * status panel. Each test makes a fresh TestHome and may write a settings file, rows or a broken
 * database into it. It creates a MessageRecorder before the form, so any box shown during the load
 * is caught, then builds the form and reads it back. Table-driven tests make a new home per case,
 * so no case sees another case's files.
 */
#include <QGroupBox>
#include <QLabel>
#include "editor/RecordEditor.h"
#include "settings/IniStore.h"
// The main window's load: names, captions, widths, sort lists and account 1 as
// the settings file and the database leave them.
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "widgets/StatusPanel.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

// Collects column 0 of every record the grid's data source holds, in the source's order. An
// unbound grid gives an empty list, which the load test compares with the empty `shown` of its
// unbound cases.
QStringList gridFirstColumn(const DataGrid& grid)
{
    QStringList values;
    DataSource* source = grid.dataSource();
    // The `source &&` in the condition ends the loop at once when the grid has no data source,
    // instead of dereferencing null.
    for (int i = 0; source && i < source->recordCount(); ++i)
        values << source->row(i).values[0];
    return values;
}

// Lists every item text of a combo list in order, so a whole list is checked in one comparison,
// for example the single "No Row Process !" item.
QStringList items(const ComboList& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

}  // namespace

// With no settings file the load falls back to built-in texts and widths for all three accounts.
// It must not create the settings file, though the database file does exist afterwards.
TEST(Startup, WithoutASettingsFileEveryDefaultShowsAndNoFileIsWritten)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;

    EXPECT_EQ(form.SSTab1->count(), 5);
    const QStringList tabs = {"Stock Account", "Seller Account", "Customer Account", "Advanced Searching",
                              "Visual Settings"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i < 3 ? form.accountName(form.account(i + 1)) : form.SSTab1->tabText(i), tabs[i]);
    EXPECT_EQ(form.SSTab1->currentIndex(), 0);

    struct Expected {
        QString mainTable, column1, column2, column7;
    } expected[] = {
        {"Arvel's Hardware and Software Company", "Stock Code", "Stock Name", "Stock Sale Price"},
        {"Bodri's Hardware and Software Company", "Seller Code", "Seller's Name", "Seller's Mobile Telephone"},
        {"Cendro's Hardware and Software Company", "Customer Code", "Customer's Name",
         "Customer's Mobile Telephone"},
    };
    for (Account& account : form.accounts()) {
        // Account numbers run 1 to 3, so number - 1 picks the matching row of `expected`.
        const Expected& e = expected[account.number - 1];
        EXPECT_EQ(account.grid->caption(), e.mainTable);
        EXPECT_EQ(account.grid->columnCaption(0), e.column1);
        EXPECT_EQ(account.grid->columnCaption(1), e.column2);
        EXPECT_EQ(account.grid->columnCaption(6), e.column7);
        // Columns past the seventh get numbered placeholder captions, numbered as index minus 6:
        // index 7 gives "No Title1" and index 19 gives "No Title13".
        EXPECT_EQ(account.grid->columnCaption(7), "No Title1");
        EXPECT_EQ(account.grid->columnCaption(19), "No Title13");
        for (int c = 0; c < 20; ++c)
            EXPECT_EQ(account.grid->columnWidth(c), 2000);
        EXPECT_EQ(account.sortType->currentIndex(), 0);
        EXPECT_EQ(account.sortType->text(), "Do Not Sort The Records");
        // With no saved sort, the column list holds only the placeholder item and the tag that
        // would name a field stays empty.
        EXPECT_EQ(items(*account.sortColumn), QStringList({"No Row Process !"}));
        EXPECT_EQ(account.sortColumn->currentIndex(), 0);
        EXPECT_EQ(account.sortColumn->tag(), "");
        EXPECT_EQ(account.innerStrip->currentIndex(), 0);
    }

    // Account 1 is loaded in key order; accounts 2 and 3 wait for their tab.
    EXPECT_EQ(form.DataGrid1->dataSource(), form.Adodc1);
    // The query reads a1 to a21 and orders by a21. The bare WHERE a21 drops rows whose a21 is 0,
    // which is why the load test's 'zero key' row never shows.
    EXPECT_EQ(form.Adodc1->recordSourceText(),
              "SELECT a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21 FROM table1 "
              "WHERE a21 ORDER BY a21 ASC");
    for (const DataGrid* grid : {form.DataGrid2, form.DataGrid3, form.DataGrid4})
        EXPECT_EQ(grid->dataSource(), nullptr);
    // recordSource is an optional, and empty means no query was ever set for that source.
    EXPECT_FALSE(form.Adodc2->recordSource().has_value());
    EXPECT_FALSE(form.Adodc3->recordSource().has_value());

    // Combo18's tag is the text the Transparency value leaves: 255 here by default, and "180" in
    // the next test, where the saved "  180 " loses its blanks.
    EXPECT_EQ(form.Combo18->tag(), "255");
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Ledgora 2.0 - Powered By Microsoft");
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_TRUE(messages.shown().empty());  // an empty table at start-up is no warning
    // The load only reads settings, while the database file is created if it is missing.
    EXPECT_FALSE(home.settingsFileExists());
    EXPECT_TRUE(QFile::exists(home.databaseFile()));
}

TEST(Startup, SavedNamesCaptionsAndWidthsAreApplied)
{
    test::TestHome home;
    // Section and key names match without regard to case: "[account2] caption=" sets account 2 to
    // an empty caption. Widths show three rejections and one keep: "abc" is no number, -20 is
    // refused by the grid, and 19999.5 is kept with its fraction.
    home.writeSettings(
        "[Account1]\nCaption=Goods\n[account2]\ncaption=\n"
        "[Company Name3]\nName= Cendro Ltd \n"
        "[Data1]\nCaption1=Code\nCaption9=Ninth\nCaption3=\nLenght1=350\nLenght2=abc\nLenght4=-20\n"
        "[Data2]\nLenght3=350\nLenght20=19999.5\n"
        "[Transparency]\nValue=  180 \n");
    test::MessageRecorder messages;
    Form1 form;

    EXPECT_EQ(form.accountName(form.account(1)), "Goods");
    EXPECT_EQ(form.accountName(form.account(2)), "");  // present and empty: an empty caption
    EXPECT_EQ(form.accountName(form.account(3)), "Customer Account");
    // The saved company name is shown with its surrounding blanks trimmed.
    EXPECT_EQ(form.DataGrid3->caption(), "Cendro Ltd");
    EXPECT_EQ(form.DataGrid1->columnCaption(0), "Code");
    // A key that is present but empty gives an empty caption, not the numbered placeholder that a
    // missing key gets.
    EXPECT_EQ(form.DataGrid1->columnCaption(2), "");
    EXPECT_EQ(form.DataGrid1->columnCaption(7), "No Title1");  // Caption8 missing
    EXPECT_EQ(form.DataGrid1->columnCaption(8), "Ninth");
    EXPECT_EQ(form.DataGrid1->columnWidth(0), 350);
    EXPECT_EQ(form.DataGrid1->columnWidth(1), 2000);  // not a number: the default
    EXPECT_EQ(form.DataGrid1->columnWidth(3), 2000);  // refused by the grid: the default
    EXPECT_EQ(form.DataGrid2->columnWidth(2), 350);
    EXPECT_EQ(form.DataGrid2->columnWidth(19), 19999.5);
    EXPECT_EQ(form.DataGrid2->columnWidth(0), 2000);
    EXPECT_EQ(form.Combo18->tag(), "180");
    // The sort column list is filled from the captions the grid shows.
    EXPECT_TRUE(messages.shown().empty());
}

// Each case writes one saved type and one saved column caption for account 1, then checks which
// items become current and what tag results. A type is matched exactly, so another case or a
// quoted trailing blank leaves no item current (-1). The caption lookup is exact too. Among
// duplicate captions the lower column wins, and an empty saved caption finds the empty Caption12.
// The tag is "a" plus the column number, so index 9 gives "a10".
TEST(Startup, SortListsShowTheSavedSort)
{
    struct Case {
        const char* what;
        QString type, table;
        int typeIndex;
        bool twentyCaptions;
        int columnIndex;
        QString tag;
    } cases[] = {
        {"defaults", "Do Not Sort The Records", "No Row Process !", 0, false, 0, ""},
        {"Z to A by column 1", "Sort Z to A The Records", "Stock Code", 2, true, 0, "a1"},
        {"unsorted keeps a saved caption", "Do Not Sort The Records", "Stock Statement", 0, true, 4, "a5"},
        {"sorting type with no column", "Sort A to Z The Records", "No Row Process !", 1, false, 0, ""},
        {"column 20", "Sort A to Z The Records", "No Title13", 1, true, 19, "a20"},
        {"type in other case", "sort a to z the records", "Stock Code", -1, true, 0, "a1"},
        {"type with a trailing blank in quotes", "\"Sort A to Z The Records \"", "Stock Code", -1, true, 0, "a1"},
        {"caption in other case", "Sort A to Z The Records", "stock code", 1, true, -1, ""},
        {"duplicate captions: the lower column", "Sort A to Z The Records", "Twin", 1, true, 9, "a10"},
        {"empty table value: the empty caption", "Sort A to Z The Records", "", 1, true, 11, "a12"},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        // Caption10 and Caption15 share "Twin" and Caption12 is empty, which the duplicate and
        // empty-caption cases rely on.
        home.writeSettings("[Data1]\nCaption10=Twin\nCaption15=Twin\nCaption12=\n[RowType1]\nType=" + c.type +
                           "\n[RowTypeTable1]\nTable=" + c.table + "\n");
        test::MessageRecorder messages;
        Form1 form;
        EXPECT_EQ(form.p1->currentIndex(), c.typeIndex) << c.what;
        EXPECT_EQ(form.p1->count(), 3) << c.what;
        // The column list is filled with all twenty captions whenever the saved caption is not the
        // placeholder, even when the type matched nothing or is unsorted.
        EXPECT_EQ(form.p11->count(), c.twentyCaptions ? 20 : 1) << c.what;
        EXPECT_EQ(form.p11->currentIndex(), c.columnIndex) << c.what;
        EXPECT_EQ(form.p11->tag(), c.tag) << c.what;
        // The column list holds the captions the grid shows, in column order.
        for (int k = 0; c.twentyCaptions && k < 20; ++k)
            EXPECT_EQ(form.p11->itemText(k), form.DataGrid1->columnCaption(k)) << c.what << " " << k;
        if (c.twentyCaptions) {
            // These pin concrete captions as well: the default first caption, the lower "Twin" at
            // index 9, the empty one at 11 and the last placeholder.
            EXPECT_EQ(form.p11->itemText(0), "Stock Code") << c.what;
            EXPECT_EQ(form.p11->itemText(9), "Twin") << c.what;
            EXPECT_EQ(form.p11->itemText(11), "") << c.what;
            EXPECT_EQ(form.p11->itemText(19), "No Title13") << c.what;
        }
        // The other accounts keep their defaults.
        EXPECT_EQ(form.p2->text(), "Do Not Sort The Records") << c.what;
        EXPECT_EQ(form.p22->text(), "No Row Process !") << c.what;
        EXPECT_TRUE(messages.shown().empty()) << c.what;
    }
}

// Four rows are added in the order b, Ä, a, C. Unsorted shows that insertion order. A to Z gives
// a, b, C, Ä, so upper-case C sorts after lower-case b rather than first by raw code, and Z to A
// is the exact reverse. A caption that matches nothing, a sort type with the placeholder column,
// or an unknown type leave the grid unbound with no query and no message.
TEST(Startup, Account1LoadsInItsSavedOrderOrStaysEmptyWithoutAWord)
{
    struct Case {
        const char* what;
        QString type, table;
        QStringList shown;  // empty with `bound` false: the grid stays unbound
        bool bound;
    } cases[] = {
        {"insertion order", "Do Not Sort The Records", "No Row Process !", {"b", "Ä", "a", "C"}, true},
        {"A to Z, case and accents ignored", "Sort A to Z The Records", "Stock Code", {"a", "b", "C", "Ä"}, true},
        {"Z to A", "Sort Z to A The Records", "Stock Code", {"Ä", "C", "b", "a"}, true},
        {"unsorted ignores the column", "Do Not Sort The Records", "Stock Code", {"b", "Ä", "a", "C"}, true},
        {"no caption matches", "Sort A to Z The Records", "Nothing Like It", {}, false},
        {"sorting type without a column", "Sort Z to A The Records", "No Row Process !", {}, false},
        {"no sort type", "Sort Everything", "Stock Code", {}, false},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        home.addRecords(1, {{"b"}, {"Ä"}, {"a"}, {"C"}});
        // A row with key 0 is added to every case, and it shows in none of them.
        home.execute("INSERT INTO table1 (a1, a21) VALUES ('zero key', 0)");
        home.writeSettings("[RowType1]\nType=" + c.type + "\n[RowTypeTable1]\nTable=" + c.table + "\n");
        test::MessageRecorder messages;
        Form1 form;
        // Bound means both a data source on the grid and a query on the source, so the two checks
        // must agree with `bound`.
        EXPECT_EQ(form.DataGrid1->dataSource() != nullptr, c.bound) << c.what;
        EXPECT_EQ(gridFirstColumn(*form.DataGrid1), c.shown) << c.what;
        EXPECT_EQ(form.Adodc1->recordSource().has_value(), c.bound) << c.what;
        EXPECT_TRUE(messages.shown().empty()) << c.what;
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Ledgora 2.0 - Powered By Microsoft");
        EXPECT_FALSE(form.Timer1->isActive());
    }
}

// Two broken databases: text that is no database at all, and a real database that lacks table1.
// The load must warn once, naming the file and the driver's problem, leave the grid unbound, and
// leave the file's bytes unchanged.
TEST(Startup, ADamagedOrForeignDatabaseIsReportedAndLeftAsItWas)
{
    struct Case {
        const char* what;
        QByteArray content;
        QString problem;
    } cases[] = {
        {"not a database", QByteArray("Name;Price\nHammer;12\n").repeated(300), "file is not a database"},
        {"foreign database", QByteArray(), "no such table: table1"},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        // Empty content selects the database case, which is built through the program's own
        // execute calls.
        if (c.content.isEmpty()) {
            home.execute("CREATE TABLE placeholder (x)");  // a database made by the program...
            home.execute("DROP TABLE table1");             // ...that lost its first table
        } else {
            // The folder may not exist yet in a fresh home, so it is made before the file is
            // written.
            QDir().mkpath(QFileInfo(home.databaseFile()).absolutePath());
            QFile f(home.databaseFile());
            f.open(QIODevice::WriteOnly);
            f.write(c.content);
        }
        // The hash reads the file afresh on each call, so it can be taken before the form is built
        // and again after it is destroyed.
        auto hash = [&] {
            QFile f(home.databaseFile());
            f.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        };
        const QByteArray before = hash();
        test::MessageRecorder messages;
        {
            Form1 form;
            ASSERT_EQ(messages.warnings().size(), 1) << c.what;
            EXPECT_TRUE(messages.warnings()[0].startsWith("The Database Could Not Be Read ! \r")) << c.what;
            EXPECT_TRUE(messages.warnings()[0].contains(home.databaseFile())) << c.what;
            EXPECT_TRUE(messages.warnings()[0].contains(c.problem)) << qPrintable(messages.warnings()[0]);
            EXPECT_EQ(form.DataGrid1->dataSource(), nullptr) << c.what;
            // Row -1 means the grid has no current row.
            EXPECT_EQ(form.DataGrid1->row(), -1) << c.what;

            // The next sort tries again, and says so again.
            QTest::mouseClick(form.pb1a, Qt::LeftButton);
            // The failed open is not remembered: each sort attempt reopens the database and warns
            // again.
            EXPECT_EQ(messages.warnings().size(), 2) << c.what;
        }
        EXPECT_EQ(hash(), before) << c.what;
    }
}

// Reading all account, company and column keys must read the settings file from disk only once.
// Texts from it are shown as written, with no markup or shortcut meaning.
TEST(Startup, TheLoadParsesTheSettingsFileOnceAndShowsSettingsTextsLiterally)
{
    test::TestHome home;
    home.writeSettings("[Account1]\nCaption=Tom & Jerry\n[Company Name1]\nName=<i>Fine</i> Goods\n"
                       "[Data1]\nCaption1=Nuts & Bolts\n");
    test::MessageRecorder messages;
    const int before = IniFile::fileReadCount();
    Form1 form;
    EXPECT_EQ(IniFile::fileReadCount() - before, 1);

    EXPECT_EQ(form.accountName(form.account(1)), "Tom & Jerry");
    // Qt shows "&&" as a single "&", so the doubling keeps "&" from marking a keyboard shortcut on
    // the tab.
    EXPECT_EQ(form.SSTab1->tabText(0), "Tom && Jerry");  // "&&" shows one "&", no shortcut mark
    EXPECT_EQ(form.DataGrid1->caption(), "<i>Fine</i> Goods");
    // Plain text format keeps "<i>" from being drawn as rich text.
    for (const QLabel* label : form.DataGrid1->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << qPrintable(label->text());
    for (const StatusPanel* panel : form.sb1->findChildren<StatusPanel*>())
        EXPECT_EQ(panel->textFormat(), Qt::PlainText) << qPrintable(panel->text());
    // The record editor in Add mode titles its first frame with the first column's caption,
    // doubled "&" included.
    const auto editor = PrepareRecordEditor(form, RecordEditorMode::Add);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->frames[0]->title(), "Nuts && Bolts");
    EXPECT_TRUE(messages.shown().empty());
}
