// The record editor: opening in each mode, saving, deleting, its keys and its
// refusals, driven through its real controls.
#include "window/Form1.h"
#include "currency/CurrencyTimer.h"
#include "window/StatusBar.h"
#include "currency/CurrencyDisplay.h"
#include "editor/RecordDetail.h"
#include "editor/RecordEditor.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "widgets/TypingLimit.h"
#include "support/ControlDriver.h"
#include "support/EditorDriver.h"
#include "support/MessageRecorder.h"
#include "support/QueryPageDriver.h"
#include "support/TestHome.h"
#include "support/UserLocale.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

using test::boxTexts;
using test::focusedBox;
using test::openEditor;
using test::press;
using test::Record;
using test::recordList;
using test::recordOf;
using test::showAccount;
using test::statusText;
using test::typeInto;

// The grid the user acts from: account 1's own grid, or the query grid after a
// "Find Records" whose first box holds "1" (every record of recordOf's).
DataGrid* gridOfAccountOne(Form1& form, bool queryPage)
{
    // Account 1's own grid needs no setup; the query path first fills the query page's controls
    // and searches, so that DataGrid4 lists account 1's records.
    if (!queryPage)
        return form.DataGrid1;
    test::openQueryPage(form);
    // Combo7 and Combo8 are set by index, so a change to the order of either list changes what
    // this search does.
    test::choose(form.queryPage.Combo7, 0);
    test::typeInto(form, 1, "1");
    test::choose(form.queryPage.Combo8, 0);  // contains
    // Clicking Command8 runs the search, and DataGrid4 is returned only after it has been filled.
    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);
    return form.DataGrid4;
}

}  // namespace

TEST(RecordEditorOpening, EachModeCaptionsFillsAndDisablesTheEditor)
{
    // Add starts from empty boxes, while Update and Delete load the selected record; Delete alone
    // disables the clearing buttons and every box.
    struct ModeCase {
        RecordEditorMode mode;
        QString prefix;
        bool boxesFilled;
        bool clearing, remove, save, saveNew;  // com1+com2 and the boxes, com3, com4, com5
    };
    const ModeCase cases[] = {
        {RecordEditorMode::Add, "Add New Record For ", false, true, false, false, true},
        {RecordEditorMode::Update, "Update Record For ", true, true, false, true, false},
        {RecordEditorMode::Delete, "Delete Record For ", true, false, true, false, false},
    };
    // At 150 characters this is longer than the 120-character typing limit, so the check shows
    // that a stored value reaches its box whole rather than cut at the limit.
    const QString longValue(150, QLatin1Char('w'));
    // Each of the three accounts gets a fresh home and form; the editor's object name is Form plus
    // n + 3, so account 1 opens Form4 and account 3 opens Form6.
    for (int n = 1; n <= 3; ++n) {
        test::TestHome home;
        // The account caption follows the mode prefix in the window title, and Caption20 names the
        // twentieth column, which the last frame must carry.
        home.writeSettings(QStringLiteral("[Account%1]\nCaption=Named Book\n[Data%1]\nCaption20=Last Column\n").arg(n));
        Record second = recordOf("s");
        second[4] = longValue;
        home.addRecords(n, {recordOf("f"), second, recordOf("t")});
        // Field aK is box K and index K - 1 of a Record, so this NULL in a9 lands at index 8 of
        // the expected list.
        home.execute(QStringLiteral("UPDATE table%1 SET a9 = NULL WHERE a1 = 's1'").arg(n));
        test::MessageRecorder messages;
        Form1 form;
        Account& account = form.account(n);
        showAccount(form, account);
        // The index is zero-based, so record 1 is the second one inserted, which holds the long
        // value and the NULL.
        account.source->setCurrentRecord(1);
        // All three modes open on the same form, one after another; each editor is closed before
        // the next one opens.
        for (const ModeCase& c : cases) {
            const auto editor = openEditor(form, c.mode);
            const QString context = QStringLiteral("account %1, %2").arg(n).arg(c.prefix);
            ASSERT_TRUE(editor) << qPrintable(context);
            EXPECT_EQ(editor->objectName(), QStringLiteral("Form%1").arg(n + 3)) << qPrintable(context);
            EXPECT_EQ(editor->windowTitle(), c.prefix + "Named Book") << qPrintable(context);
            // Every frame takes its title from the grid's caption for the same column, so the grid
            // and the editor show the same name.
            for (int k = 1; k <= kUserFieldCount; ++k)
                EXPECT_EQ(editor->frames[std::size_t(k - 1)]->title(), account.grid->columnCaption(k - 1))
                    << qPrintable(context);
            EXPECT_EQ(editor->frames[19]->title(), "Last Column") << qPrintable(context);

            // Add expects twenty empty strings, while Update and Delete expect the second record
            // as loaded.
            Record expected = c.boxesFilled ? second : Record(kUserFieldCount);
            if (c.boxesFilled)
                expected[8] = "";  // NULL shows as an empty box
            EXPECT_EQ(boxTexts(*editor), recordList(expected)) << qPrintable(context);

            EXPECT_EQ(editor->com1->isEnabled(), c.clearing) << qPrintable(context);
            EXPECT_EQ(editor->com2->isEnabled(), c.clearing) << qPrintable(context);
            EXPECT_EQ(editor->com3->isEnabled(), c.remove) << qPrintable(context);
            EXPECT_EQ(editor->com4->isEnabled(), c.save) << qPrintable(context);
            EXPECT_EQ(editor->com5->isEnabled(), c.saveNew) << qPrintable(context);
            for (const QLineEdit* box : editor->boxes)
                EXPECT_EQ(box->isEnabled(), c.clearing) << qPrintable(context);
            // focusedBox answers 0 when no box has the focus, which is the Delete case, where
            // every box is disabled.
            EXPECT_EQ(focusedBox(*editor), c.clearing ? 1 : 0) << qPrintable(context);
            editor->close();
        }
        EXPECT_TRUE(messages.shown().empty());
        // Opening and closing editors in every mode leaves the grid on the record chosen before
        // and raises no message.
        EXPECT_EQ(account.source->currentRecord(), 1);
    }
}

TEST(RecordEditorOpening, ButtonsLookAndBoxColours)
{
    struct ButtonCase {
        // A pointer to member lets one table walk the same five buttons of whichever editor is
        // open.
        QPushButton* RecordEditor::*button;
        const char* caption;
        const char* toolTip;
    };
    const ButtonCase buttons[] = {{&RecordEditor::com1, "Clear Active Box", " F11 "},
                                  {&RecordEditor::com2, "Clear All Boxes", " F12 "},
                                  {&RecordEditor::com3, "Delete", " Enter "},
                                  {&RecordEditor::com4, "Save", " Enter "},
                                  {&RecordEditor::com5, "Save New", " Enter "}};
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    // Each account is reached by switching the main tab to it, because openEditor opens on the
    // account of the tab that is shown.
    for (Account& account : form.accounts()) {
        form.SSTab1->setCurrentIndex(account.mainTab);
        const auto editor = openEditor(form, RecordEditorMode::Add);
        ASSERT_TRUE(editor);
        for (const ButtonCase& b : buttons) {
            QPushButton* button = (*editor).*b.button;
            EXPECT_EQ(button->text(), b.caption);
            EXPECT_EQ(button->toolTip(), b.toolTip);
            // No button is default or auto-default, so QDialog hands Enter to no button; the Enter
            // tests below rely on the editor itself running the one enabled action.
            EXPECT_FALSE(button->autoDefault());
            EXPECT_FALSE(button->isDefault());
            // Buttons, like the boxes below, are kept out of the Tab chain, which the editor's own
            // Tab handling walks box to box instead.
            EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus);
        }
        for (int k = 1; k <= kUserFieldCount; ++k) {
            // Box 7 of account 3 alone has the other base colour; every other box of every account
            // uses the same one.
            const QColor expected = account.number == 3 && k == 7 ? QColor(255, 255, 225) : QColor(252, 254, 237);
            EXPECT_EQ(editor->box(k)->palette().color(QPalette::Base), expected) << k;
            // An empty Add editor gives every box the 120-character limit.
            EXPECT_EQ(typingLimit(editor->box(k)), 120);
            EXPECT_FALSE(editor->box(k)->focusPolicy() & Qt::TabFocus);
        }
    }
}

TEST(RecordEditorOpening, TransparencyFollowsTheLevelInTheListsTag)
{
    // A valid tag maps to an opacity of level / 255, so "200" gives about 0.784 and "160" about
    // 0.627. A level above 255, a negative one, letters, an empty tag and "1e99" all leave the
    // editor fully opaque.
    const struct {
        QString tag;
        double opacity;
    } cases[] = {{"255", 1.0}, {"200", 200 / 255.0}, {"160", 160 / 255.0}, {"300", 1.0},
                 {"-5", 1.0},  {"abc", 1.0},         {"", 1.0},           {"1e99", 1.0}};
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    for (const auto& c : cases) {
        // The tag is changed before each editor is prepared, and a new editor is built for every
        // case.
        form.Combo18->setTag(c.tag);
        const auto editor = PrepareRecordEditor(form, RecordEditorMode::Add);
        ASSERT_TRUE(editor);
        EXPECT_NEAR(editor->windowOpacity(), c.opacity, 0.01) << qPrintable(c.tag);
    }
}

TEST(RecordEditorOpening, NoAccountOrNoSelectedRecordOpensNothing)
{
    test::TestHome home;
    // With table 1 left empty, account 1's grid has no current row.
    home.addRecords(1, {});
    test::MessageRecorder messages;
    Form1 form;
    const QString warning = "No Selected a Record in This Account ! \rPlease Select a Record ! ";

    // An account whose grid has no current row: Update and Delete warn, Add opens.
    for (RecordEditorMode mode : {RecordEditorMode::Update, RecordEditorMode::Delete}) {
        messages.clear();
        // Update and Delete need a selected record, so each is refused with exactly one warning
        // titled Ledgora, whose text \r splits into two lines.
        EXPECT_FALSE(PrepareRecordEditor(form, mode));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning);
        EXPECT_EQ(messages.shown()[0].title, "Ledgora");
        EXPECT_EQ(messages.shown()[0].text, warning);
    }
    // Add needs no record, so the same empty account still opens an editor.
    EXPECT_TRUE(PrepareRecordEditor(form, RecordEditorMode::Add));

    // The query page names no account, and the visual settings page none at all.
    messages.clear();
    // Neither page belongs to an account, so every mode is refused there, and silently, unlike the
    // warnings above.
    for (int tab : {int(Form1::AdvancedSearchingPage), int(Form1::VisualSettingsPage)}) {
        form.SSTab1->setCurrentIndex(tab);
        for (RecordEditorMode mode : {RecordEditorMode::Add, RecordEditorMode::Update, RecordEditorMode::Delete})
            EXPECT_FALSE(PrepareRecordEditor(form, mode)) << tab;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST(RecordEditorSaving, SaveNewStoresEveryFieldExactlyAndStaysOpenForTheNext)
{
    // The texts carry quotes, percent and underscore signs, non-Latin letters, SQL syntax, a
    // single blank and empty strings, and each must come back from the database unchanged.
    Record typed = {"O'Brien \"quoted\"", "100% cotton", "Çağrı Öztürk", "日本語", "a_b%c",
                    "x'; DROP TABLE table1; --", " ", "", "", "", "", "", "", "", "", "", "", "", "",
                    "last"};
    // At 120 characters, this text is exactly as long as the typing limit allows.
    const QString full(120, QLatin1Char('z'));
    typed[8] = full;
    test::TestHome home;
    home.addRecords(1, {recordOf("old")});
    test::MessageRecorder messages;
    Form1 form;
    Account& account = form.account(1);
    const auto editor = openEditor(form, RecordEditorMode::Add);
    ASSERT_TRUE(editor);
    for (int k = 1; k <= kUserFieldCount; ++k)
        typeInto(*editor, k, typed[std::size_t(k - 1)]);
    // keyClicks sends real key events, so the limit is applied just as it would be for a user.
    QTest::keyClicks(editor->box(9), "beyond");  // the box takes no more than 120 characters
    EXPECT_EQ(editor->box(9)->text(), full);

    // In Add mode, Save New is the only action enabled.
    QTest::mouseClick(editor->com5, Qt::LeftButton);

    const auto stored = home.records(1);
    // The new record is stored after the existing one, so index 1 holds it.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], recordList(recordOf("old")));
    EXPECT_EQ(stored[1], recordList(typed));  // empty boxes stored as empty text, not NULL
    EXPECT_EQ(statusText(form), " New Record Saved !");
    EXPECT_TRUE(messages.shown().empty());
    // Open, emptied, focus in box 1; the grid shows the new record as current.
    EXPECT_TRUE(editor->isVisible());
    // After Save New every box is empty again, and box 1 is both focused and recorded as the
    // active box, ready for the next record.
    EXPECT_EQ(boxTexts(*editor), QStringList(kUserFieldCount, QString()));
    EXPECT_EQ(focusedBox(*editor), 1);
    EXPECT_EQ(editor->activeBox(), "1");
    // Grid row 1 is the new record, and its second column shows the second typed text.
    EXPECT_EQ(account.grid->row(), 1);
    EXPECT_EQ(account.grid->columnText(1), "100% cotton");

    // The same texts again give a second, equal record.
    for (int k = 1; k <= kUserFieldCount; ++k)
        editor->setBoxText(k, typed[std::size_t(k - 1)]);
    // setBoxText sets each box without keystrokes, so the 120-character text goes back into box 9
    // whole.
    QTest::mouseClick(editor->com5, Qt::LeftButton);
    const auto again = home.records(1);
    // Nothing refuses an identical record, so the third stored row equals the second.
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[2], recordList(typed));
}

TEST(RecordEditorSaving, SaveUpdatesOnlyTheShownRecordAndCloses)
{
    // At 150 characters this is over the typing limit; it is stored in a3, which is box 3.
    const QString longValue(150, QLatin1Char('L'));
    Record middle = recordOf("m");
    middle[2] = longValue;
    test::TestHome home;
    home.addRecords(2, {recordOf("a"), middle, recordOf("c")});
    // a6 is index 5 of the record, and the save below is expected to store empty text there.
    home.execute("UPDATE table2 SET a6 = NULL WHERE a1 = 'm1'");
    test::MessageRecorder messages;
    Form1 form;
    Account& account = form.account(2);
    showAccount(form, account);
    // Record 1 is the middle record, "m", between "a" and "c".
    account.source->setCurrentRecord(1);
    const auto editor = openEditor(form, RecordEditorMode::Update);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->box(3)->text(), longValue);  // shown whole, beyond the typing limit

    typeInto(*editor, 2, "changed 'two'");
    // In Update mode the action is Save (com4): it writes only the shown record, closes the editor
    // and accepts the dialog.
    QTest::mouseClick(editor->com4, Qt::LeftButton);

    Record expected = middle;
    expected[1] = "changed 'two'";
    expected[5] = "";  // a field that held no value gets its box's empty text
    const auto stored = home.records(2);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], recordList(recordOf("a")));
    // The long value at index 2 survives the save unchanged, because it was loaded whole into box
    // 3.
    EXPECT_EQ(stored[1], recordList(expected));
    EXPECT_EQ(stored[2], recordList(recordOf("c")));
    EXPECT_EQ(statusText(form), " Record Updated !");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // The grid stays on the updated record and shows its new second column.
    EXPECT_EQ(account.grid->row(), 1);
    EXPECT_EQ(account.grid->columnText(1), "changed 'two'");
    EXPECT_TRUE(messages.shown().empty());
}

namespace {

// How record 1 of `table` is stored: the type and bytes (in hex) of each field asked for.
QStringList storedForm(const test::TestHome& home, const QStringList& fields)
{
    // Each field becomes typeof(f) || ' ' || coalesce(hex(f), ''), so a NULL reads as "null " and
    // any other value as its type and its bytes in hex, which exposes encodings and NULLs that a
    // plain text comparison would hide.
    QStringList columns;
    // The field names are pasted straight into the SQL, so only the fixed column names given by
    // the tests are passed in.
    for (const QString& field : fields)
        columns << "typeof(" + field + ") || ' ' || coalesce(hex(" + field + "), '')";
    sqlite3* db = nullptr;
    // A separate connection reads the file as stored, rather than going through the form's data
    // source.
    sqlite3_open(home.databaseFile().toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    // The row with the lowest a21 is taken as record 1.
    sqlite3_prepare_v2(db, ("SELECT " + columns.join(',') + " FROM table1 ORDER BY a21 LIMIT 1").toUtf8().constData(),
                       -1, &st, nullptr);
    QStringList stored;
    // When there is no row the list stays empty, so any comparison with expected values fails.
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < fields.size(); ++i)
            stored << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return stored;
}

}  // namespace

// Save writes the boxes the user changed, and the empty text into the fields that
// held no value; every other field keeps its stored bytes.
TEST(RecordEditorSaving, SaveWritesTheChangedBoxesAndEmptiesUntouchedNulls)
{
    // Fields another program stored: bytes that are no valid UTF-8 (an old Latin-1
    // "café"), NULLs and a blob.
    const QString stored = "UPDATE table1 SET a3 = CAST(x'636166E9' AS TEXT), a4 = NULL, a5 = x'00FF10', "
                           "a6 = NULL, a7 = CAST(x'636166E9' AS TEXT), a8 = NULL";
    // Fields a2 to a8 are boxes 2 to 8.
    const QStringList fields = {"a2", "a3", "a4", "a5", "a6", "a7", "a8"};
    // Here a2 holds what recordOf wrote, a3 and a7 the non-UTF-8 bytes, a5 the blob, and a4, a6
    // and a8 NULL.
    const QStringList asStored = {"text 7232", "text 636166E9", "null ", "blob 00FF10",
                                  "null ", "text 636166E9", "null "};
    struct Case {
        const char* what;
        bool edit;
        QStringList after;
    };
    // With no edits, every NULL becomes empty text, while the blob in a5 and the Latin-1 bytes in
    // a3 keep their type and bytes. With edits, a2 and a6 hold the typed text and a7 the UTF-8
    // bytes of the typed text in place of its Latin-1 ones. a8 was typed into and emptied again,
    // so it ends as empty text, just like an untouched NULL.
    const Case cases[] = {
        {"no box changed", false,
         {"text 7232", "text 636166E9", "text ", "blob 00FF10", "text ", "text 636166E9", "text "}},
        // Box 2 and 6 typed into, box 7 given new text, box 8 typed into and emptied again.
        {"boxes 2, 6 and 7 changed", true,
         {"text 656469746564", "text 636166E9", "text ", "blob 00FF10", "text 6E6F77", "text 636166C3A9",
          "text "}},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        home.addRecords(1, {recordOf("r"), recordOf("s")});
        // Only record r is changed; record s stays as recordOf wrote it and must remain so.
        home.execute(stored + " WHERE a1 = 'r1'");
        // This confirms the setup took effect before the editor reads the record.
        ASSERT_EQ(storedForm(home, fields), asStored);
        test::MessageRecorder messages;
        Form1 form;
        // No current record is chosen, so the editor opens on the first record, r.
        const auto editor = openEditor(form, RecordEditorMode::Update);
        ASSERT_TRUE(editor);
        if (c.edit) {
            typeInto(*editor, 2, "edited");
            typeInto(*editor, 6, "now");
            typeInto(*editor, 7, QStringLiteral("caf\u00e9"));
            // Box 8 ends up empty after holding text, and that must store the same as never
            // touching it.
            typeInto(*editor, 8, "x");
            typeInto(*editor, 8, "");
        }
        QTest::mouseClick(editor->com4, Qt::LeftButton);

        EXPECT_TRUE(messages.shown().empty()) << c.what;
        EXPECT_EQ(statusText(form), " Record Updated !") << c.what;
        EXPECT_FALSE(editor->isVisible()) << c.what;
        EXPECT_EQ(storedForm(home, fields), c.after) << c.what;
        // Index 1 is record s, which the update must leave alone.
        EXPECT_EQ(home.records(1)[1], recordList(recordOf("s"))) << c.what;
    }
}

// A field longer than a text box holds by default is shown whole, an edit of it is
// saved whole, and the user still cannot type it any longer.
TEST(RecordEditorSaving, ALongFieldIsEditedAndSavedWhole)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    struct Case {
        const char* what;
        QString stored;
        QString afterDelete;  // Home, Delete
    };
    // The first stored value is 32,768 characters, one more than QLineEdit's default maximum of
    // 32,767, so a box left at the default would cut it; deleting the first character leaves
    // 32,767.
    const Case cases[] = {
        {"one past the default length", "H" + QString(32766, 'm') + "T", QString(32766, 'm') + "T"},
        {"40,000 characters", "H" + QString(39998, 'm') + "T", QString(39998, 'm') + "T"},
        {"20,000 characters beyond the basic plane", smile.repeated(20000), smile.repeated(19999)},
    };
    // The third case is 40,000 UTF-16 units; Delete removes one whole character, which is both
    // units of one pair, leaving 39,998 units.
    for (const Case& c : cases) {
        // This 40,001-character value in box 6 is never edited and must be saved back whole.
        const QString untouched = "U" + QString(40000, 'u');
        Record record = recordOf("r");
        record[4] = c.stored;
        record[5] = untouched;
        test::TestHome home;
        home.addRecords(1, {record, recordOf("s")});
        test::MessageRecorder messages;
        Form1 form;
        const auto editor = openEditor(form, RecordEditorMode::Update);
        ASSERT_TRUE(editor) << c.what;
        // The lengths are compared first, so a mismatch prints a number rather than the text.
        EXPECT_EQ(editor->box(5)->text().size(), c.stored.size()) << c.what;
        EXPECT_TRUE(editor->box(5)->text() == c.stored) << c.what;
        EXPECT_TRUE(editor->box(6)->text() == untouched) << c.what;

        // Four Tabs move the focus from box 1 to box 5.
        for (int tab = 0; tab < 4; ++tab)
            press(*editor, Qt::Key_Tab);
        ASSERT_EQ(focusedBox(*editor), 5) << c.what;
        // Home followed by Delete removes the first character: "H" in the first two cases and one
        // whole emoji in the third.
        press(*editor, Qt::Key_Home);
        press(*editor, Qt::Key_Delete);
        press(*editor, Qt::Key_X);  // the typing limit holds: the text cannot grow
        EXPECT_TRUE(editor->box(5)->text() == c.afterDelete) << c.what;
        // Enter runs Save, the only action enabled in Update mode.
        press(*editor, Qt::Key_Return);

        EXPECT_EQ(statusText(form), " Record Updated !") << c.what;
        EXPECT_FALSE(editor->isVisible()) << c.what;
        Record expected = record;
        expected[4] = c.afterDelete;
        const auto stored = home.records(1);
        ASSERT_EQ(stored.size(), 2u) << c.what;
        // Compared whole but not printed: a failure would print 40,000 characters.
        EXPECT_EQ(stored[0][4].size(), c.afterDelete.size()) << c.what;
        EXPECT_TRUE(stored[0] == recordList(expected)) << c.what;
        EXPECT_TRUE(stored[1] == recordList(recordOf("s"))) << c.what;
        EXPECT_TRUE(messages.shown().empty()) << c.what;

        // The record detail shows both fields whole.
        ShowRecordDetails(&form, *form.DataGrid1, "Stock Account");
        // The detail is a single message whose text holds one line per field, split on \r, each
        // made of the caption, a colon, the value and a trailing blank.
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        const QStringList lines = messages.shown()[0].text.split('\r');
        ASSERT_EQ(lines.size(), kUserFieldCount) << c.what;
        EXPECT_TRUE(lines[4] == form.DataGrid1->columnCaption(4) + ": " + c.afterDelete + " ") << c.what;
        EXPECT_TRUE(lines[5] == form.DataGrid1->columnCaption(5) + ": " + untouched + " ") << c.what;
    }
}

TEST(RecordEditorSaving, DeleteAsksAndRemovesOnlyTheShownRecordOnYes)
{
    test::TestHome home;
    home.addRecords(3, {recordOf("a"), recordOf("b"), recordOf("c")});
    test::MessageRecorder messages;
    Form1 form;
    Account& account = form.account(3);
    showAccount(form, account);
    // Record 1 is "b", which sits between "a" and "c".
    account.source->setCurrentRecord(1);
    // The status text is kept from before the delete, to show that answering No leaves it
    // unchanged.
    const QString before = statusText(form);
    const auto editor = openEditor(form, RecordEditorMode::Delete);
    ASSERT_TRUE(editor);

    // The next question is answered No, so nothing is deleted and the editor stays open.
    messages.answerNext(false);
    QTest::mouseClick(editor->com3, Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, MessageKind::Question);
    EXPECT_EQ(messages.shown()[0].title, "Ledgora");
    EXPECT_EQ(messages.shown()[0].text, "Are You Sure You Want to Delete This Record ? ");
    EXPECT_EQ(home.records(3).size(), 3u);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(statusText(form), before);

    // Answered Yes, the same click deletes only b, closes the editor and reports the deletion in
    // the status bar.
    messages.answerNext(true);
    QTest::mouseClick(editor->com3, Qt::LeftButton);
    EXPECT_EQ(messages.shown().size(), 2u);
    const auto stored = home.records(3);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], recordList(recordOf("a")));
    EXPECT_EQ(stored[1], recordList(recordOf("c")));
    EXPECT_EQ(statusText(form), " Record Deleted !");
    EXPECT_FALSE(editor->isVisible());
    // The next record becomes current.
    EXPECT_EQ(account.grid->row(), 1);
    // Row 1 stays current and now holds c1, the record that came after the deleted one.
    EXPECT_EQ(account.grid->columnText(0), "c1");
}

TEST(RecordEditorSaving, AnEmptyFirstBoxIsRefusedAndNothingIsWritten)
{
    // Both writing modes check box 1 before they write anything.
    for (RecordEditorMode mode : {RecordEditorMode::Add, RecordEditorMode::Update}) {
        test::TestHome home;
        home.addRecords(1, {recordOf("a")});
        test::MessageRecorder messages;
        Form1 form;
        const QString before = statusText(form);
        const auto editor = openEditor(form, mode);
        ASSERT_TRUE(editor);
        // In Add mode box 1 is already empty; in Update mode this clears a1.
        typeInto(*editor, 1, "");
        typeInto(*editor, 5, "kept");
        // Enter runs Save New in Add mode and Save in Update mode, and both refuse in the same
        // way.
        press(*editor, Qt::Key_Return);

        ASSERT_EQ(messages.warnings(), QStringList{"You must Fill First Text Box ! "});
        EXPECT_EQ(home.records(1), std::vector<QStringList>{recordList(recordOf("a"))});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->box(5)->text(), "kept");
        // The refusal keeps every typed box and returns the focus to box 1 for the user to fill.
        EXPECT_EQ(focusedBox(*editor), 1);
        EXPECT_EQ(statusText(form), before);

        // A single blank counts as filled.
        typeInto(*editor, 1, " ");
        press(*editor, Qt::Key_Return);
        // There is still only one warning in all, because the blank passed the check.
        EXPECT_EQ(messages.warnings().size(), 1);
        // In Add mode the blank is the a1 of the new last record; in Update mode it replaces the
        // a1 of the only record, which is also the last.
        EXPECT_EQ(home.columnValues(1).last(), " ");
    }
}

TEST(RecordEditorKeys, EnterRunsTheOneEnabledActionOnce)
{
    test::TestHome home;
    home.addRecords(1, {recordOf("a"), recordOf("b")});
    test::MessageRecorder messages;
    Form1 form;

    // Add: each Enter (with or without modifiers) saves one new record; the editor stays.
    auto editor = openEditor(form, RecordEditorMode::Add);
    typeInto(*editor, 1, "first");
    // Each plain Return saves exactly one record.
    press(*editor, Qt::Key_Return);
    EXPECT_EQ(home.columnValues(1), QStringList({"a1", "b1", "first"}));
    typeInto(*editor, 1, "second");
    // Keypad Enter with Shift saves as well; modifiers neither stop Enter nor make it act twice.
    press(*editor, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(home.columnValues(1), QStringList({"a1", "b1", "first", "second"}));
    EXPECT_TRUE(editor->isVisible());
    // Save New leaves the editor open, so it is closed by hand before the next mode is tried.
    editor->close();

    // Update: Enter saves and closes.
    form.account(1).source->setCurrentRecord(0);
    // Row 0 is a1, the record renamed below; Ctrl+Return still saves it.
    editor = openEditor(form, RecordEditorMode::Update);
    typeInto(*editor, 1, "renamed");
    press(*editor, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(home.columnValues(1), QStringList({"renamed", "b1", "first", "second"}));
    EXPECT_FALSE(editor->isVisible());

    // Delete: Enter asks, then deletes; no box takes the key.
    form.account(1).source->setCurrentRecord(1);
    // Row 1 is b1. In Delete mode every box is disabled, so Enter reaches the editor while the
    // focus is on the Delete button.
    editor = openEditor(form, RecordEditorMode::Delete);
    messages.clear();
    // No answer is set beforehand, and the recorder's answer lets the delete go through, as the
    // stored values show.
    press(*editor, Qt::Key_Return);
    EXPECT_EQ(messages.shown().size(), 1u);
    // b1 is gone, and the other records keep their order.
    EXPECT_EQ(home.columnValues(1), QStringList({"renamed", "first", "second"}));
    EXPECT_FALSE(editor->isVisible());
}

// In Delete mode the boxes are disabled: the focus is on "Delete", the one
// control left, for a screen reader to announce; Enter there still asks first.
TEST(RecordEditorKeys, DeleteModeFocusesDeleteAndEnterThereAsks)
{
    test::TestHome home;
    home.addRecords(1, {recordOf("a"), recordOf("b")});
    test::MessageRecorder messages;
    Form1 form;
    const auto editor = openEditor(form, RecordEditorMode::Delete);
    ASSERT_TRUE(editor);
    // With every box disabled, the focus goes to com3 as soon as the editor opens.
    EXPECT_EQ(QApplication::focusWidget(), editor->com3);
    // The accessibility layer also reports com3 as focused, and that state is what a screen reader
    // follows.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(editor->com3);
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->state().focused);

    messages.answerNext(false);
    // Return sent to the button itself still goes through the question, which is answered No here.
    QTest::keyClick(editor->com3, Qt::Key_Return);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Are You Sure You Want to Delete This Record ? ");
    EXPECT_EQ(home.records(1).size(), 2u);
    EXPECT_TRUE(editor->isVisible());

    messages.answerNext(true);
    // Keypad Enter, answered Yes, deletes a, and b remains.
    QTest::keyClick(editor->com3, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(home.records(1), std::vector<QStringList>{recordList(recordOf("b"))});
    EXPECT_FALSE(editor->isVisible());
}

TEST(RecordEditorKeys, EscClosesWithoutWritingInEveryMode)
{
    test::TestHome home;
    home.addRecords(1, {recordOf("a")});
    test::MessageRecorder messages;
    Form1 form;
    // One form serves all three modes, and Esc must reject the dialog in each of them.
    for (RecordEditorMode mode : {RecordEditorMode::Add, RecordEditorMode::Update, RecordEditorMode::Delete}) {
        const auto editor = openEditor(form, mode);
        // The boxes are disabled in Delete mode, so only Add and Update receive unsaved text.
        if (mode != RecordEditorMode::Delete)
            typeInto(*editor, 1, "unsaved");
        press(*editor, Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(editor->result(), QDialog::Rejected);
    }
    // Nothing typed reached the database, and no question or warning was shown.
    EXPECT_EQ(home.records(1), std::vector<QStringList>{recordList(recordOf("a"))});
    EXPECT_TRUE(messages.shown().empty());
}

TEST(RecordEditorKeys, ClearingKeysAndButtons)
{
    test::TestHome home;
    home.addRecords(1, {recordOf("a")});
    test::MessageRecorder messages;
    Form1 form;
    auto editor = openEditor(form, RecordEditorMode::Update);

    // F11 empties the box that has the focus, and only that one.
    QTest::mouseClick(editor->box(7), Qt::LeftButton);
    // Clicking box 7 gives it the focus and makes it the active box; F11 works even with Shift
    // held.
    press(*editor, Qt::Key_F11, Qt::ShiftModifier);
    QStringList expected = recordList(recordOf("a"));
    expected[6] = "";
    EXPECT_EQ(boxTexts(*editor), expected);
    EXPECT_EQ(focusedBox(*editor), 7);

    // "Clear Active Box" by mouse clears the last box that had the focus.
    typeInto(*editor, 12, "typed");
    // Clicking com1 clears box 12, and the focus stays on box 12 afterwards.
    QTest::mouseClick(editor->com1, Qt::LeftButton);
    expected[11] = "";
    EXPECT_EQ(boxTexts(*editor), expected);
    EXPECT_EQ(focusedBox(*editor), 12);

    // F12 empties all twenty and puts the focus in box 1; F11 then empties box 1 only.
    press(*editor, Qt::Key_F12);
    EXPECT_EQ(boxTexts(*editor), QStringList(kUserFieldCount, QString()));
    EXPECT_EQ(focusedBox(*editor), 1);
    EXPECT_EQ(editor->activeBox(), "1");
    // After clearing, box 1 is back at the 120-character limit.
    EXPECT_EQ(typingLimit(editor->box(1)), 120);
    EXPECT_EQ(home.columnValues(1), QStringList{"a1"});  // clearing writes nothing

    // Before any box had the focus, Clear Active Box does nothing.
    editor = PrepareRecordEditor(form, RecordEditorMode::Update);
    // An editor built with PrepareRecordEditor, not openEditor, has an empty activeBox, so calling
    // com1_Click directly finds no box to clear.
    EXPECT_EQ(editor->activeBox(), "");
    editor->com1_Click();
    EXPECT_EQ(boxTexts(*editor), recordList(recordOf("a")));

    // In Delete mode F11 and F12 do nothing.
    editor = openEditor(form, RecordEditorMode::Delete);
    // In Delete mode, F11 and F12 clear nothing, and neither key closes the editor or shows a
    // message.
    press(*editor, Qt::Key_F11);
    press(*editor, Qt::Key_F12);
    EXPECT_EQ(boxTexts(*editor), recordList(recordOf("a")));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(messages.shown().empty());
}

TEST(RecordEditorKeys, TabAndShiftTabCycleThroughTheBoxes)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    const auto editor = openEditor(form, RecordEditorMode::Add);
    ASSERT_EQ(focusedBox(*editor), 1);

    QList<int> visited;
    // Twenty Tabs from box 1 visit boxes 2 to 20 and then wrap back to 1.
    for (int i = 0; i < kUserFieldCount; ++i) {
        press(*editor, Qt::Key_Tab);
        visited << focusedBox(*editor);
    }
    QList<int> expected;
    for (int k = 2; k <= kUserFieldCount; ++k)
        expected << k;
    expected << 1;
    EXPECT_EQ(visited, expected);

    // Backtab from box 1 wraps to box 20, which also becomes the active box.
    press(*editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedBox(*editor), 20);
    EXPECT_EQ(editor->activeBox(), "20");
    press(*editor, Qt::Key_Tab);
    EXPECT_EQ(focusedBox(*editor), 1);
    // Tab with Shift held moves backwards, just like Backtab.
    press(*editor, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedBox(*editor), 20);
    press(*editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedBox(*editor), 19);

    // Ctrl+Tab and Ctrl+Shift+Tab move nothing, and Tab types nothing.
    press(*editor, Qt::Key_Tab, Qt::ControlModifier);
    press(*editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // The Ctrl combinations leave the focus on box 19.
    EXPECT_EQ(focusedBox(*editor), 19);
    // No box received a tab character.
    EXPECT_EQ(boxTexts(*editor), QStringList(kUserFieldCount, QString()));
}

TEST(RecordEditorRefusals, ARefusedWriteWarnsAndChangesNothing)
{
    enum class Refusal { RecordGone, TriggerAborts };
    struct Case {
        const char* what;
        RecordEditorMode mode;
        Refusal refusal;
        QString warning;  // "<path>" stands for the database file
    };
    // A removed record gets the words of the editor's opening, the detail and posting.
    const QString removed = "This Record is No Longer in The Database ! ";
    // Update and Delete are each refused in two ways, while Add is tried only with the database
    // refusing the write.
    const Case cases[] = {
        {"update of a removed record", RecordEditorMode::Update, Refusal::RecordGone, removed},
        {"delete of a removed record", RecordEditorMode::Delete, Refusal::RecordGone, removed},
        {"update refused by the database", RecordEditorMode::Update, Refusal::TriggerAborts,
         "The Record Could Not Be Updated ! \r<path> : refused "},
        {"delete refused by the database", RecordEditorMode::Delete, Refusal::TriggerAborts,
         "The Record Could Not Be Deleted ! \r<path> : refused "},
        {"insert refused by the database", RecordEditorMode::Add, Refusal::TriggerAborts,
         "The New Record Could Not Be Saved ! \r<path> : refused "},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        home.addRecords(1, {recordOf("a"), recordOf("b"), recordOf("c")});
        test::MessageRecorder messages;
        Form1 form;
        Account& account = form.account(1);
        // Record 1 is b1, the record deleted in the RecordGone cases.
        account.source->setCurrentRecord(1);
        const auto editor = openEditor(form, c.mode);
        ASSERT_TRUE(editor) << c.what;
        if (c.mode != RecordEditorMode::Delete) {
            typeInto(*editor, 1, "users text");
            typeInto(*editor, 2, "more");
        }
        // The box texts are kept from before the attempt, since a refusal must leave them so the
        // user loses nothing typed.
        const QStringList boxesBefore = boxTexts(*editor);
        if (c.refusal == Refusal::RecordGone) {
            home.execute("DELETE FROM table1 WHERE a1 = 'b1'");
        } else {
            // A BEFORE trigger on each of the three kinds of write aborts with the message
            // "refused", which appears after the file path in the warning.
            for (const char* event : {"INSERT", "UPDATE", "DELETE"})
                home.execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON table1 "
                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(QLatin1String(event)));
        }
        // This is taken after the setup change, so it compares against the database as it stands
        // when Enter is pressed.
        const auto storedBefore = home.records(1);
        const QString statusBefore = statusText(form);

        // Enter runs the mode's one action: Save New, Save or Delete.
        press(*editor, Qt::Key_Return);

        QString warning = c.warning;
        // The real file name replaces the placeholder before the comparison.
        warning.replace("<path>", home.databaseFile());
        EXPECT_EQ(messages.warnings(), QStringList({warning})) << c.what;
        EXPECT_EQ(statusText(form), statusBefore) << c.what;
        EXPECT_EQ(home.records(1), storedBefore) << c.what;
        EXPECT_TRUE(editor->isVisible()) << c.what;
        EXPECT_EQ(boxTexts(*editor), boxesBefore) << c.what;
        // The grid shows what the database holds: a removed record is no longer in it.
        const QStringList shown = c.refusal == Refusal::RecordGone ? QStringList({"a1", "c1"})
                                                                   : QStringList({"a1", "b1", "c1"});
        // After a removed record the grid drops b1; after a trigger refusal all three rows remain.
        EXPECT_EQ(test::shownColumn(*account.grid, 0), shown) << c.what;
    }
}

// A record the database cannot give while another program holds it locked is
// never shown, nor saved, as empty fields.
TEST(RecordEditorRefusals, ALockedDatabaseOpensNoEditorAndNoDetail)
{
    test::TestHome home;
    home.addRecords(1, {recordOf("a"), recordOf("b")});
    test::MessageRecorder messages;
    Form1 form;
    Account& account = form.account(1);
    ASSERT_EQ(account.source->refresh(), "");  // nothing read yet
    account.source->setCurrentRecord(1);

    sqlite3* other = nullptr;
    // A second connection holds an exclusive transaction, so the form's reads fail with "database
    // is locked", the text that follows the path in the warning.
    ASSERT_EQ(sqlite3_open(home.databaseFile().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString warning = "The Database Could Not Be Read ! \r" + home.databaseFile() + " : database is locked ";
    // Neither mode opens an editor with empty boxes; each gives the read-failure warning instead.
    for (RecordEditorMode mode : {RecordEditorMode::Update, RecordEditorMode::Delete}) {
        messages.clear();
        EXPECT_EQ(openEditor(form, mode), nullptr);
        EXPECT_EQ(messages.warnings(), QStringList({warning}));
    }
    messages.clear();
    // Double-clicking the first cell of row 1 asks for the detail, which is refused with the same
    // warning.
    test::doubleClick(account.grid->view()->viewport(),
                      account.grid->view()->visualRect(account.grid->view()->model()->index(1, 0)).center());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages.shown()[0].text, warning);
    // Rolling back and closing the second connection releases the lock.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once the lock is gone the record opens whole, and a save keeps its fields.
    messages.clear();
    const auto editor = openEditor(form, RecordEditorMode::Update);
    ASSERT_TRUE(editor);
    // The editor now shows record b whole, and the save then changes only a1, leaving no other
    // field emptied.
    EXPECT_EQ(boxTexts(*editor), recordList(recordOf("b")));
    typeInto(*editor, 1, "B");
    QTest::mouseClick(editor->com4, Qt::LeftButton);
    Record expected = recordOf("b");
    expected[0] = "B";
    EXPECT_EQ(home.records(1).at(1), recordList(expected));
    EXPECT_TRUE(messages.shown().empty());
}

// A record another program removed after the grid showed it: the editor and the
// detail say so instead of showing twenty empty boxes, and the grid drops it.
TEST(RecordEditorRefusals, ARecordRemovedElsewhereOpensNothingAndLeavesTheGrid)
{
    enum class Action { Update, Delete, Detail };
    struct Case {
        const char* what;
        bool queryPage;
        Action action;
    };
    const Case cases[] = {
        {"update, account page", false, Action::Update}, {"delete, account page", false, Action::Delete},
        {"detail, account page", false, Action::Detail}, {"update, query page", true, Action::Update},
        {"delete, query page", true, Action::Delete},    {"detail, query page", true, Action::Detail},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        home.addRecords(1, {recordOf("a"), recordOf("b"), recordOf("c")});
        test::MessageRecorder messages;
        Form1 form;
        // The action starts from this grid, and both choices are tied to account 1's data source.
        DataGrid* grid = gridOfAccountOne(form, c.queryPage);
        form.account(1).source->setCurrentRecord(1);
        ASSERT_EQ(grid->columnText(0), "b1") << c.what;  // shown, and so read
        // The record is deleted straight in the file, as another program would, after the grid has
        // read it.
        home.execute("DELETE FROM table1 WHERE a1 = 'b1'");
        messages.clear();

        if (c.action == Action::Detail) {
            QTableView* view = grid->view();
            // A double-click on row 1, which is b1, asks for the detail.
            test::doubleClick(view->viewport(), view->visualRect(view->model()->index(1, 0)).center());
        } else {
            EXPECT_EQ(openEditor(form, c.action == Action::Update ? RecordEditorMode::Update
                                                                  : RecordEditorMode::Delete),
                      nullptr)
                << c.what;
        }

        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning) << c.what;
        EXPECT_EQ(messages.shown()[0].text, "This Record is No Longer in The Database ! ") << c.what;
        // The grid stays bound to account 1's source, and its rows are read again without b1.
        EXPECT_EQ(grid->dataSource(), form.account(1).source) << c.what;
        EXPECT_EQ(test::shownColumn(*grid, 0), QStringList({"a1", "c1"})) << c.what;
        // The database itself has lost only b1.
        EXPECT_EQ(home.columnValues(1), QStringList({"a1", "c1"})) << c.what;
    }
}

// A record another program removes while the editor shows it: the refused write
// runs the data source's statement again, so neither the grid nor the currency
// panels keep the gone row, and trying again writes into no other record.
TEST(RecordEditorRefusals, ARecordRemovedWhileTheEditorIsOpenLeavesTheGridAndNoOtherRecordIsWritten)
{
    struct Case {
        const char* what;
        RecordEditorMode mode;
        bool queryPage;
    };
    const Case cases[] = {
        {"update, account page", RecordEditorMode::Update, false},
        {"delete, account page", RecordEditorMode::Delete, false},
        {"update, query page", RecordEditorMode::Update, true},
        {"delete, query page", RecordEditorMode::Delete, true},
    };
    // en_US fixes the comma and the decimal point in the panel figures.
    const test::UserLocale locale("en_US");
    for (const Case& c : cases) {
        std::vector<Record> records = {recordOf("a"), recordOf("b"), recordOf("c")};
        // Column 3 holds 750, 1000 and 1250 for records a, b and c.
        records[0][2] = "750";
        records[1][2] = "1000";
        records[2][2] = "1250";
        test::TestHome home;
        home.addRecords(1, records);
        // Column 3 converted: times 2 in panel 2, divided by 4 in panel 3.
        home.writeSettings("[Currency1]\nValue1=3\nValue2=USD\nValue3=2\nValue4=0\n"
                           "Value5=3\nValue6=EUR\nValue7=4\nValue8=1\n");
        test::MessageRecorder messages;
        Form1 form;
        // Timer2 is stopped so that the currency panels change only when Timer2_Timer is called
        // below.
        form.Timer2->stop();
        DataGrid* grid = gridOfAccountOne(form, c.queryPage);
        form.account(1).source->setCurrentRecord(1);
        const auto editor = openEditor(form, c.mode);
        ASSERT_TRUE(editor) << c.what;
        if (c.mode == RecordEditorMode::Update)
            typeInto(*editor, 2, "typed");
        // b1 is removed after the editor has already loaded it.
        home.execute("DELETE FROM table1 WHERE a1 = 'b1'");
        const auto storedBefore = home.records(1);
        messages.clear();
        // Behind the warning the grid already shows what the database holds: no
        // blank row where the record was.
        QStringList shownBehindWarning;
        // The callback copies the grid's first column when the first warning appears, which shows
        // that the refresh comes before the message rather than after it is closed.
        messages.whenShown([&](const ShownMessage& m) {
            if (m.kind == MessageKind::Warning && shownBehindWarning.isEmpty())
                shownBehindWarning = test::shownColumn(*grid, 0);
        });

        // Delete asks nothing about a record that is gone: the refusal comes first,
        // in the words of the editor's opening, the detail and posting.
        press(*editor, Qt::Key_Return);
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning) << c.what;
        EXPECT_EQ(messages.shown()[0].text, "This Record is No Longer in The Database ! ") << c.what;
        EXPECT_EQ(shownBehindWarning, QStringList({"a1", "c1"})) << c.what;
        // The callback is removed before the retry.
        messages.whenShown({});
        EXPECT_TRUE(editor->isVisible()) << c.what;
        EXPECT_EQ(test::shownColumn(*grid, 0), QStringList({"a1", "c1"})) << c.what;

        // Trying again acts on no other record, and asks nothing first.
        messages.clear();
        // The second Enter finds the record gone again: it writes to no other record and asks no
        // question.
        press(*editor, Qt::Key_Return);
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning) << c.what;
        EXPECT_EQ(messages.shown()[0].text, "This Record is No Longer in The Database ! ") << c.what;
        EXPECT_EQ(home.records(1), storedBefore) << c.what;

        // Esc closes the editor, and the grid stays on row 0, which is a1.
        press(*editor, Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible()) << c.what;
        EXPECT_EQ(test::shownColumn(*grid, 0), QStringList({"a1", "c1"})) << c.what;
        EXPECT_EQ(grid->row(), 0) << c.what;
        // The panels are checked on the account page only.
        if (!c.queryPage) {
            // Row 0 is a, with 750, so 750 × 2 gives 1,500.00 and 750 ÷ 4 gives 187.50; b's 1000
            // would have given 2,000.00 and 250.00.
            Timer2_Timer(form);
            EXPECT_EQ(form.sb1->panelText(StatusBar::FirstCurrencyPanel), "USD = 1,500.00") << c.what;
            EXPECT_EQ(form.sb1->panelText(StatusBar::SecondCurrencyPanel), "EUR = 187.50") << c.what;
        }
    }
}

TEST(RecordEditorModal, OpenRecordEditorRunsModallyUntilTheEditorCloses)
{
    test::TestHome home;
    home.addRecords(1, {recordOf("a")});
    test::MessageRecorder messages;
    Form1 form;
    form.show();

    // Inside the modal loop: type into the focused box, save it with Enter, then leave with Esc.
    QStringList seen;
    // OpenRecordEditor returns only when the editor closes, so the steps run from a zero-delay
    // timer, which fires inside the editor's modal event loop.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<RecordEditor*>(QApplication::activeModalWidget());
        // If no modal editor is active, the mark recorded here makes the comparison below fail.
        if (!editor) {
            seen << "no modal editor";
            return;
        }
        seen << editor->windowTitle();
        QTest::keyClicks(editor->box(1), "typed in the modal editor");
        // Enter saves in Add mode but leaves the editor open, so Esc is needed to end the modal
        // loop.
        press(*editor, Qt::Key_Return);
        seen << statusText(form);
        press(*editor, Qt::Key_Escape);
    });
    OpenRecordEditor(form, RecordEditorMode::Add);

    EXPECT_EQ(seen, QStringList({"Add New Record For Stock Account", " New Record Saved !"}));
    EXPECT_EQ(home.columnValues(1), QStringList({"a1", "typed in the modal editor"}));
    // Once OpenRecordEditor has returned, no modal widget remains.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
