// The "Account Settings" page: its layouts, the names and widths saves, the reset
// after a new column caption, and the Input - Output save.
#include "settings_kit.h"

#include "widgets/DataGrid.h"
#include "widgets/Twips.h"
#include "search/SearchPage.h"
#include "widgets/TypingLimit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"
#include "support/UserLocale.h"

#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;
using test::UserLocale;

namespace {

enum Kind { AccountNameKind, MainTableKind, CaptionKind, WidthKind };

// isVisibleTo answers for the control's own visibility relative to its page, so the check works
// even for a page that was never opened, as for accounts 1 and 3 at the end of the first test.
bool shown(const QWidget* control)
{
    return control->isVisibleTo(control->parentWidget());
}

// The design left of a control, in twips, as placed on its page.
int leftOf(const QWidget* control)
{
    // x() is in pixels relative to the parent, so callers convert the design value with
    // twipsToPixelsX before comparing.
    return control->x();
}

// Holds references only, so the form and account passed in must outlive the Page; s is bound to
// the account's own settings controls.
struct Page {
    Form1& form;
    Account& account;
    const AccountSettingsControls& s;

    // The form is shown and made active before the page opens, because the focus checks read
    // QApplication::focusWidget, which reports nothing while no window of the application is
    // active.
    Page(Form1& f, Account& a) : form(f), account(a), s(a.settings)
    {
        showActive(form);
        openPage(form, account, AccountSettingsPage);
    }
    // kind passes its index straight to the kind list, while column takes a 1-based column number:
    // column(3) selects index 2, matching the key Caption3 or Lenght3 and the grid's
    // columnWidth(2).
    void kind(int k) { choose(s.kind, k); }
    void column(int k) { choose(s.column, k - 1); }
};

// Gives an empty name when nothing has the focus, so a focus check fails with a readable value
// instead of dereferencing null.
QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

}  // namespace

// Runs every row on one form, so each row starts from the layout, limit and column choice the
// previous row left behind.
TEST(AccountSettingsPage, EachKindGivesItsLayoutAndEmptiesBothBoxes)
{
    // column to saveWidths tell which controls are visible, the two lefts are design values in
    // twips, limit is the typing limit of the name box and focus is the object name expected to
    // hold the focus.
    const struct {
        Kind kind;
        bool column, name, width, saveNames, saveWidths;
        double nameLeft, saveNamesLeft;
        int limit;
        const char* focus;
    } cases[] = {
        {MainTableKind, false, true, false, true, false, 3720, 7320, 60, "Text48"},
        {AccountNameKind, false, true, false, true, false, 3720, 7320, 20, "Text48"},
        {CaptionKind, true, true, false, true, false, 6600, 10200, 20, "Combo10"},
        {WidthKind, true, false, true, false, true, 6600, 10200, 20, "Combo10"},
        {MainTableKind, false, true, false, true, false, 3720, 7320, 60, "Text48"},
        {WidthKind, true, false, true, false, true, 3720, 7320, 60, "Combo10"},
    };
    test::TestHome home;
    Form1 form;
    Page page(form, form.account(2));
    const AccountSettingsControls& s = page.s;
    for (const auto& c : cases) {
        // Both boxes get text before each choice, so the empty checks below show that choosing a
        // kind clears them.
        s.nameBox->setText("typed before");
        s.widthBox->setText("123");
        page.kind(c.kind);
        // The kind list's own text labels each failure message.
        const QString what = s.kind->text();
        EXPECT_EQ(shown(s.column), c.column) << qPrintable(what);
        EXPECT_EQ(shown(s.nameBox), c.name) << qPrintable(what);
        EXPECT_EQ(shown(s.widthBox), c.width) << qPrintable(what);
        EXPECT_EQ(shown(s.saveNames), c.saveNames) << qPrintable(what);
        EXPECT_EQ(shown(s.saveWidths), c.saveWidths) << qPrintable(what);
        EXPECT_EQ(leftOf(s.nameBox), twipsToPixelsX(c.nameLeft)) << qPrintable(what);
        EXPECT_EQ(leftOf(s.saveNames), twipsToPixelsX(c.saveNamesLeft)) << qPrintable(what);
        EXPECT_EQ(leftOf(s.column), twipsToPixelsX(3720)) << qPrintable(what);
        EXPECT_EQ(leftOf(s.widthBox), twipsToPixelsX(6600)) << qPrintable(what);
        EXPECT_EQ(typingLimit(s.nameBox), c.limit) << qPrintable(what);
        EXPECT_EQ(s.nameBox->text(), "") << qPrintable(what);
        EXPECT_EQ(s.widthBox->text(), "") << qPrintable(what);
        EXPECT_EQ(focusName(), c.focus) << qPrintable(what);
        // The column list goes back to its prompt, in text and in tag, although column 4 was
        // chosen at the end of the previous row.
        if (c.column) {
            EXPECT_EQ(s.column->text(), "Please Select a Table !") << qPrintable(what);
            EXPECT_EQ(s.column->tag(), "Please Select a Table !") << qPrintable(what);
        }
        page.column(4);  // a column chosen before the next kind
    }
    // The other accounts' pages did not change.
    for (int n : {1, 3}) {
        const AccountSettingsControls& other = form.account(n).settings;
        EXPECT_EQ(other.kind->text(), "Please Select a Setting !");
        EXPECT_TRUE(shown(other.nameBox));
        EXPECT_FALSE(shown(other.column));
    }
}

TEST(AccountSettingsPage, ChoosingAColumnShowsItsWidthOrFocusesTheNameBox)
{
    test::TestHome home;
    // Columns 3 and 5 get widths in the file; column 20 has no key and is expected to show 2000.
    home.writeSettings("[Data1]\nLenght3=1500\nLenght5=1514.835\n");
    Form1 form;
    Page page(form, form.account(1));
    const AccountSettingsControls& s = page.s;
    page.kind(WidthKind);
    const struct {
        int column;
        QString shown;
    } widths[] = {{3, "1500"}, {5, "1514.835"}, {20, "2000"}};
    // A stored width is shown as written, fraction included, and each column choice under
    // WidthKind moves the focus to Text47.
    for (const auto& c : widths) {
        page.column(c.column);
        EXPECT_EQ(s.widthBox->text(), c.shown) << c.column;
        EXPECT_EQ(focusName(), "Text47");
    }
    // Under CaptionKind a column choice keeps what was typed in the name box and moves the focus
    // to Text46, for column 3 and again for column 7.
    page.kind(CaptionKind);
    typeInto(s.nameBox, "New caption");
    page.column(3);
    EXPECT_EQ(s.nameBox->text(), "New caption");
    EXPECT_EQ(focusName(), "Text46");
    page.column(7);
    EXPECT_EQ(s.nameBox->text(), "New caption");
}

TEST(AccountSettingsPage, TheWidthBoxTakesDigitsOnly)
{
    test::TestHome home;
    Form1 form;
    Page page(form, form.account(3));
    page.kind(WidthKind);
    const struct {
        QString typed, kept;
    } cases[] = {{"0123456789", "0123456789"}, {"1a-,. 2", "12"}, {"12345678901", "1234567890"}};
    for (const auto& c : cases) {
        typeInto(page.s.widthBox, c.typed);
        EXPECT_EQ(page.s.widthBox->text(), c.kept) << qPrintable(c.typed);
    }
    // After the ten-digit row, Backspace still edits the box and leaves nine digits.
    QTest::keyClick(page.s.widthBox, Qt::Key_Backspace);
    EXPECT_EQ(page.s.widthBox->text(), "123456789");
}

// One press of the names save button; an empty warning means the save goes through and section,
// key and status are checked, otherwise the focus and the untouched state are.
struct NameCase {
    const char* what;
    int kind;    // -1: the kind list left at its prompt
    int column;  // 0: none chosen
    QString typed;
    QString warning;  // "" when saved
    // Null in the rows that save, where no focus is checked.
    const char* focus;
    QString section, key;  // the key written
    // The message panel's text after a successful save.
    QString status;
};

TEST(NamesSave, ChecksInOrderWritesReadsBackAndShows)
{
    // Blanks or a pair of double quotes count as empty; a padded name still matches another
    // account's name, but a name differing only in letter case is saved.
    const NameCase cases[] = {
        {"empty", AccountNameKind, 0, "", "You did not Enter a Text to Text Box ! ", "Text48", {}, {}, {}},
        {"blanks only", AccountNameKind, 0, "   ", "You did not Enter a Text to Text Box ! ", "Text48", {}, {}, {}},
        {"quotes only", AccountNameKind, 0, "\"\"", "You did not Enter a Text to Text Box ! ", "Text48", {}, {}, {}},
        {"no kind", -1, 0, "Name", "Please Select a Setting ! ", "Combo6", {}, {}, {}},
        {"own name", AccountNameKind, 0, "Seller Account", "This Account Name is Already Saved ! ", "Text48", {}, {},
         {}},
        {"another account's name, padded", AccountNameKind, 0, " Stock Account ",
         "This Account Name is Already Saved ! ", "Text48", {}, {}, {}},
        {"letter case differs", AccountNameKind, 0, "stock account", "", nullptr, "Account2", "Caption",
         " Account Name Settings Saved !"},
        {"the query page's name", AccountNameKind, 0, "Advanced Searching", "", nullptr, "Account2", "Caption",
         " Account Name Settings Saved !"},
        {"main table of account 3", MainTableKind, 0, "Cendro's Hardware and Software Company",
         "This Main Table Name is Already Saved ! ", "Text48", {}, {}, {}},
        {"main table", MainTableKind, 0, "Bodri Ltd", "", nullptr, "Company Name2", "Name",
         " Main Table Name Settings Saved !"},
        {"caption used in the account", CaptionKind, 0, "Seller's Surname",
         "This Table Name is Already Saved in This Account ! ", "Text48", {}, {}, {}},
        {"caption without a column", CaptionKind, 0, "Fax", "Please Select a Table Row ! ", "Combo10", {}, {}, {}},
        {"caption of another account", CaptionKind, 20, "Stock Code", "", nullptr, "Data2", "Caption20",
         " Table Name Settings Saved !"},
        {"caption equal to a list item", CaptionKind, 3, "No Currency", "", nullptr, "Data2", "Caption3",
         " Table Name Settings Saved !"},
    };
    for (const NameCase& c : cases) {
        // A fresh home and form per row, so the settings file exists only if this row's save wrote
        // it.
        test::TestHome home;
        test::MessageRecorder messages;
        Form1 form;
        Page page(form, form.account(2));
        if (c.kind >= 0)
            page.kind(c.kind);
        if (c.column > 0)
            page.column(c.column);
        typeInto(page.s.nameBox, c.typed);
        // The panel is preset so a refused save, which must leave it alone, can be told from one
        // that wrote its status.
        form.sb1->setPanelText(StatusBar::MessagePanel, " before");
        QTest::mouseClick(page.s.saveNames, Qt::LeftButton);
        // A refused save shows exactly one warning, moves the focus, writes no file and keeps
        // account 2's name.
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(messages.warnings(), QStringList(c.warning)) << c.what;
            EXPECT_EQ(focusName(), c.focus) << c.what;
            EXPECT_FALSE(home.settingsFileExists()) << c.what;
            EXPECT_EQ(panel(form, StatusBar::MessagePanel), " before") << c.what;
            EXPECT_EQ(form.accountName(form.account(2)), "Seller Account") << c.what;
            continue;
        }
        EXPECT_TRUE(messages.shown().empty()) << c.what;
        // The file holds the trimmed text, while the grid or account name and the box are compared
        // with the text as typed.
        EXPECT_EQ(ini(c.section, c.key), c.typed.trimmed()) << c.what;
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), c.status) << c.what;
        // Where the new name shows depends on the kind: the account's name, DataGrid2's caption,
        // or the caption at column - 1 (column 20 gives index 19).
        const QString shownName = c.kind == AccountNameKind ? form.accountName(form.account(2))
                                  : c.kind == MainTableKind ? form.DataGrid2->caption()
                                                            : form.DataGrid2->columnCaption(c.column - 1);
        EXPECT_EQ(shownName, c.typed) << c.what;
        EXPECT_EQ(page.s.nameBox->text(), c.typed) << c.what;
    }
}

// The grid caption shows the name as it comes back from the file, without the outer blanks and
// single quotes, while the box keeps the typed text.
TEST(NamesSave, ShowsTheNameAsTheFileGivesItBack)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    Page page(form, form.account(1));
    page.kind(MainTableKind);
    typeInto(page.s.nameBox, "  'Quoted Ltd'  ");
    QTest::mouseClick(page.s.saveNames, Qt::LeftButton);
    EXPECT_EQ(form.DataGrid1->caption(), "Quoted Ltd");
    EXPECT_EQ(page.s.nameBox->text(), "  'Quoted Ltd'  ");
    // Only account 1 changed; DataGrid2 keeps its caption.
    EXPECT_EQ(form.DataGrid2->caption(), "Bodri's Hardware and Software Company");
    EXPECT_TRUE(messages.shown().empty());
}

TEST(NamesSave, AFileThatCannotBeWrittenWarnsAndChangesNothing)
{
    test::TestHome home;
    // A directory made at the settings file's path makes the write fail.
    QDir().mkpath(home.settingsFile());
    test::MessageRecorder messages;
    Form1 form;
    Page page(form, form.account(1));
    page.kind(CaptionKind);
    page.column(2);
    typeInto(page.s.nameBox, "Article");
    // A sort choice made before the save; it is still there afterwards, showing the column reset
    // that a saved caption triggers did not run.
    form.account(1).sortType->select(1);
    QTest::mouseClick(page.s.saveNames, Qt::LeftButton);
    ASSERT_EQ(messages.warnings().size(), 1);
    // The warning names the settings file's path, and column 2's caption (index 1) keeps its old
    // text.
    EXPECT_TRUE(messages.warnings()[0].contains(home.settingsFile()));
    EXPECT_EQ(form.DataGrid1->columnCaption(1), "Stock Name");
    EXPECT_NE(panel(form, StatusBar::MessagePanel), " Table Name Settings Saved !");
    EXPECT_EQ(form.account(1).sortType->currentIndex(), 1);  // no reset ran
}

struct WidthCase {
    const char* what;
    int kind;
    int column;
    QString typed;  // put into the box as pasted, after the column choice
    QString warning;
    const char* focus;
    // Compared exactly, so a fraction is given as double(float(x)), the value the grid holds after
    // rounding to float.
    double width;  // grid column width after
    // Defaults to English for rows that do not set a locale.
    QLocale::Language language = QLocale::English;  // the user's locale
};

TEST(WidthsSave, ChecksTheWidthFirstThenKindAndColumn)
{
    // Limits 200 and 20000 are both accepted; the range check applies to fractions too, so 199.99
    // is refused. The decimal separator follows the user's locale: under German both "1514,835"
    // and "1500.5" are accepted, under English the comma is refused. An empty box warns before the
    // missing column is noticed.
    const WidthCase cases[] = {
        {"lowest", WidthKind, 3, "200", "", nullptr, 200},
        {"highest", WidthKind, 3, "20000", "", nullptr, 20000},
        {"leading zero", WidthKind, 3, "0300", "", nullptr, 300},
        {"unchanged", WidthKind, 3, "2000", "", nullptr, 2000},
        {"too narrow", WidthKind, 3, "199", "You must Enter from 200 to 20000 Values ! ", "Text49", 2000},
        {"too wide", WidthKind, 3, "20001", "You must Enter from 200 to 20000 Values ! ", "Text49", 2000},
        {"zero", WidthKind, 3, "0", "You must Enter from 200 to 20000 Values ! ", "Text49", 2000},
        {"pasted letters", WidthKind, 3, "2000abc", "You must Enter from 200 to 20000 Values ! ", "Text49", 2000},
        {"pasted exponent", WidthKind, 3, "1E3", "You must Enter from 200 to 20000 Values ! ", "Text49", 2000},
        {"fraction", WidthKind, 3, "1514.835", "", nullptr, double(float(1514.835))},
        {"fraction, comma locale", WidthKind, 3, "1514,835", "", nullptr, double(float(1514.835)), QLocale::German},
        {"point under a comma locale", WidthKind, 3, "1500.5", "", nullptr, 1500.5, QLocale::German},
        {"comma under a point locale", WidthKind, 3, "1514,835", "You must Enter from 200 to 20000 Values ! ", "Text49",
         2000},
        {"fraction out of range", WidthKind, 3, "199.99", "You must Enter from 200 to 20000 Values ! ", "Text49", 2000},
        {"two points", WidthKind, 3, "1.500.5", "You must Enter from 200 to 20000 Values ! ", "Text49", 2000},
        {"bare point", WidthKind, 3, "1500.", "You must Enter from 200 to 20000 Values ! ", "Text49", 2000},
        {"empty", WidthKind, 0, "", "You did not Enter a Value to Text Box ! ", "Text49", 2000},
        {"no column", WidthKind, 0, "500", "Please Select a Table Row ! ", "Combo10", 2000},
    };
    for (const WidthCase& c : cases) {
        test::TestHome home;
        test::MessageRecorder messages;
        // Set for the row before the form is built.
        const UserLocale locale(c.language);
        Form1 form;
        Page page(form, form.account(2));
        page.kind(c.kind);
        if (c.column > 0)
            page.column(c.column);
        // setText puts in letters, commas and exponents that typing would drop, so they reach the
        // save's own check.
        page.s.widthBox->setText(c.typed);
        form.sb1->setPanelText(StatusBar::MessagePanel, " before");
        QTest::mouseClick(page.s.saveWidths, Qt::LeftButton);
        // Checked before the branch: a refused save leaves column 3 (index 2) of DataGrid2 at
        // 2000.
        EXPECT_EQ(form.DataGrid2->columnWidth(2), c.width) << c.what;
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(messages.warnings(), QStringList(c.warning)) << c.what;
            EXPECT_EQ(focusName(), c.focus) << c.what;
            EXPECT_FALSE(home.settingsFileExists()) << c.what;
            EXPECT_EQ(panel(form, StatusBar::MessagePanel), " before") << c.what;
            continue;
        }
        EXPECT_TRUE(messages.shown().empty()) << c.what;
        // The file keeps the text as entered, so "0300" is stored as "0300" while the grid gets
        // 300.
        EXPECT_EQ(ini("Data2", "Lenght3"), c.typed) << c.what;
        EXPECT_EQ(page.s.widthBox->text(), c.typed) << c.what;
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), " Table Lenght Settings Saved !") << c.what;
        // The widths of accounts 1 and 3 stay as they were.
        EXPECT_EQ(form.DataGrid1->columnWidth(2), 2000) << c.what;
        EXPECT_EQ(form.DataGrid3->columnWidth(2), 2000) << c.what;
    }
}

TEST(WidthsSave, TheWidthTheColumnChoiceShowsIsSavedAndComesBack)
{
    // The same stored value shows with the separator of the user's locale.
    const struct {
        QLocale::Language language;
        QString shown;
    } cases[] = {{QLocale::English, "1514.835"}, {QLocale::German, "1514,835"}};
    for (const auto& c : cases) {
        test::TestHome home;
        home.writeSettings("[Data3]\nLenght3=1514.835\n");  // written by hand
        test::MessageRecorder messages;
        const UserLocale locale(c.language);
        Form1 form;
        Page page(form, form.account(3));
        page.kind(WidthKind);
        page.column(3);
        // Under German the point written by hand shows as "1514,835"; saving writes that shown
        // text back, and a new form still reads the same float width from it.
        EXPECT_EQ(page.s.widthBox->text(), c.shown);
        QTest::mouseClick(page.s.saveWidths, Qt::LeftButton);
        EXPECT_TRUE(messages.shown().empty()) << qPrintable(c.shown);
        EXPECT_EQ(ini("Data3", "Lenght3"), c.shown);
        EXPECT_EQ(form.DataGrid3->columnWidth(2), double(float(1514.835))) << qPrintable(c.shown);
        // A second form reads the file again, showing the saved width survives a restart.
        Form1 again;
        EXPECT_EQ(again.DataGrid3->columnWidth(2), double(float(1514.835))) << qPrintable(c.shown);
    }
}

TEST(WidthsSave, OnlyTheWidthsKindSaves)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    Page page(form, form.account(3));
    page.kind(WidthKind);
    page.column(20);
    page.kind(CaptionKind);  // the width button is hidden now; a stale width is refused
    page.s.widthBox->setText("900");
    // click() works on the hidden button, where a mouse click on it would reach nothing.
    page.s.saveWidths->click();
    // A width save with any kind but WidthKind is refused with the kind warning and the focus on
    // Combo11.
    EXPECT_EQ(messages.warnings(), QStringList("Please Select a Setting ! "));
    EXPECT_EQ(focusName(), "Combo11");
    page.kind(WidthKind);
    page.column(20);
    typeInto(page.s.widthBox, "900");
    QTest::mouseClick(page.s.saveWidths, Qt::LeftButton);
    // The key takes the column number as given, Lenght20, while the grid index is 19.
    EXPECT_EQ(ini("Data3", "Lenght20"), "900");
    EXPECT_EQ(form.DataGrid3->columnWidth(19), 900);
    // The saved width comes back at the next start.
    Form1 again;
    EXPECT_EQ(again.DataGrid3->columnWidth(19), 900);
}

TEST(ColumnReset, ANewCaptionResetsEveryColumnSettingOfItsAccountOnly)
{
    test::TestHome home;
    // The same settings are written for accounts 1 and 3, with a distinct currency for account 2,
    // so the checks after the loop can show only account 1 was reset.
    const QString others = "[RowType%1]\nType=Sort A to Z The Records\n[RowTypeTable%1]\nTable=No Title1\n"
                           "[Input - Output%1]\nIndex=3\n[Currency%1]\nValue1=6\nValue2=Euro\nValue3=2\nValue4=0\n";
    home.writeSettings(others.arg(1) + others.arg(3) + "[Currency2]\nValue1=2\nValue2=X\nValue3=1\nValue4=0\n");
    test::MessageRecorder messages;
    Form1 form;
    Page page(form, form.account(1));
    Account& account = form.account(1);
    // Unsaved choices are reset like saved ones.
    choose(account.search.column, 4);
    account.inputOutput.list->setCurrentIndex(9);
    // The timer is stopped here; the reset must not start it again.
    form.Timer2->stop();
    // Two captions in turn show that every saved caption triggers the reset, not only the first.
    for (const QString& caption : {QStringLiteral("Piece Count"), QStringLiteral("Quantity")}) {
        page.kind(CaptionKind);
        page.column(3);
        typeInto(page.s.nameBox, caption);
        QTest::mouseClick(page.s.saveNames, Qt::LeftButton);
        ASSERT_TRUE(messages.shown().empty());

        // The search column list holds the 20 captions with column 3 at index 2, while the Input -
        // Output and currency table lists hold 21 items with column 3 at index 3.
        EXPECT_EQ(account.search.column->count(), 20);
        EXPECT_EQ(account.search.column->itemText(2), caption);
        EXPECT_EQ(account.search.column->text(), "Please Select a Table Name !");
        EXPECT_EQ(items(*account.sortType),
                  QStringList({"Do Not Sort The Records", "Sort A to Z The Records", "Sort Z to A The Records"}));
        EXPECT_EQ(account.sortType->currentIndex(), 0);
        EXPECT_EQ(items(*account.sortColumn), QStringList("No Row Process !"));
        EXPECT_EQ(account.sortColumn->currentIndex(), 0);
        EXPECT_EQ(account.sortColumn->tag(), "");
        EXPECT_EQ(account.inputOutput.list->count(), 21);
        EXPECT_EQ(account.inputOutput.list->itemText(3), caption);
        EXPECT_EQ(account.inputOutput.list->currentIndex(), 0);
        for (const CurrencySlotBoxes& slot : account.currency.slot) {
            EXPECT_EQ(slot.table->count(), 21);
            EXPECT_EQ(slot.table->itemText(3), caption);
            EXPECT_EQ(slot.table->currentIndex(), 0);
            EXPECT_EQ(slot.operation->count(), 2);
            EXPECT_EQ(slot.operation->currentIndex(), -1);
            EXPECT_EQ(slot.title->text(), "");
            EXPECT_FALSE(slot.title->isEnabled() || slot.rate->isEnabled() || slot.operation->isEnabled());
            EXPECT_TRUE(slot.table->isEnabled());
        }
        EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "Currency Disabled");
        EXPECT_EQ(panel(form, StatusBar::SecondCurrencyPanel), "Currency Disabled");
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), " Table Name Settings Saved !");
        EXPECT_FALSE(form.Timer2->isActive());
        EXPECT_EQ(ini("RowType1", "Type"), "Do Not Sort The Records");
        EXPECT_EQ(ini("RowTypeTable1", "Table"), "No Row Process !");
        EXPECT_EQ(ini("Input - Output1", "Index"), "0");
        QStringList currency;
        for (int k = 1; k <= 8; ++k)
            currency << ini("Currency1", QStringLiteral("Value%1").arg(k));
        // The eight Currency1 values written back by the reset, in key order.
        EXPECT_EQ(currency, QStringList({"0", "", "", "-1", "0", "", "", "-1"}));
        EXPECT_EQ(ini("Data1", "Caption3"), caption);
    }
    // Account 3 keeps its settings, in the lists and in the file.
    Account& third = form.account(3);
    // Account 3 keeps its choices and its file keys, and account 2's currency title is untouched.
    EXPECT_EQ(third.sortType->currentIndex(), 1);
    EXPECT_EQ(third.inputOutput.list->currentIndex(), 3);
    EXPECT_EQ(third.currency.slot[0].table->currentIndex(), 6);
    EXPECT_EQ(third.currency.slot[0].title->text(), "Euro");
    EXPECT_EQ(ini("RowType3", "Type"), "Sort A to Z The Records");
    EXPECT_EQ(ini("Currency3", "Value2"), "Euro");
    EXPECT_EQ(ini("Currency2", "Value2"), "X");
    EXPECT_EQ(form.account(2).currency.slot[0].title->text(), "X");
}

TEST(InputOutputSave, WritesTheChosenPlaceOfItsAccountOnly)
{
    const struct {
        int index;
        QString stored;
    } cases[] = {{0, "0"}, {20, "20"}, {5, "5"}, {-1, "-1"}};
    for (const auto& c : cases) {
        test::TestHome home;
        home.writeSettings("[Input - Output2]\nIndex=-1\n[Input - Output1]\nIndex=4\n");
        test::MessageRecorder messages;
        Form1 form;
        showActive(form);
        Account& account = form.account(2);
        openPage(form, account, InputOutputPage);
        if (c.index >= 0)
            choose(account.inputOutput.list, c.index);
        QTest::mouseClick(account.inputOutput.save, Qt::LeftButton);
        EXPECT_EQ(ini("Input - Output2", "Index"), c.stored);
        // Only the Input - Output2 key changes: account 1's key keeps 4 and account 3's stays
        // absent.
        EXPECT_EQ(ini("Input - Output1", "Index"), "4");
        EXPECT_EQ(ini("Input - Output3", "Index"), "<missing>");
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), " Input - Output Settings Saved !");
        EXPECT_TRUE(messages.shown().empty());
        // A new form reads the saved index back into account 2's list.
        Form1 again;
        EXPECT_EQ(again.account(2).inputOutput.list->currentIndex(), c.index);
    }
}

TEST(SettingsLists, TheWheelChangesAChoiceOnlyWhileTheListHasTheFocus)
{
    test::TestHome home;
    home.writeSettings("[Input - Output1]\nIndex=3\n[Currency1]\nValue1=3\nValue2=Euro\nValue3=1\nValue4=0\n");
    Form1 form;
    showActive(form);
    Account& account = form.account(1);
    const struct {
        const char* what;
        int page;
        ComboList* list;
    } cases[] = {
        {"kind list", AccountSettingsPage, account.settings.kind},
        {"column list", AccountSettingsPage, account.settings.column},
        {"Input - Output list", InputOutputPage, account.inputOutput.list},
        {"Table box", CurrencyPage, account.currency.slot[0].table},
        {"Mathematical Process box", CurrencyPage, account.currency.slot[0].operation},
    };
    // CaptionKind makes the column list visible before its row is tried.
    choose(account.settings.kind, CaptionKind);  // shows the column list
    for (const auto& c : cases) {
        openPage(form, account, c.page);  // the click leaves the focus on the tab bar
        const int before = c.list->currentIndex();
        // The timer and panel are reset each pass, so any change the wheel caused through a list's
        // handlers would show.
        form.Timer2->start();
        form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, "shown");
        const QPointF inside(4, 4);
        // One notch downwards, sent straight to the list while the focus is on the tab bar.
        QWheelEvent down(inside, c.list->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c.list, &down);
        // Without the focus the wheel changes nothing: not the list, the kind text, the currency
        // title, the timer or the panel.
        EXPECT_EQ(c.list->currentIndex(), before) << c.what;
        EXPECT_EQ(account.settings.kind->text(), "Change Table Names") << c.what;
        EXPECT_EQ(account.currency.slot[0].title->text(), "Euro") << c.what;
        EXPECT_TRUE(form.Timer2->isActive()) << c.what;
        EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "shown") << c.what;
        if (c.list == account.inputOutput.list) {  // with the focus, the wheel is the user's choice
            // With the focus, the same notch moves the Input - Output list down by one item.
            c.list->setFocus(Qt::MouseFocusReason);
            QApplication::sendEvent(c.list, &down);
            EXPECT_EQ(c.list->currentIndex(), before + 1);
        }
    }
}
