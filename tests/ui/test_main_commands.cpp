// The main window's keys through the real window: the record editor keys, which
// keys go on to the control with the focus, no commands under a modal window, and
// the quit question.
#include "window/Account.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "commands/MainCommands.h"
#include "editor/RecordEditor.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/EditorProbe.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ldg;
using test::pressInWindow;

namespace {

// Warning for the update, delete and amount keys when no record is current. It is compared whole,
// trailing space included.
const QString kNoSelection = QStringLiteral("No Selected a Record in This Account ! \rPlease Select a Record ! ");

class MainWindowKeys : public ::testing::Test {
protected:
    // Account 1 is titled Depot, names two fields, and holds two records. The window is shown and
    // made active so the keys reach it as they would from a user.
    void SetUp() override
    {
        home.writeSettings("[Account1]\nCaption=Depot\n[Data1]\nCaption1=Code\nCaption2=Name\n");
        home.addRecords(1, {{"K1", "first", "3"}, {"K2", "second", "7"}});
        form = std::make_unique<Form1>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }

    test::TestHome home;
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;
};

}  // namespace

TEST_F(MainWindowKeys, F1F2F3OpenTheShownAccountsEditorInTheirMode)
{
    // The grid has the focus and K2 is current, so F2 and F3 show K2's fields.
    form->DataGrid1->view()->setFocus();
    form->Adodc1->moveLast();
    QStringList second{"K2", "second", "7"};
    // The editor has kUserFieldCount boxes, and fields past the three given come back empty.
    while (second.size() < kUserFieldCount)
        second << QString();

    // Modifiers do not matter.
    const auto add = pressInWindow(*form, Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(add);
    EXPECT_EQ(add->title, "Add New Record For Depot");
    // The third frame keeps a label that the settings do not set, while the first two take the
    // captions Code and Name.
    EXPECT_EQ(add->frames.mid(0, 3), QStringList({"Code", "Name", "Stock Piece"}));
    EXPECT_EQ(add->boxes, QStringList(QList<QString>(kUserFieldCount)));
    EXPECT_EQ(add->buttonsEnabled, QList<bool>({true, true, false, false, true}));

    const auto update = pressInWindow(*form, Qt::Key_F2, Qt::ControlModifier);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->title, "Update Record For Depot");
    EXPECT_EQ(update->boxes, second);
    EXPECT_EQ(update->buttonsEnabled, QList<bool>({true, true, false, true, false}));
    // Update shows the record in editable boxes, while delete shows the same record with its boxes
    // disabled.
    EXPECT_TRUE(update->boxesEnabled);

    const auto remove = pressInWindow(*form, Qt::Key_F3, Qt::AltModifier);
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->title, "Delete Record For Depot");
    EXPECT_EQ(remove->boxes, second);
    EXPECT_EQ(remove->buttonsEnabled, QList<bool>({false, false, true, false, false}));
    EXPECT_FALSE(remove->boxesEnabled);

    EXPECT_TRUE(messages.shown().empty());
    // Opening the three editors changed no record in the table.
    EXPECT_EQ(home.columnValues(1), QStringList({"K1", "K2"}));
}

TEST_F(MainWindowKeys, UpdateAndDeleteWithoutASelectedRecordWarnAndOpenNothing)
{
    // With no current record the grid's row reads -1, which F2 and F3 refuse with kNoSelection.
    form->Adodc1->setCurrentRecord(-1);
    ASSERT_EQ(form->DataGrid1->row(), -1);
    for (int key : {Qt::Key_F2, Qt::Key_F3}) {
        messages.clear();
        EXPECT_FALSE(pressInWindow(*form, key));
        EXPECT_EQ(messages.warnings(), QStringList{kNoSelection});
    }
    // Add needs no record.
    EXPECT_TRUE(pressInWindow(*form, Qt::Key_F1));
}

TEST_F(MainWindowKeys, RecordKeysOnVisualSettingsDoNothing)
{
    // On the visual settings page none of the record keys opens anything or shows a message.
    form->SSTab1->setCurrentIndex(Form1::VisualSettingsPage);
    for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F8})
        EXPECT_FALSE(pressInWindow(*form, key)) << key;
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowKeys, ConsumedKeysNeverReachTheFocusedControlOthersDo)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool reaches;
    } cases[] = {
        {Qt::Key_F5, Qt::NoModifier, false},
        {Qt::Key_F8, Qt::ShiftModifier | Qt::ControlModifier, false},
        {Qt::Key_F11, Qt::NoModifier, false},
        {Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier, true},
        {Qt::Key_F12, Qt::AltModifier, true},
        {Qt::Key_F12, Qt::NoModifier, true},
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_A, Qt::NoModifier, true},
    };
    QWidget* control = form->DataGrid1->view();
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    // Records each key press that arrives at the grid, and returns false so the grid still handles
    // it.
    struct Spy : QObject {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                keys << static_cast<QKeyEvent*>(e)->key();
            return false;
        }
    } spy;
    control->installEventFilter(&spy);
    for (const Case& c : cases) {
        spy.keys.clear();
        // The focus is set again before each key, so every case starts from the grid.
        control->setFocus();
        pressInWindow(*form, c.key, c.modifiers);
        EXPECT_EQ(spy.keys.contains(c.key), c.reaches) << c.key << " " << int(c.modifiers);
    }
}

TEST_F(MainWindowKeys, F11EmptiesTheShownAccountsSearchBoxOnlyOnItsSearchPage)
{
    for (Account& account : form->accounts()) {
        SCOPED_TRACE(account.number);
        form->SSTab1->setCurrentIndex(account.mainTab);
        QLineEdit* box = account.search.box;
        ASSERT_NE(box, nullptr);
        box->setText("wanted");
        // On the sorting page F11 leaves the search box alone.
        account.innerStrip->setCurrentIndex(SortingPage);
        form->DataGrid1->view()->setFocus();
        pressInWindow(*form, Qt::Key_F11);
        EXPECT_EQ(box->text(), "wanted");

        // On the search page F11 empties the box and moves the focus into it, even when the
        // account's grid had the focus.
        account.innerStrip->setCurrentIndex(SearchPage);
        account.grid->view()->setFocus();
        pressInWindow(*form, Qt::Key_F11);
        EXPECT_EQ(box->text(), "");
        EXPECT_TRUE(box->hasFocus());
    }
    // Another account's box is not the shown one's.
    form->account(2).search.box->setText("kept");
    // With tab 0 shown, F11 does not touch account 2's box.
    form->SSTab1->setCurrentIndex(0);
    pressInWindow(*form, Qt::Key_F11);
    EXPECT_EQ(form->account(2).search.box->text(), "kept");
}

TEST_F(MainWindowKeys, NoCommandRunsWhileAModalWindowIsOpen)
{
    // Record 1 is made current so the check inside the editor can see it unchanged.
    form->Adodc1->moveLast();
    bool checked = false;
    // The timer fires inside the modal loop of the editor that F1 opens below. There, F5 and Esc
    // sent to the main window must neither move the current record nor ask to quit.
    QTimer::singleShot(0, form.get(), [&] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(form.get(), Qt::Key_F5);
        QTest::keyClick(form->DataGrid1->view(), Qt::Key_Escape);
        EXPECT_EQ(form->Adodc1->currentRecord(), 1);
        EXPECT_TRUE(messages.shown().empty());  // no quit question
        checked = true;
        // Esc on the editor closes it, so the F1 keyClick returns and checked can be tested.
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    QTest::keyClick(form.get(), Qt::Key_F1);
    EXPECT_TRUE(checked);
}

TEST_F(MainWindowKeys, AmountKeysCheckTheStockColumnFirstThenTheSelectedRecord)
{
    struct Case {
        int stockIndex;
        bool selected;
        int key;
        QString warning;  // "" when the dialog opens
    } cases[] = {
        {0, false, Qt::Key_F12, "No Set a Table for Input Process ! "},
        {0, true, Qt::Key_F11, "No Set a Table for Output Process ! "},
        {3, false, Qt::Key_F12, kNoSelection},
        {3, true, Qt::Key_F11, ""},
        {-1, true, Qt::Key_F12, ""},
    };
    Account& account = form->account(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stockIndex);
        messages.clear();
        // Index 0 warns for the key's direction before the record is looked at. Indexes 3 and -1
        // pass that check, and then a missing record gives kNoSelection while a current one opens
        // the dialog.
        account.inputOutput.list->setCurrentIndex(c.stockIndex);
        form->Adodc1->setCurrentRecord(c.selected ? 0 : -1);
        QWidget* dialog = nullptr;
        QTimer closer;  // fires inside the dialog's modal loop, if one opens
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            dialog = QApplication::activeModalWidget();
            if (dialog)
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        closer.start(0);
        // Control with F11 or F12 runs the amount command. sendPostedEvents lets the closer's work
        // finish before the checks.
        QTest::keyClick(form.get(), Qt::Key(c.key), Qt::ControlModifier);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(dialog != nullptr, c.warning.isEmpty());
        EXPECT_EQ(messages.warnings(), c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
    EXPECT_EQ(home.columnValues(1, 3), QStringList({"3", "7"}));  // Esc changed nothing
}

// Last in this file: once the program's loop is told to end, no later event loop of
// this process runs (ctest runs each test in a process of its own).
TEST_F(MainWindowKeys, EscAsksBeforeQuittingAndOnlyYesEndsTheProgram)
{
    // Runs an event loop around one Esc: 0 when the program was ended, else 1.
    auto escInLoop = [&] {
        // exit(1) is queued only after the Esc has been sent, so the loop returns 1 unless the
        // answer to the question ended the program first.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            QTest::keyClick(form.get(), Qt::Key_Escape, Qt::ShiftModifier);
            QTimer::singleShot(0, &loop, [&] { loop.exit(1); });
        });
        return loop.exec();
    };
    // answerNext sets the recorder's reply to the next question: No twice, then Yes.
    messages.answerNext(false);
    EXPECT_EQ(escInLoop(), 1);
    messages.answerNext(false);
    EXPECT_EQ(escInLoop(), 1);  // every Esc asks
    EXPECT_TRUE(form->isVisible());

    messages.answerNext(true);
    EXPECT_EQ(escInLoop(), 0);
    ASSERT_EQ(messages.shown().size(), 3u);  // the close question was not asked on top
    // All three questions are the same quit question with the same title.
    for (const ShownMessage& m : messages.shown()) {
        EXPECT_EQ(m.kind, MessageKind::Question);
        EXPECT_EQ(m.text, "Are You Sure You Want to Quit from Ledgora ? ");
        EXPECT_EQ(m.title, "Ledgora By Arvel Velk");
    }
}
