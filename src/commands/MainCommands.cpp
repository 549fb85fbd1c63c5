/*
 * Turns the main window's keys and toolbar clicks into commands and runs them. An application-wide
 * event filter hands each key press aimed at a widget of the main window to Form_KeyDown, which
 * packs the modifiers into bits, gathers the shown pages and button states into a KeyContext and
 * looks the key up in the command table. Toolbar clicks go through the button table, and both
 * paths end in RunCommand. The filter's return value decides whether the focused control still
 * gets the key.
 */
#include "commands/MainCommands.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "commands/AccountCommands.h"
#include "commands/CompactAndRestart.h"
#include "commands/Navigation.h"
#include "commands/OutsidePrograms.h"
#include "advanced_search/QueryPage.h"
#include "editor/RecordEditor.h"
#include "widgets/MessageBoxes.h"
#include "posting/StockPosting.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ldg {
namespace {

// Packs Qt's flags into the table's bits, so Ctrl+Shift gives 1|2 = 3; any other modifier, such as
// Meta, is dropped.
int modifierState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ShiftBit : 0) | (modifiers & Qt::ControlModifier ? CtrlBit : 0) |
           (modifiers & Qt::AltModifier ? AltBit : 0);
}

bool enabled(const QPushButton* button)
{
    return button && button->isEnabled();  // a page not built yet has no buttons
}

// The inner page comes from the account whose main tab is shown; on a tab that belongs to no
// account it stays 0.
KeyContext keyContext(Form1& form)
{
    KeyContext context;
    context.mainPage = form.SSTab1->currentIndex();
    for (const Account& account : form.accounts())
        if (account.mainTab == context.mainPage)
            context.innerPage = account.innerStrip->currentIndex();
    context.clearActiveEnabled = enabled(form.queryPage.clbox);
    context.clearAllEnabled = enabled(form.queryPage.Command7);
    context.findEnabled = enabled(form.queryPage.Command8);
    return context;
}

// Sees the keys of the main window's controls before they do.
class KeyPreview : public QObject {
public:
    explicit KeyPreview(Form1& form) : QObject(&form), form_(form) {}

    // Only key presses made while no modal window is open, and only those for widgets inside the
    // main window, are looked at; returning true stops the key before it reaches its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget())
            return false;
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &form_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return Form_KeyDown(form_, key->key(), key->modifiers());
    }

private:
    Form1& form_;
};

}  // namespace

// The filter is a child of the form, so it is deleted with it. Toolbar index 0 is skipped, each
// non-null action is connected with its own index, and null entries get no handler.
void WireMainCommands(Form1& form)
{
    qApp->installEventFilter(new KeyPreview(form));
    for (int index = 1; index < int(form.toolbarButtons.size()); ++index)
        if (QAction* button = form.toolbarButtons[std::size_t(index)])
            QObject::connect(button, &QAction::triggered, &form,
                             [&form, index] { Toolbar1_ButtonClick(form, index); });
}

bool Form_KeyDown(Form1& form, int key, Qt::KeyboardModifiers modifiers)
{
    // Every key runs the command it maps to, even None, which RunCommand ignores; whether the key
    // is consumed does not depend on whether anything ran.
    const KeyOutcome outcome = commandForKey(key, modifierState(modifiers), keyContext(form));
    RunCommand(form, outcome.command);
    return outcome.consumed;
}

void Toolbar1_ButtonClick(Form1& form, int index)
{
    RunCommand(form, commandForButton(index));
}

void RunCommand(Form1& form, Command command)
{
    switch (command) {
    case Command::None: return;
    case Command::AddRecord: return OpenRecordEditor(form, RecordEditorMode::Add);
    case Command::UpdateRecord: return OpenRecordEditor(form, RecordEditorMode::Update);
    case Command::DeleteRecord: return OpenRecordEditor(form, RecordEditorMode::Delete);
    case Command::ExportToExcel: return ExportActiveAccount(form);
    case Command::FirstRecord: return NavigateRecords(form, NavigationMove::First);
    case Command::BackRecord: return NavigateRecords(form, NavigationMove::Back);
    case Command::NextRecord: return NavigateRecords(form, NavigationMove::Next);
    case Command::LastRecord: return NavigateRecords(form, NavigationMove::Last);
    case Command::InsertValue: return InsertValue(form);
    case Command::RemoveValue: return RemoveValue(form);
    case Command::InsertMultipleValues: return OpenAmountDialog(form, StockDirection::Insert);
    case Command::RemoveMultipleValues: return OpenAmountDialog(form, StockDirection::Remove);
    case Command::SortAllRecords: return SortShownAccount(form);
    case Command::CompactDatabase: return CompactAndRestart(form);
    case Command::Notepad:
        return StartOutsideProgram(form, QStringLiteral("notepad.exe"),
                                   QStringLiteral("Notepad Application cannot Be Found ! "));
    case Command::Calculator:
        return StartOutsideProgram(form, QStringLiteral("calc.exe"),
                                   QStringLiteral("Calculator Application cannot Be Found ! "));
    case Command::HomePage: return OpenHomePage(form);
    // Runs for each account on the current main tab; ClearSearchBox itself checks that the inner
    // strip is on the search page.
    case Command::ClearSearchBox:
        for (Account& account : form.accounts())
            if (account.mainTab == form.SSTab1->currentIndex())
                ClearSearchBox(form, account);
        return;
    case Command::ClearActiveBox: return clbox_Click(form);
    case Command::ClearAllBoxes: return Command7_Click(form);
    case Command::FindRecords: return Command8_Click(form);
    case Command::Quit: return ConfirmQuit(form);
    }
}

void ClearSearchBox(Form1& /*form*/, Account& account)
{
    QLineEdit* box = account.search.box;
    // Nothing happens when the account has no search box yet or its inner strip is on another
    // page.
    if (!box || account.innerStrip->currentIndex() != SearchPage)
        return;
    box->clear();
    box->setFocus(Qt::OtherFocusReason);
}

void ConfirmQuit(Form1& form)
{
    // Only a true answer from the confirmation, shown with the program's title, ends the event
    // loop.
    if (ConfirmBox(&form, QStringLiteral("Are You Sure You Want to Quit from Ledgora ? "), kApplicationTitle))
        QCoreApplication::exit(0);  // not quit(): that would close the window and ask again
}

}  // namespace ldg
