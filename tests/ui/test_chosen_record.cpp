// Every command acts on the record the user chose, or refuses: when the rest of
// a loading result cannot be read, and when another program changed the record
// after the editor showed it.
#include "window/Account.h"
#include "window/Form1.h"
#include "editor/RecordDetail.h"
#include "editor/RecordEditor.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "database/RecordWriter.h"
#include "posting/AmountDialog.h"
#include "posting/StockPosting.h"
#include "support/ControlDriver.h"
#include "support/EditorDriver.h"
#include "support/HeldCommit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

using namespace ldg;

namespace {

constexpr int kStock = 3;  // a3 holds "0" in every named record

void clickRow(DataGrid& grid, int row)
{
    QTableView* view = grid.view();
    const QModelIndex cell = view->model()->index(row, 0);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// 600 named records in account 1; another program's write waits in its commit,
// so that the rest of a new result and its retry both fail; "Sort All Records"
// starts loading and the user picks row 6, record r7.
struct FailingSortAll {
    test::TestHome home;
    std::optional<test::MessageRecorder> messages;
    std::optional<Form1> form;
    Account* account = nullptr;
    std::optional<test::HeldCommit> other;

    // `shown`: the result shown before the sort; the start-up result with row 4
    // current when none.
    explicit FailingSortAll(const std::optional<RecordQuery>& shown = std::nullopt)
    {
        home.addRecords(1, {});
        test::addNamedRecords(home, 1, 600);
        messages.emplace();
        form.emplace();
        form->show();
        account = &form->account(1);
        account->inputOutput.list->select(kStock);
        if (shown) {
            account->source->setRecordSource(*shown);
            EXPECT_EQ(account->source->refreshWhole(), "");
        } else {
            EXPECT_EQ(account->source->recordCount(), 600);
            account->source->setCurrentRecord(4);
        }
        other.emplace(form->database(), "UPDATE table1 SET a9 = 'x'");
        EXPECT_TRUE(other->waiting());
        QTest::mouseClick(account->sortAll, Qt::LeftButton);
        EXPECT_TRUE(account->source->loading());
        clickRow(*form->DataGrid1, 6);
        EXPECT_EQ(form->DataGrid1->selectedKey(), 7);
        ready = other->waiting() && account->source->loading() && form->DataGrid1->selectedKey() == 7;
        messages->clear();
    }
    bool ready = false;  // every step above held

    // The amount dialog opened on r7, and left open while the rest of the
    // result, and its retry, fail; then the other program gives up its write.
    std::unique_ptr<AmountDialog> amountDialogAcrossTheFailure()
    {
        auto dialog = std::make_unique<AmountDialog>(*form, PostingDirection::Insert);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        other->releaseRead();
        QSignalSpy ended(account->source, &DataSource::loadingEnded);
        EXPECT_TRUE(ended.wait(20000));
        other.reset();
        return dialog;
    }
};

}  // namespace

// 600 records, row 4 current; the rest of the new result of "Sort All Records"
// cannot be read and the user picks row 6. Each command that needs the whole
// result refuses with the database warning, the previous result comes back
// with the chosen record current, and nothing is shown or written for row 4.
TEST(ChosenRecord, AFailedReadOfTheNewResultRefusesTheCommandAndKeepsTheChosenRecord)
{
    enum class Command { Update, Delete, Detail, OpenAmountDialog };
    const std::pair<const char*, Command> cases[] = {
        {"update editor", Command::Update},
        {"delete editor", Command::Delete},
        {"record detail", Command::Detail},
        {"amount dialog left open across the failure", Command::OpenAmountDialog},
    };
    for (const auto& [what, command] : cases) {
        SCOPED_TRACE(what);
        FailingSortAll fx;
        ASSERT_TRUE(fx.ready);
        Form1& form = *fx.form;
        test::TestHome& home = fx.home;
        test::MessageRecorder& messages = *fx.messages;

        std::unique_ptr<AmountDialog> dialog;
        if (command == Command::OpenAmountDialog) {
            dialog = fx.amountDialogAcrossTheFailure();
            QTest::keyClicks(dialog->Text1, "3");
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            const QStringList stocks = home.columnValues(1, kStock), names = home.columnValues(1);
            EXPECT_EQ(stocks[names.indexOf("r7")], "3");
            EXPECT_EQ(stocks[names.indexOf("r5")], "0");
            EXPECT_EQ(stocks.count("0"), 599);
        } else {
            fx.other->releaseReadOnWait(*fx.account->source);
            std::unique_ptr<RecordEditor> editor;
            if (command == Command::Detail)
                ShowRecordDetails(&form, *form.DataGrid1, "title");
            else
                editor = test::openEditor(form, command == Command::Update ? RecordEditorMode::Update
                                                                           : RecordEditorMode::Delete);
            EXPECT_EQ(editor, nullptr);
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning);
            EXPECT_TRUE(messages.shown()[0].text.startsWith("The Database Could Not Be Read ! \r"));
        }
        EXPECT_FALSE(fx.account->source->loading());
        EXPECT_EQ(form.DataGrid1->row(), 6);
        EXPECT_EQ(form.DataGrid1->selectedKey(), 7);
    }
}

namespace {

// Account 1 holds records a, b and c; b is shown in the editor in `mode`.
struct ConflictFixture {
    test::TestHome home;
    std::optional<test::MessageRecorder> messages;
    std::optional<Form1> form;
    std::unique_ptr<RecordEditor> editor;

    ConflictFixture(RecordEditorMode mode, const QString& before)
    {
        home.addRecords(1, {test::recordOf("a"), test::recordOf("b"), test::recordOf("c")});
        if (!before.isEmpty())
            home.execute(before);
        messages.emplace();
        form.emplace();
        form->account(1).source->setCurrentRecord(1);
        editor = test::openEditor(*form, mode);
    }
    QStringList recordB() const { return home.records(1).at(1); }
};

}  // namespace

// Save and Delete act only while the record holds, byte for byte, what the
// editor loaded. Changed meanwhile by another program, the change is cancelled
// with a warning and no status text, and the grid shows what the database holds.
// Every box the user did not change then shows what the database holds (a NULL
// as an empty box); the boxes the user changed keep the user's text. The next
// Save writes what the boxes show; the next Delete asks again and removes the
// record the boxes show.
TEST(RecordEditorConflicts, AfterARecordChangedMeanwhileTheBoxesShowWhatTheNextActionWrites)
{
    struct Case {
        const char* what;
        RecordEditorMode mode;
        QString before;  // the record as the editor opens it
        QString theirs;  // another program's change while it is open
        int typedBox;    // 0: none
        int changedField;
        QString theirValue;  // what the grid and the database show of that field
    };
    const Case cases[] = {
        {"an untouched box changed by another program", RecordEditorMode::Update, {},
         "UPDATE table1 SET a5 = 'theirs' WHERE a1 = 'b1'", 1, 5, "theirs"},
        {"an untouched box set to NULL", RecordEditorMode::Update, {},
         "UPDATE table1 SET a6 = NULL WHERE a1 = 'b1'", 2, 6, ""},
        {"the edited box changed by both", RecordEditorMode::Update, {},
         "UPDATE table1 SET a3 = 'theirs' WHERE a1 = 'b1'", 3, 3, "theirs"},
        {"a change in letter case only", RecordEditorMode::Update, {}, "UPDATE table1 SET a5 = 'B5' WHERE a1 = 'b1'",
         1, 5, "B5"},
        {"an empty text where there was none", RecordEditorMode::Update,
         "UPDATE table1 SET a6 = NULL WHERE a1 = 'b1'", "UPDATE table1 SET a6 = '' WHERE a1 = 'b1'", 2, 6, ""},
        {"delete", RecordEditorMode::Delete, {}, "UPDATE table1 SET a3 = 'theirs' WHERE a1 = 'b1'", 0, 3, "theirs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConflictFixture fx(c.mode, c.before);
        ASSERT_TRUE(fx.editor);
        if (c.typedBox)
            test::typeInto(*fx.editor, c.typedBox, "mine");
        fx.home.execute(c.theirs);
        const QStringList theirs = fx.recordB();
        const QString status = test::statusText(*fx.form);
        fx.messages->clear();

        test::press(*fx.editor, Qt::Key_Return);  // a Delete's question is answered Yes
        ASSERT_EQ(fx.messages->warnings().size(), 1);
        EXPECT_TRUE(fx.messages->warnings()[0].contains(kRecordChangedText)) << fx.messages->warnings()[0].toStdString();
        EXPECT_EQ(fx.recordB(), theirs);
        EXPECT_TRUE(fx.editor->isVisible());
        EXPECT_EQ(test::statusText(*fx.form), status);
        EXPECT_EQ(fx.form->DataGrid1->row(), 1);
        EXPECT_EQ(fx.form->DataGrid1->columnText(c.changedField - 1), c.theirValue);
        // The boxes: the record as it stands now, with the user's text where the user typed.
        QStringList shown = theirs;
        shown.replaceInStrings("<null>", "");
        if (c.typedBox)
            shown[c.typedBox - 1] = "mine";
        EXPECT_EQ(test::boxTexts(*fx.editor), shown);

        // The next try acts on what the boxes show.
        fx.messages->clear();
        test::press(*fx.editor, Qt::Key_Return);
        EXPECT_TRUE(fx.messages->warnings().isEmpty());
        EXPECT_FALSE(fx.editor->isVisible());
        if (c.mode == RecordEditorMode::Delete) {
            ASSERT_EQ(fx.messages->shown().size(), 1u);  // the question, asked again
            EXPECT_EQ(fx.messages->shown()[0].kind, MessageKind::Question);
            EXPECT_EQ(fx.home.columnValues(1), QStringList({"a1", "c1"}));
            continue;
        }
        EXPECT_EQ(fx.recordB(), shown);  // all twenty, a NULL saved as the empty text
        EXPECT_EQ(test::statusText(*fx.form), " Record Updated !");
    }
}

namespace {

// Another program's hold on the database file that begins as the program's
// connection starts its first statement after a refused write (its ROLLBACK),
// so that whatever the program reads next fails, and ends with `release()`.
class HoldAfterRefusal {
public:
    HoldAfterRefusal(sqlite3* program, const QString& file, QStringList hold, QStringList release)
        : program_(program), hold_(std::move(hold)), release_(std::move(release))
    {
        sqlite3_open_v2(file.toUtf8().constData(), &other_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_trace_v2(program_, SQLITE_TRACE_STMT, &HoldAfterRefusal::traced, this);
    }
    ~HoldAfterRefusal()
    {
        sqlite3_trace_v2(program_, 0, nullptr, nullptr);
        release();
        sqlite3_close(other_);
    }
    bool held() const { return held_; }
    void release()
    {
        if (held_)
            run(release_);
        held_ = false;
    }

private:
    static int traced(unsigned, void* self, void*, void* sql)
    {
        auto* hold = static_cast<HoldAfterRefusal*>(self);
        if (hold->state_ == State::Held)
            return 0;
        if (hold->state_ == State::Refused) {
            hold->held_ = hold->run(hold->hold_);
            hold->state_ = State::Held;
        } else if (qstrcmp(static_cast<const char*>(sql), "ROLLBACK") == 0) {
            hold->state_ = State::Refused;
        }
        return 0;
    }
    bool run(const QStringList& statements)
    {
        for (const QString& sql : statements)
            if (sqlite3_exec(other_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
        return true;
    }

    enum class State { Waiting, Refused, Held };
    sqlite3* program_;
    sqlite3* other_ = nullptr;
    QStringList hold_, release_;
    State state_ = State::Waiting;
    bool held_ = false;
};

}  // namespace

// After a write refused because another program changed the record, the editor
// reads the record again; when that read fails, the user is told so, with the
// reason, after the refusal. The boxes keep what they showed, the next Save is
// refused against the record as loaded, and nothing is written.
TEST(RecordEditorConflicts, ARecordThatCannotBeReadAgainIsSaidAndNothingIsWritten)
{
    const struct {
        const char* what;
        QStringList hold, release;
        QString reason;
    } cases[] = {
        {"locked", {"BEGIN EXCLUSIVE"}, {"ROLLBACK"}, "database is locked"},
        {"unreadable", {"ALTER TABLE table1 RENAME TO away"}, {"ALTER TABLE away RENAME TO table1"},
         "no such table: table1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConflictFixture fx(RecordEditorMode::Update, {});
        ASSERT_TRUE(fx.editor);
        test::typeInto(*fx.editor, 1, "mine");
        fx.home.execute("UPDATE table1 SET a5 = 'theirs' WHERE a1 = 'b1'");
        const QStringList theirs = fx.recordB();
        const QStringList shownBefore = test::boxTexts(*fx.editor);
        fx.messages->clear();
        {
            HoldAfterRefusal hold(fx.form->database().handle(), fx.home.databaseFile(), c.hold, c.release);
            test::press(*fx.editor, Qt::Key_Return);
            ASSERT_TRUE(hold.held());
        }
        const QStringList warnings = fx.messages->warnings();
        ASSERT_EQ(warnings.size(), 2) << warnings.join("\n").toStdString();
        EXPECT_TRUE(warnings[0].contains(kRecordChangedText));
        EXPECT_EQ(warnings[1], "The Record Could Not Be Read Again ! \r" + fx.form->database().path() + " : " +
                                   c.reason + " ");
        EXPECT_TRUE(fx.editor->isVisible());
        EXPECT_EQ(test::boxTexts(*fx.editor), shownBefore);
        EXPECT_EQ(fx.recordB(), theirs);

        // Readable again: the next Save is refused, and only then do the boxes catch up.
        fx.messages->clear();
        test::press(*fx.editor, Qt::Key_Return);
        ASSERT_EQ(fx.messages->warnings().size(), 1);
        EXPECT_TRUE(fx.messages->warnings()[0].contains(kRecordChangedText));
        EXPECT_EQ(fx.recordB(), theirs);
        EXPECT_EQ(test::boxTexts(*fx.editor)[4], "theirs");
    }
}

// The user picks a record in a new result whose rest cannot be read; the
// previous result, which does not hold the record, comes back. The amount
// dialog open on it posts to it by its key: a record in the file is never called
// removed. A record that is truly gone is refused, and the dialog closes.
TEST(ChosenRecord, ARecordMissingOnlyFromTheResultShownIsPostedToByItsKey)
{
    struct Case {
        const char* what;
        bool removedFromTheFile;
    };
    const Case cases[] = {{"in the file", false}, {"removed from the file too", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result shown holds the records whose key ends in 0 to 4: not r7.
        FailingSortAll fx(RecordQuery{"table1", "a21 % 10 < 5", {}, "a21"});
        ASSERT_TRUE(fx.ready);
        const auto dialog = fx.amountDialogAcrossTheFailure();
        ASSERT_EQ(fx.account->source->recordCount(), 300);  // the previous result is back
        ASSERT_EQ(fx.form->DataGrid1->row(), -1);
        if (c.removedFromTheFile)
            fx.home.execute("DELETE FROM table1 WHERE a1 = 'r7'");
        const std::vector<QStringList> before = fx.home.records(1);
        fx.messages->clear();

        QTest::keyClicks(dialog->Text1, "3");
        QTest::keyClick(dialog->Text1, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        if (c.removedFromTheFile) {
            EXPECT_EQ(fx.messages->warnings(), QStringList({"This Record is No Longer in The Database ! "}));
            EXPECT_EQ(fx.home.records(1), before);
            continue;
        }
        EXPECT_TRUE(fx.messages->shown().empty());
        const QStringList stocks = fx.home.columnValues(1, kStock), names = fx.home.columnValues(1);
        EXPECT_EQ(stocks[names.indexOf("r7")], "3");
        EXPECT_EQ(stocks.count("0"), 599);
    }
}
