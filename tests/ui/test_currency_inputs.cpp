// The currency display follows each of its inputs on its own: with the currency
// timer running as the window started it, and nothing calling its tick, a change
// made through the real controls shows in status panels 2 and 3.
#include "settings_kit.h"

#include "editor/RecordEditor.h"
#include "widgets/DataGrid.h"
#include "support/ControlDriver.h"
#include "support/QueryPageDriver.h"
#include "support/TestHome.h"
#include "support/UserLocale.h"

#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

using namespace ldg;

namespace {

const QString kNoAccount = "No Enabled Account";
const QString kNoValue = "No Currency Value";
const QString kDisabled = "Currency Disabled";
const QString kMarker = "Waiting New Settings ...";

// Account 1 converts a3 (slot 1: " * 2") and a4 (slot 2: " / 4") and posts into
// a3; account 2 converts a3 by " * 3" in slot 1 only. Account 1's records fill
// a1..a10, so that the filter's empty boxes pass them.
const QString kSettings = "[Currency1]\nValue1=3\nValue2=USD\nValue3=2\nValue4=0\n"
                          "Value5=4\nValue6=EUR\nValue7=4\nValue8=1\n"
                          "[Currency2]\nValue1=3\nValue2=GBP\nValue3=3\nValue4=0\n"
                          "Value5=0\nValue6=\nValue7=\nValue8=-1\n"
                          "[Input - Output1]\nIndex=3\n";

const QStringList kFirst = {"USD = 1,500.00", "EUR = 2.50"};    // a3 750, a4 10
const QStringList kSecond = {"USD = 2,000.00", "EUR = 5.00"};   // a3 1000, a4 20
const QStringList kThird = {"USD = 2,400.00", "EUR = 10.00"};   // a3 1200, a4 40

// The window on account 1's page, shown and active, its first record current.
struct Window {
    test::UserLocale locale{"en_US"};
    test::TestHome home;
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;
    Account* account = nullptr;

    Window()
    {
        home.writeSettings(kSettings);
        home.addRecords(1, {{"first", "b", "750", "10", "x", "x", "x", "x", "x", "x"},
                            {"second", "a", "1000", "20", "x", "x", "x", "x", "x", "x"},
                            {"third", "c", "1200", "40", "x", "x", "x", "x", "x", "x"}});
        home.addRecords(2, {{"gamma", "x", "100"}});
        form = std::make_unique<Form1>();
        account = &form->account(1);
        settings_kit::showActive(*form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QStringList panels() const
    {
        return {form->sb1->panelText(StatusBar::FirstCurrencyPanel),
                form->sb1->panelText(StatusBar::SecondCurrencyPanel)};
    }

    bool tickPending() const { return form->Timer2->tickPending(); }

    // Whether the panels come to read `expected` with no tick pending; a failure
    // of the row when they do not.
    bool shows(const QStringList& expected, const char* row, const char* stage) const
    {
        const bool shown = QTest::qWaitFor([&] { return !tickPending() && panels() == expected; }, 3000);
        EXPECT_EQ(panels(), expected) << row << ": " << stage;
        return shown;
    }

    // A key where the user types: into the control with the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && form->isAncestorOf(target) ? target : form.get(), key, modifiers);
    }

    // Opens the record editor with `key` and works it inside its modal loop, once
    // the display has caught up with the opening's own read of the record.
    void useEditor(Qt::Key key, const std::function<void(RecordEditor&)>& work) const
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* editor = qobject_cast<RecordEditor*>(QApplication::activeModalWidget())) {
                opened = true;
                EXPECT_TRUE(QTest::qWaitFor([&] { return !tickPending(); }));
                work(*editor);
                if (editor->isVisible())
                    QTest::keyClick(editor, Qt::Key_Escape);
            }
        });
        press(key);
        EXPECT_TRUE(opened);
    }

    void clickRow(DataGrid& grid, int row) const
    {
        QTableView* view = grid.view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }

    // The query page with account 1 chosen in its account list.
    void chooseQueryAccount() const
    {
        settings_kit::clickTab(form->SSTab1, Form1::AdvancedSearchingPage);
        test::pickItem(form->queryPage.Combo7, 0);
    }

    void findRecords(const QString& firstBox) const
    {
        test::typeInto(*form, 1, firstBox);
        QTest::mouseClick(form->queryPage.Command8, Qt::LeftButton);
    }

    // A slot box takes the focus, which pauses the display behind the edit
    // marker; an export (F4) then ends the marker and runs the display again,
    // while the focus stays in the box.
    void focusSlotBoxThenExport(QWidget* box) const
    {
        settings_kit::openPage(*form, *account, CurrencyPage);
        QTest::mouseClick(box, Qt::LeftButton);
        if (auto* list = qobject_cast<ComboList*>(box))
            QTest::keyClick(list->view(), Qt::Key_Escape);  // the drop-down the click opened
        EXPECT_EQ(panels(), QStringList({kMarker, "Stock Account"}));
        EXPECT_TRUE(box->hasFocus());
        press(Qt::Key_F4);
        EXPECT_TRUE(box->hasFocus());
    }

    const CurrencySlotBoxes& slot1() const { return account->currency.slot[0]; }
};

}  // namespace

TEST(CurrencyDisplayInputs, EachInputTheDisplayFollowsShowsInBothPanels)
{
    struct Case {
        const char* what;
        std::function<void(Window&)> prepare;  // leaves the panels at `before`
        QStringList before;
        std::function<void(Window&)> change;
        QStringList after;
    };
    const auto nothing = [](Window&) {};
    const Case cases[] = {
        {"page: Visual Settings", nothing, kFirst,
         [](Window& w) { settings_kit::clickTab(w.form->SSTab1, Form1::VisualSettingsPage); }, {kNoAccount, kNoAccount}},
        {"page: Advanced Searching, no account chosen", nothing, kFirst,
         [](Window& w) { settings_kit::clickTab(w.form->SSTab1, Form1::AdvancedSearchingPage); },
         {kNoAccount, kNoAccount}},
        {"page: account 2", nothing, kFirst, [](Window& w) { settings_kit::clickTab(w.form->SSTab1, 1); },
         {"GBP = 300.00", kDisabled}},
        {"page: back to account 1 from Visual Settings",
         [](Window& w) { settings_kit::clickTab(w.form->SSTab1, Form1::VisualSettingsPage); }, {kNoAccount, kNoAccount},
         [](Window& w) { settings_kit::clickTab(w.form->SSTab1, 0); }, kFirst},
        {"query account chosen",
         [](Window& w) { settings_kit::clickTab(w.form->SSTab1, Form1::AdvancedSearchingPage); },
         {kNoAccount, kNoAccount}, [](Window& w) { test::pickItem(w.form->queryPage.Combo7, 0); }, {kNoValue, kNoValue}},
        {"query account chosen again after Find Records",
         [](Window& w) {
             w.chooseQueryAccount();
             w.findRecords("sec");
         },
         kSecond, [](Window& w) { test::pickItem(w.form->queryPage.Combo7, 0); }, {kNoValue, kNoValue}},
        {"filter: Find Records", [](Window& w) { w.chooseQueryAccount(); }, {kNoValue, kNoValue},
         [](Window& w) { w.findRecords("sec"); }, kSecond},
        {"row click", nothing, kFirst, [](Window& w) { w.clickRow(*w.form->DataGrid1, 2); }, kThird},
        {"grid key: Down", [](Window& w) { w.clickRow(*w.form->DataGrid1, 0); }, kFirst,
         [](Window& w) { QTest::keyClick(w.form->DataGrid1->view(), Qt::Key_Down); }, kSecond},
        {"command key: Last Record (F8)", nothing, kFirst, [](Window& w) { w.press(Qt::Key_F8); }, kThird},
        {"sort: Sort All Records, Z to A by the first column",
         [](Window& w) {
             settings_kit::clickTab(w.account->innerStrip, SortingPage);
             test::pickItem(w.account->sortType, 2);
             test::pickItem(w.account->sortColumn, 0);
         },
         kFirst, [](Window& w) { QTest::mouseClick(w.account->sortAll, Qt::LeftButton); }, kThird},
        {"search: Search Record",
         [](Window& w) {
             test::pickItem(w.account->search.column, 0);
             test::typeText(w.account->search.box, "sec");
         },
         kFirst, [](Window& w) { QTest::mouseClick(w.account->search.find, Qt::LeftButton); }, kSecond},
        {"editor: Save (F2)", nothing, kFirst,
         [](Window& w) {
             w.useEditor(Qt::Key_F2, [](RecordEditor& editor) {
                 settings_kit::typeInto(editor.box(3), "900");
                 QTest::mouseClick(editor.com4, Qt::LeftButton);
             });
         },
         {"USD = 1,800.00", "EUR = 2.50"}},
        {"editor: Save New (F1)", nothing, kFirst,
         [](Window& w) {
             w.useEditor(Qt::Key_F1, [](RecordEditor& editor) {
                 settings_kit::typeInto(editor.box(1), "fourth");
                 settings_kit::typeInto(editor.box(3), "5");
                 settings_kit::typeInto(editor.box(4), "8");
                 QTest::mouseClick(editor.com5, Qt::LeftButton);
             });
         },
         {"USD = 10.00", "EUR = 2.00"}},
        {"editor: Delete (F3)", nothing, kFirst,
         [](Window& w) {
             w.useEditor(Qt::Key_F3, [](RecordEditor& editor) { QTest::mouseClick(editor.com3, Qt::LeftButton); });
         },
         kSecond},
        {"stock posting (Shift+F12)", nothing, kFirst, [](Window& w) { w.press(Qt::Key_F12, Qt::ShiftModifier); },
         {"USD = 1,502.00", "EUR = 2.50"}},
        {"slot box: Title typed", [](Window& w) { w.focusSlotBoxThenExport(w.slot1().title); }, kFirst,
         [](Window& w) { QTest::keyClicks(w.slot1().title, "X"); }, {"USDX = 1,500.00", "EUR = 2.50"}},
        {"slot box: Currency Value typed", [](Window& w) { w.focusSlotBoxThenExport(w.slot1().rate); }, kFirst,
         [](Window& w) { QTest::keyClicks(w.slot1().rate, "5"); }, {"USD = 18,750.00", "EUR = 2.50"}},
        {"slot box: Table moved to the next column", [](Window& w) { w.focusSlotBoxThenExport(w.slot1().table); },
         kFirst, [](Window& w) { QTest::keyClick(w.slot1().table, Qt::Key_Down); }, {"USD = 20.00", "EUR = 2.50"}},
        {"slot box: Mathematical Process moved to divide",
         [](Window& w) { w.focusSlotBoxThenExport(w.slot1().operation); }, kFirst,
         [](Window& w) { QTest::keyClick(w.slot1().operation, Qt::Key_Down); }, {"USD = 375.00", "EUR = 2.50"}},
        {"currency settings: Save Changes",
         [](Window& w) {
             settings_kit::openPage(*w.form, *w.account, CurrencyPage);
             settings_kit::typeInto(w.slot1().rate, "3");
         },
         {kMarker, "Stock Account"}, [](Window& w) { QTest::mouseClick(w.account->currency.save, Qt::LeftButton); },
         {"USD = 2,250.00", "EUR = 2.50"}},
        {"currency settings: unsaved edit left for another page",
         [](Window& w) {
             settings_kit::openPage(*w.form, *w.account, CurrencyPage);
             settings_kit::typeInto(w.slot1().rate, "3");
         },
         {kMarker, "Stock Account"}, [](Window& w) { settings_kit::clickTab(w.account->innerStrip, SearchPage); },
         kFirst},
        {"another program commits into the current record", nothing, kFirst,
         [](Window& w) { w.home.execute("UPDATE table1 SET a3 = '4000' WHERE a1 = 'first'"); },
         {"USD = 8,000.00", "EUR = 2.50"}},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.before, c.after) << c.what;
        Window w;
        EXPECT_TRUE(w.form->Timer2->isActive()) << c.what;
        // A row that cannot be set up says so and leaves the other rows to run.
        if (!w.shows(kFirst, c.what, "at start"))
            continue;
        c.prepare(w);
        if (!w.shows(c.before, c.what, "before"))
            continue;

        c.change(w);
        w.shows(c.after, c.what, "after");
        EXPECT_EQ(w.messages.warnings(), QStringList()) << c.what;
    }
}
