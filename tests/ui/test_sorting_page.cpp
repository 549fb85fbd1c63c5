// The "Record Sorting Settings" page: choosing a sort type and a sort column, the
// column's field in the list's tag, and the save.
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "settings_kit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QDir>
#include <QPushButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

namespace {

QStringList captions(const DataGrid& grid)
{
    QStringList texts;
    for (int c = 0; c < 20; ++c)
        texts << grid.columnCaption(c);
    return texts;
}

}  // namespace

TEST(SortingPage, ATypeRebuildsTheColumnListAndAColumnSetsTheTagOnlyOnThePage)
{
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        test::TestHome home;
        // Columns 3 and 1 share a caption: the lower-numbered column's field counts.
        home.writeSettings(QStringLiteral("[Data%1]\nCaption3=Same\nCaption1=Same\n").arg(number));
        test::MessageRecorder messages;
        Form1 form;
        showActive(form);
        Account& account = form.account(number);

        // Chosen while another inner page shows: only the list's own selection changes.
        account.sortType->select(1);
        EXPECT_EQ(items(*account.sortColumn), QStringList({"No Row Process !"}));

        openPage(form, account, SortingPage);
        choose(account.sortType, 1);
        EXPECT_EQ(items(*account.sortColumn), captions(*account.grid));
        EXPECT_EQ(account.sortColumn->text(), "Same");
        EXPECT_EQ(account.sortColumn->tag(), "a1");
        EXPECT_TRUE(account.sortColumn->hasFocus());

        choose(account.sortColumn, 4);
        EXPECT_EQ(account.sortColumn->tag(), "a5");
        choose(account.sortColumn, 2);
        EXPECT_EQ(account.sortColumn->tag(), "a1");
        choose(account.sortColumn, 6);
        choose(account.sortType, 2);  // the other direction starts again at the first column
        EXPECT_EQ(account.sortColumn->currentIndex(), 0);
        EXPECT_EQ(account.sortColumn->tag(), "a1");

        choose(account.sortType, 0);
        EXPECT_EQ(items(*account.sortColumn), QStringList({"No Row Process !"}));
        EXPECT_EQ(account.sortColumn->text(), "No Row Process !");
        EXPECT_EQ(account.sortColumn->tag(), "");
        EXPECT_EQ(ini(QStringLiteral("RowType%1").arg(number), "Type"), "<missing>");
    }
}

TEST(SortingPage, SaveWritesTheValidTextsOfItsOwnAccount)
{
    struct Case {
        const char* what;
        int type;     // item to choose in the type list, -1: none chosen
        int column;   // item of the column list, -1: leave as the type left it
        QString savedType, savedColumn;  // "<missing>": not written
    } cases[] = {
        {"A to Z, fifth column", 1, 4, "Sort A to Z The Records", "Stock Statement"},
        {"no sorting", 0, -1, "Do Not Sort The Records", "No Row Process !"},
        {"no type chosen", -1, -1, "<missing>", "No Row Process !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        test::MessageRecorder messages;
        Form1 form;
        showActive(form);
        Account& account = form.account(1);
        openPage(form, account, SortingPage);
        if (c.type >= 0)
            choose(account.sortType, c.type);
        else
            account.sortType->setCurrentIndex(-1);
        if (c.column >= 0)
            choose(account.sortColumn, c.column);
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        EXPECT_EQ(ini("RowType1", "Type"), c.savedType);
        EXPECT_EQ(ini("RowTypeTable1", "Table"), c.savedColumn);
        EXPECT_EQ(ini("RowType2", "Type"), "<missing>");
        EXPECT_EQ(panel(form, StatusBar::MessagePanel), " Record Sorting Settings Saved !");
        EXPECT_TRUE(messages.shown().empty());
    }
}

TEST(SortingPage, ASavedChoiceComesBackAndAFailedSaveWarns)
{
    test::TestHome home;
    test::MessageRecorder messages;
    {
        Form1 form;
        showActive(form);
        Account& account = form.account(3);
        openPage(form, account, SortingPage);
        choose(account.sortType, 2);
        choose(account.sortColumn, 1);
        QTest::mouseClick(form.Command9, Qt::LeftButton);
    }
    Form1 again;
    EXPECT_EQ(again.account(3).sortType->text(), "Sort Z to A The Records");
    EXPECT_EQ(again.account(3).sortColumn->text(), again.DataGrid3->columnCaption(1));
    EXPECT_EQ(again.account(3).sortColumn->tag(), "a2");

    QFile::remove(home.settingsFile());
    QDir().mkpath(home.settingsFile());  // a folder where the file should be
    showActive(again);
    openPage(again, again.account(2), SortingPage);
    QTest::mouseClick(again.Command2, Qt::LeftButton);
    ASSERT_EQ(messages.warnings().size(), 1u);
    EXPECT_TRUE(messages.warnings()[0].contains(home.settingsFile()));
    EXPECT_NE(panel(again, StatusBar::MessagePanel), " Record Sorting Settings Saved !");
}

TEST(SortingPage, TheWheelChangesAListOnlyWhileItHasTheFocus)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    Account& account = form.account(2);
    openPage(form, account, SortingPage);
    choose(account.sortType, 1);  // leaves the focus on the column list
    ASSERT_TRUE(account.sortColumn->hasFocus());
    auto wheelDown = [](ComboList* list) {
        const QPointF inside(4, 4);
        QWheelEvent down(inside, list->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &down);
    };

    wheelDown(account.sortType);  // over the type list without the focus: nothing changes
    EXPECT_EQ(account.sortType->currentIndex(), 1);
    EXPECT_EQ(account.sortColumn->currentIndex(), 0);
    EXPECT_EQ(account.sortColumn->tag(), "a1");

    wheelDown(account.sortColumn);  // the focused list takes it as the user's choice
    EXPECT_EQ(account.sortColumn->currentIndex(), 1);
    EXPECT_EQ(account.sortColumn->tag(), "a2");
    EXPECT_EQ(account.sortType->currentIndex(), 1);
}
