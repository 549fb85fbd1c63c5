// The record detail message, shown by a double click on an account grid.
#include "app/Form1.h"
#include "editor/RecordDetail.h"
#include "platform/DataGrid.h"
#include "platform/DataSource.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

const QString kNoSelection = "No Selected a Record in This Account ! \rPlease Select a Record ! ";

// Double-clicks row `row` of the grid, or for -1 the rows area below the last row.
void doubleClickRow(DataGrid& grid, int row)
{
    QTableView* view = grid.view();
    const QPoint at = row < 0 ? QPoint(5, view->viewport()->height() - 3)
                              : view->visualRect(view->model()->index(row, 0)).center();
    // A double click arrives as a click followed by the double-click event.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The account's grid shows its records.
void showAccount(Form1& form, Account& account)
{
    form.SSTab1->setCurrentIndex(account.mainTab);
    if (account.number != 1)
        QTest::mouseClick(account.sortAll, Qt::LeftButton);
}

}  // namespace

TEST(RecordDetail, ShowsTwentyCaptionValueLinesTitledWithTheAccountName)
{
    for (int n = 1; n <= 3; ++n) {
        test::TestHome home;
        home.writeSettings(QStringLiteral("[Data%1]\nCaption2=Name\nCaption3=\n").arg(n));
        std::vector<QString> third = {"C-3", "Çağrı", "x", "", "100%", "", "", "", "", "", "", "", "", "",
                                      "", "", "", "", "", "last"};
        home.addRecords(n, {{"A-1", "first"}, {"B-2", "second"}, third});
        home.execute(QStringLiteral("UPDATE table%1 SET a4 = NULL WHERE a1 = 'C-3'").arg(n));
        test::MessageRecorder messages;
        Form1 form;
        form.show();
        Account& account = form.account(n);
        showAccount(form, account);
        form.setAccountName(account, "Renamed Book");  // read at the moment of showing
        messages.clear();

        doubleClickRow(*account.grid, 2);

        ASSERT_EQ(messages.shown().size(), 1u) << n;
        const ShownMessage& shown = messages.shown()[0];
        EXPECT_EQ(shown.kind, MessageKind::Information);
        EXPECT_EQ(shown.title, "Renamed Book");
        QString expected = account.spec->firstColumnCaptions[0] + ": C-3 \r"  // the default caption
                           "Name: Çağrı \r"
                           ": x \r";  // an empty caption starts with the colon
        expected += account.spec->firstColumnCaptions[3] + ":  \r";  // NULL: an empty value
        expected += account.spec->firstColumnCaptions[4] + ": 100% \r";
        expected += account.spec->firstColumnCaptions[5] + ":  \r";
        expected += account.spec->firstColumnCaptions[6] + ":  \r";
        for (int t = 1; t <= 12; ++t)
            expected += QStringLiteral("No Title%1:  \r").arg(t);
        expected += "No Title13: last ";
        EXPECT_EQ(shown.text, expected);
        // The grid keeps its row.
        EXPECT_EQ(account.grid->row(), 2);
    }
}

TEST(RecordDetail, AGridWithoutACurrentRowOnlyWarns)
{
    test::TestHome home;
    home.addRecords(1, {});
    home.addRecords(3, {{"only"}});
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    struct Case {
        const char* what;
        int account;
        bool load;
    };
    const Case cases[] = {{"an empty account", 1, false}, {"an account never loaded", 2, false},
                          {"an account whose record is not selected", 3, true}};
    for (const Case& c : cases) {
        Account& account = form.account(c.account);
        form.SSTab1->setCurrentIndex(account.mainTab);
        if (c.load) {
            showAccount(form, account);
            account.source->setCurrentRecord(-1);
        }
        messages.clear();
        doubleClickRow(*account.grid, -1);
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning) << c.what;
        EXPECT_EQ(messages.shown()[0].title, "Ledgora") << c.what;
        EXPECT_EQ(messages.shown()[0].text, kNoSelection) << c.what;
    }
}

TEST(RecordDetail, TheRoutineTakesAnyGridAndTitle)
{
    test::TestHome home;
    home.addRecords(2, {{"x1", "x2"}});
    test::MessageRecorder messages;
    Form1 form;
    Account& account = form.account(2);
    showAccount(form, account);
    for (int c = 0; c < 20; ++c)
        form.DataGrid4->setColumnCaption(c, QStringLiteral("Q%1").arg(c + 1));
    form.DataGrid4->setDataSource(account.source);
    messages.clear();

    ShowRecordDetails(&form, *form.DataGrid4, "Chosen Account");

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Chosen Account");
    const QStringList lines = messages.shown()[0].text.split('\r');
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "Q1: x1 ");
    EXPECT_EQ(lines[1], "Q2: x2 ");
    EXPECT_EQ(lines[19], "Q20:  ");
}
