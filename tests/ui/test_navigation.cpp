// First, Back, Next and Last through the keys and the toolbar's entries: the
// current record of the shown result and the messages at its ends.
#include "window/Account.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "commands/MainCommands.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/HeldCommit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

const QString kBanner = " Ledgora 2.0 - Powered By Microsoft";
const QString kFirst = " First Record !", kLast = " Last Record !";

struct Step {
    int key;             // F5..F8
    int expectedRecord;  // current record afterwards
    QString message;     // status panel 1 afterwards; the banner when none
};

class Navigation : public ::testing::Test {
protected:
    void start(int records)
    {
        std::vector<std::vector<QString>> rows;
        for (int i = 1; i <= records; ++i)
            rows.push_back({QStringLiteral("r%1").arg(i)});
        home.addRecords(1, rows);
        home.addRecords(2, {});
        form = std::make_unique<Form1>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }

    // Presses each key (with some modifier, which does not matter) and checks where
    // the result stands and what panel 1 says; the banner is put back before each.
    void run(const std::vector<Step>& steps, DataSource& source)
    {
        const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                                   Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier};
        int n = 0;
        for (const Step& step : steps) {
            form->Timer1_Timer();
            QTest::keyClick(form.get(), Qt::Key(step.key), modifiers[n++ % 4]);
            EXPECT_EQ(source.currentRecord(), step.expectedRecord) << "step " << n;
            EXPECT_EQ(form->sb1->panelText(StatusBar::MessagePanel), step.message.isEmpty() ? kBanner : step.message)
                << "step " << n;
        }
    }

    test::TestHome home;
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;
};

}  // namespace

TEST_F(Navigation, MovesThroughTheResultAndReportsItsEnds)
{
    start(4);
    ASSERT_EQ(form->Adodc1->currentRecord(), 0);
    run({{Qt::Key_F7, 1, ""},
         {Qt::Key_F7, 2, ""},
         {Qt::Key_F7, 3, ""},
         {Qt::Key_F7, 3, kLast},
         {Qt::Key_F7, 3, kLast},
         {Qt::Key_F6, 2, ""},
         {Qt::Key_F5, 0, kFirst},
         {Qt::Key_F5, 0, kFirst},
         {Qt::Key_F6, 0, kFirst},
         {Qt::Key_F8, 3, kLast},
         {Qt::Key_F8, 3, kLast},
         {Qt::Key_F6, 2, ""},
         {Qt::Key_F6, 1, ""},
         {Qt::Key_F6, 0, ""},
         {Qt::Key_F6, 0, kFirst}},
        *form->Adodc1);
    EXPECT_EQ(form->DataGrid1->row(), 0);  // the grid follows
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Navigation, AOneRecordResultIsAtBothEnds)
{
    start(1);
    run({{Qt::Key_F5, 0, kFirst}, {Qt::Key_F6, 0, kFirst}, {Qt::Key_F7, 0, kLast}, {Qt::Key_F8, 0, kLast}},
        *form->Adodc1);
}

TEST_F(Navigation, TheToolbarButtonsMoveAsTheirKeys)
{
    start(3);
    const std::pair<int, int> clicks[] = {{10, 2}, {8, 1}, {7, 0}, {9, 1}};
    // Clicked on the real buttons, so that their wiring to the command table is tested too.
    const auto click = [this](int button) {
        QTest::mouseClick(form->Toolbar1->widgetForAction(form->toolbarButtons[std::size_t(button)]),
                          Qt::LeftButton);
    };
    for (const auto& [button, expected] : clicks) {
        click(button);
        EXPECT_EQ(form->Adodc1->currentRecord(), expected) << "button " << button;
    }
    click(10);
    EXPECT_EQ(form->sb1->panelText(StatusBar::MessagePanel), kLast);
}

TEST_F(Navigation, AfterASearchTheMovesStayInTheRecordsFound)
{
    start(6);
    // A search result: the records whose a1 ends in an even digit.
    const QString error = requery(form->DataGrid1, form->Adodc1,
                                  RecordQuery{"table1", "a1 LIKE ? OR a1 LIKE ?", {"%2", "%4"}, "a21 ASC"});
    ASSERT_EQ(error, "");
    run({{Qt::Key_F8, 1, kLast}, {Qt::Key_F7, 1, kLast}, {Qt::Key_F6, 0, ""}, {Qt::Key_F6, 0, kFirst}},
        *form->Adodc1);
    EXPECT_EQ(form->Adodc1->field("a1"), "r2");
}

TEST_F(Navigation, AnEmptyOrNotYetLoadedResultDoesNothing)
{
    start(0);
    ASSERT_TRUE(form->Adodc1->hasResult());
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        run({{key, -1, ""}}, *form->Adodc1);

    // Account 2's data source has run nothing until something loads it.
    form->SSTab1->setCurrentIndex(1);
    messages.clear();  // a switch that loads it warns of the empty table
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        run({{key, -1, ""}}, *form->Adodc2);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Navigation, OnVisualSettingsNothingMoves)
{
    start(3);
    form->Adodc1->moveNext();
    form->SSTab1->setCurrentIndex(Form1::VisualSettingsPage);
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        run({{key, 1, ""}}, *form->Adodc1);
}

TEST_F(Navigation, AMoveThatWaitsForTheWholeResultStartsFromTheChosenRecord)
{
    // Another program adds a record that sorts first while the rest is read: the
    // whole result replaces the first screen and moves every record down by one.
    start(1);
    test::addNamedRecords(home, 1, 600);  // r1 .. r600 after the first "r1"
    QTest::mouseClick(form->pb1a, Qt::LeftButton);
    ASSERT_EQ(form->Adodc1->recordCount(), 601);
    test::HeldCommit other(form->database(), "INSERT INTO table1 (a21, a1) VALUES (-1, 'newcomer')");
    ASSERT_TRUE(other.waiting());
    QTest::mouseClick(form->pb1a, Qt::LeftButton);
    ASSERT_TRUE(form->Adodc1->loading());
    const int last = form->Adodc1->loadedCount() - 1;
    form->Adodc1->setCurrentRecord(last);
    const long long chosen = form->Adodc1->recordKey(last);
    other.commitOnWait(*form->Adodc1);

    QTest::keyClick(form.get(), Qt::Key_F7);  // Next waits at the last loaded row
    EXPECT_FALSE(form->Adodc1->loading());
    EXPECT_EQ(form->Adodc1->recordKey(last + 1), chosen);
    EXPECT_EQ(form->Adodc1->currentRecord(), last + 2);
    EXPECT_EQ(form->DataGrid1->row(), last + 2);
    EXPECT_TRUE(messages.shown().empty());
}
