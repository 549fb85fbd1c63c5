// The main window's commands on the "Advanced Searching" page, which act on the
// account its list names and read the query grid: the record editor, navigation
// and the currency display; the saves that reset the page; and "Sort All Records"
// from its toolbar button.
#include "settings_kit.h"

#include "currency/CurrencyDisplay.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/ControlDriver.h"
#include "support/EditorProbe.h"
#include "support/MessageRecorder.h"
#include "support/QueryPageDriver.h"
#include "support/TestHome.h"
#include "support/UserLocale.h"

#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace ldg;
using test::pressInWindow;

namespace {

const QString kNoSelection = QStringLiteral("No Selected a Record in This Account ! \rPlease Select a Record ! ");
const QString kPrompt = QStringLiteral("Select For Accounts !");
const QString kBanner = QStringLiteral(" Ledgora 2.0 - Powered By Microsoft");

QStringList twenty(QStringList fields)
{
    while (fields.size() < kUserFieldCount)
        fields << QString();
    return fields;
}

// Ten fields, so that the empty filter boxes' conditions hold too.
std::vector<QString> record(std::vector<QString> fields)
{
    fields.resize(10);
    return fields;
}

// Accounts 1 and 2 each hold records whose first field starts with "ap"; the
// first field names the account, so a result shows whose records it holds.
struct QueryWindow {
    test::TestHome home;
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;

    explicit QueryWindow(const QString& settings = {})
    {
        home.writeSettings(settings);
        home.addRecords(1, {record({"ap one", "x", "750"}), record({"ap two", "y", "10"}), record({"zz one"})});
        home.addRecords(2, {record({"ap first", "p", "30"}), record({"ap second", "q", "8"}), record({"zz two"})});
        home.addRecords(3, {});
        form = std::make_unique<Form1>();
        form->Timer2->stop();
        settings_kit::showActive(*form);
    }

    // The query page with the list's item `item` chosen.
    void chooseAccount(int item)
    {
        settings_kit::clickTab(form->SSTab1, Form1::AdvancedSearchingPage);
        test::choose(form->queryPage.Combo7, item);
    }
    void findStartingWithAp()
    {
        test::typeInto(*form, 1, "ap");
        QTest::mouseClick(form->queryPage.Command8, Qt::LeftButton);
    }
    QString status() const { return form->sb1->panelText(StatusBar::MessagePanel); }
    QStringList currencyPanels() const
    {
        return {form->sb1->panelText(StatusBar::FirstCurrencyPanel),
                form->sb1->panelText(StatusBar::SecondCurrencyPanel)};
    }
};

}  // namespace

TEST(QueryPageEditor, UpdateAndDeleteOpenTheChosenAccountsEditorOnTheQueryGridsRow)
{
    QueryWindow w;
    Form1& form = *w.form;
    // Account 2's own grid has a current record; it plays no part on the query page.
    settings_kit::clickTab(form.SSTab1, 1);
    ASSERT_EQ(form.DataGrid2->row(), 0);

    w.chooseAccount(1);
    w.messages.clear();
    for (int key : {Qt::Key_F2, Qt::Key_F3}) {
        EXPECT_FALSE(pressInWindow(form, key)) << key;
        EXPECT_EQ(w.messages.warnings(), QStringList{kNoSelection}) << key;
        w.messages.clear();
    }
    EXPECT_FALSE(pressInWindow(form, Qt::Key_F1));  // no Add on this page

    w.findStartingWithAp();
    ASSERT_EQ(form.DataGrid4->row(), 0);
    QTest::keyClick(&form, Qt::Key_F7);  // the query grid's second row
    ASSERT_EQ(form.DataGrid4->row(), 1);

    const auto update = pressInWindow(form, Qt::Key_F2);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->title, "Update Record For Seller Account");
    EXPECT_EQ(update->boxes, twenty({"ap second", "q", "8"}));
    EXPECT_EQ(update->buttonsEnabled, QList<bool>({true, true, false, true, false}));

    const auto remove = pressInWindow(form, Qt::Key_F3);
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->title, "Delete Record For Seller Account");
    EXPECT_EQ(remove->boxes, twenty({"ap second", "q", "8"}));
    EXPECT_EQ(remove->buttonsEnabled, QList<bool>({false, false, true, false, false}));
    EXPECT_FALSE(remove->boxesEnabled);

    // The prompt names no account: nothing opens, nothing is said.
    ResetAdvancedSearchPanel(form);
    for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3})
        EXPECT_FALSE(pressInWindow(form, key)) << key;
    EXPECT_TRUE(w.messages.shown().empty());
}

TEST(QueryPageAccount, OfTwoAccountsWithOneNameTheLowerNumberedIsUsed)
{
    QueryWindow w("[Account1]\nCaption=Depot\n[Account2]\nCaption=Depot\n"
                  "[Currency1]\nValue1=3\nValue2=USD\nValue3=2\nValue4=0\nValue5=0\n"
                  "[Currency2]\nValue1=3\nValue2=EUR\nValue3=4\nValue4=1\nValue5=0\n");
    Form1& form = *w.form;
    const test::UserLocale locale("en_US");
    w.chooseAccount(1);  // account 2's item
    EXPECT_EQ(form.queryPage.Combo7->text(), "Depot");

    w.findStartingWithAp();
    EXPECT_EQ(form.DataGrid4->dataSource(), form.Adodc1);
    EXPECT_EQ(test::shownColumn(*form.DataGrid4, 0), QStringList({"ap one", "ap two"}));

    Timer2_Timer(form);
    EXPECT_EQ(w.currencyPanels(), QStringList({"USD = 1,500.00", "Currency Disabled"}));

    const auto update = pressInWindow(form, Qt::Key_F2);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->boxes, twenty({"ap one", "x", "750"}));
}

TEST(QueryPageCurrency, TheChosenAccountsSlotsConvertTheQueryGridsRow)
{
    QueryWindow w("[Currency1]\nValue1=3\nValue2=USD\nValue3=2\nValue4=0\nValue5=0\n"
                  "[Currency2]\nValue1=3\nValue2=EUR\nValue3=4\nValue4=1\nValue5=3\nValue6=GBP\n"
                  "Value7=3\nValue8=0\n");
    Form1& form = *w.form;
    const test::UserLocale locale("en_US");

    w.chooseAccount(1);
    Timer2_Timer(form);  // no row in the query grid yet: account 2's Table boxes decide
    EXPECT_EQ(w.currencyPanels(), QStringList({"No Currency Value", "No Currency Value"}));

    w.findStartingWithAp();
    Timer2_Timer(form);
    EXPECT_EQ(w.currencyPanels(), QStringList({"EUR = 7.50", "GBP = 90.00"}));
    QTest::keyClick(&form, Qt::Key_F8);
    Timer2_Timer(form);
    EXPECT_EQ(w.currencyPanels(), QStringList({"EUR = 2.00", "GBP = 24.00"}));

    // Another account chosen: its own slots, and no row until it is found again.
    w.chooseAccount(0);
    Timer2_Timer(form);
    EXPECT_EQ(w.currencyPanels(), QStringList({"No Currency Value", "Currency Disabled"}));
}

TEST(QueryPageNavigation, MovesShowInTheQueryGridAndSpeakOnlyOnceItHasARow)
{
    QueryWindow w;
    Form1& form = *w.form;
    w.chooseAccount(0);
    // Before "Find Records" the query grid shows nothing: no move is shown or told.
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8}) {
        form.Timer1_Timer();
        QTest::keyClick(&form, Qt::Key(key));
        EXPECT_EQ(w.status(), kBanner) << key;
        EXPECT_EQ(form.DataGrid4->row(), -1) << key;
    }

    w.findStartingWithAp();
    struct Step {
        int key;
        int row;
        QString message;
    } steps[] = {
        {Qt::Key_F7, 1, ""},
        {Qt::Key_F7, 1, " Last Record !"},
        {Qt::Key_F6, 0, ""},
        {Qt::Key_F6, 0, " First Record !"},
        {Qt::Key_F8, 1, " Last Record !"},
        {Qt::Key_F5, 0, " First Record !"},
    };
    for (const Step& step : steps) {
        form.Timer1_Timer();
        QTest::keyClick(&form, Qt::Key(step.key));
        EXPECT_EQ(form.DataGrid4->row(), step.row) << step.key;
        EXPECT_EQ(w.status(), step.message.isEmpty() ? kBanner : step.message) << step.key;
    }
    EXPECT_TRUE(w.messages.shown().empty());
}

TEST(QueryPageReset, EveryNameCaptionAndWidthSaveResetsThePage)
{
    enum Kind { AccountNameKind, MainTableKind, CaptionKind, WidthKind };
    struct Case {
        const char* what;
        int kind;
        QString typed;
        QStringList accounts;  // the list's items afterwards
    };
    const Case cases[] = {
        {"account name", AccountNameKind, "Suppliers", {"Stock Account", "Suppliers", "Customer Account"}},
        {"main table name", MainTableKind, "Bodri Ltd", {"Stock Account", "Seller Account", "Customer Account"}},
        {"column caption", CaptionKind, "Supplier Code", {"Stock Account", "Seller Account", "Customer Account"}},
        {"column width", WidthKind, "900", {"Stock Account", "Seller Account", "Customer Account"}},
    };
    for (const Case& c : cases) {
        QueryWindow w;
        Form1& form = *w.form;
        const QueryControls& page = form.queryPage;
        w.chooseAccount(0);
        w.findStartingWithAp();
        ASSERT_EQ(page.Text11->text(), "2") << c.what;

        Account& second = form.account(2);
        settings_kit::openPage(form, second, AccountSettingsPage);
        settings_kit::choose(second.settings.kind, c.kind);
        if (c.kind >= CaptionKind)
            settings_kit::choose(second.settings.column, 0);
        if (c.kind == WidthKind) {
            settings_kit::typeInto(second.settings.widthBox, c.typed);
            QTest::mouseClick(second.settings.saveWidths, Qt::LeftButton);
        } else {
            settings_kit::typeInto(second.settings.nameBox, c.typed);
            QTest::mouseClick(second.settings.saveNames, Qt::LeftButton);
        }
        ASSERT_TRUE(w.messages.shown().empty()) << c.what;

        EXPECT_EQ(page.Combo7->text(), kPrompt) << c.what;
        EXPECT_EQ(test::items(page.Combo7), c.accounts) << c.what;
        EXPECT_EQ(page.se[0]->text(), "") << c.what;
        EXPECT_FALSE(page.se[0]->isEnabled()) << c.what;
        EXPECT_EQ(page.Text11->text(), "0") << c.what;
        EXPECT_FALSE(page.Command8->isEnabled()) << c.what;
        EXPECT_EQ(form.DataGrid4->caption(), "") << c.what;
        EXPECT_FALSE(form.DataGrid4->isEnabled()) << c.what;
    }
}

TEST(SortAllButton, SortsTheShownAccountInTheOrderItsSortingPageShows)
{
    test::TestHome home;
    home.addRecords(1, {{"b"}, {"c"}, {"a"}});
    home.addRecords(2, {{"y"}, {"x"}});
    test::MessageRecorder messages;
    Form1 form;
    settings_kit::showActive(form);
    Account& first = form.account(1);
    settings_kit::openPage(form, first, SortingPage);
    QAction* sortAll = form.toolbarButtons[17];
    const auto clickSortAll = [&] { QTest::mouseClick(form.Toolbar1->widgetForAction(sortAll), Qt::LeftButton); };

    struct Case {
        int type;  // item of the sort type list; its first column when sorted
        QStringList order;
        QString status;
    } cases[] = {
        {2, {"c", "b", "a"}, " Records Sorted Z to A !  Total Record = 3"},
        {1, {"a", "b", "c"}, " Records Sorted A to Z !  Total Record = 3"},
        {0, {"b", "c", "a"}, " Records Sorted Normal !  Total Record = 3"},
    };
    for (const Case& c : cases) {
        settings_kit::choose(first.sortType, c.type);  // chosen, not saved
        form.Timer1_Timer();
        clickSortAll();
        EXPECT_EQ(test::shownColumn(*form.DataGrid1, 0), c.order) << c.type;
        EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), c.status) << c.type;
    }
    // Account 2's sort is untouched by account 1's button press, and vice versa.
    EXPECT_EQ(form.Adodc2->hasResult(), false);
    EXPECT_TRUE(messages.shown().empty());
}
