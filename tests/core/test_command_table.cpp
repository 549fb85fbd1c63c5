// The main window's command table: which key, with which modifiers, on which page,
// runs which command, and which keys go on to the control with the focus.
#include "commands/CommandTable.h"

#include <Qt>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

constexpr int None = 0, Shift = ShiftBit, Ctrl = CtrlBit, Alt = AltBit;
constexpr int Stock1 = 0, Stock3 = 2, Advanced = 3, Visual = 4;

struct KeyCase {
    int key;
    int modifiers;
    KeyContext context;
    KeyOutcome expected;
};

KeyContext page(int mainPage, int innerPage = 0)
{
    KeyContext c;
    c.mainPage = mainPage;
    c.innerPage = innerPage;
    return c;
}

KeyContext advanced(bool buttonsEnabled)
{
    KeyContext c = page(Advanced);
    c.clearActiveEnabled = c.clearAllEnabled = c.findEnabled = buttonsEnabled;
    return c;
}

KeyOutcome runs(Command command)
{
    return {command, true};
}

const KeyOutcome kConsumedOnly{Command::None, true};
const KeyOutcome kPassedOn{Command::None, false};

std::string describe(const KeyCase& c)
{
    return "key " + std::to_string(c.key) + " modifiers " + std::to_string(c.modifiers) + " page " +
           std::to_string(c.context.mainPage) + "/" + std::to_string(c.context.innerPage);
}

}  // namespace

TEST(CommandTable, FunctionKeysOneToEightRunTheirCommandWithAnyModifiersOnEveryPage)
{
    const std::pair<int, Command> keys[] = {
        {Qt::Key_F1, Command::AddRecord},   {Qt::Key_F2, Command::UpdateRecord},
        {Qt::Key_F3, Command::DeleteRecord}, {Qt::Key_F4, Command::ExportToExcel},
        {Qt::Key_F5, Command::FirstRecord}, {Qt::Key_F6, Command::BackRecord},
        {Qt::Key_F7, Command::NextRecord},  {Qt::Key_F8, Command::LastRecord},
    };
    for (const auto& [key, command] : keys)
        for (int modifiers : {None, Shift, Ctrl, Alt, Shift + Ctrl, Shift + Ctrl + Alt})
            for (const KeyContext& context : {page(Stock1), page(Stock3, 3), advanced(false), page(Visual)})
                EXPECT_EQ(commandForKey(key, modifiers, context), runs(command))
                    << describe({key, modifiers, context, {}});
}

TEST(CommandTable, StockKeysAndThePageKeys)
{
    const KeyCase cases[] = {
        // Stock posting: Shift alone or Ctrl alone, on every page.
        {Qt::Key_F12, Shift, page(Stock1), runs(Command::InsertValue)},
        {Qt::Key_F11, Shift, page(Visual), runs(Command::RemoveValue)},
        {Qt::Key_F12, Ctrl, advanced(true), runs(Command::InsertMultipleValues)},
        {Qt::Key_F11, Ctrl, page(Stock3, 2), runs(Command::RemoveMultipleValues)},
        {Qt::Key_F11, Shift, advanced(true), runs(Command::RemoveValue)},
        {Qt::Key_F11, Ctrl, advanced(true), runs(Command::RemoveMultipleValues)},
        // Shift+Ctrl, or any state with Alt, is neither: nothing, and the key goes on.
        {Qt::Key_F12, Shift + Ctrl, page(Stock1), kPassedOn},
        {Qt::Key_F11, Shift + Ctrl, page(Stock1, 1), kPassedOn},
        {Qt::Key_F12, Alt, page(Stock1), kPassedOn},
        {Qt::Key_F12, Alt, advanced(true), kPassedOn},
        {Qt::Key_F11, Shift + Alt, page(Visual), kPassedOn},
        {Qt::Key_F11, Ctrl + Alt, page(Stock1), kPassedOn},
        // F11 alone on an account's tab clears its search box, only on "Search Record".
        {Qt::Key_F11, None, page(Stock1, 0), runs(Command::ClearSearchBox)},
        {Qt::Key_F11, None, page(Stock3, 0), runs(Command::ClearSearchBox)},
        {Qt::Key_F11, None, page(Stock1, 3), kConsumedOnly},
        {Qt::Key_F12, None, page(Stock1), kPassedOn},
        {Qt::Key_F11, None, page(Visual), kPassedOn},
        {Qt::Key_F12, None, page(Visual), kPassedOn},
        // "Advanced Searching": F11, F12 and Enter run its buttons while enabled, and
        // are consumed either way.
        {Qt::Key_F11, None, advanced(true), runs(Command::ClearActiveBox)},
        {Qt::Key_F12, None, advanced(true), runs(Command::ClearAllBoxes)},
        {Qt::Key_Return, None, advanced(true), runs(Command::FindRecords)},
        {Qt::Key_Enter, Shift + Ctrl + Alt, advanced(true), runs(Command::FindRecords)},
        {Qt::Key_F11, None, advanced(false), kConsumedOnly},
        {Qt::Key_F12, None, advanced(false), kConsumedOnly},
        {Qt::Key_Return, None, advanced(false), kConsumedOnly},
        // Enter elsewhere reaches the control with the focus (a search box searches).
        {Qt::Key_Return, None, page(Stock1), kPassedOn},
        {Qt::Key_Enter, None, page(Visual), kPassedOn},
        // Esc asks before quitting, with any modifiers, on every page.
        {Qt::Key_Escape, None, page(Stock1), runs(Command::Quit)},
        {Qt::Key_Escape, Shift + Alt, advanced(false), runs(Command::Quit)},
        {Qt::Key_Escape, Ctrl, page(Visual), runs(Command::Quit)},
        // Keys of no entry.
        {Qt::Key_F9, None, page(Stock1), kPassedOn},
        {Qt::Key_F10, None, advanced(true), kPassedOn},
        {Qt::Key_A, Ctrl, page(Stock1), kPassedOn},
        {Qt::Key_Tab, None, advanced(true), kPassedOn},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(commandForKey(c.key, c.modifiers, c.context), c.expected) << describe(c);
}

TEST(CommandTable, ToolbarButtonsRunTheirCommandAndSeparatorsNothing)
{
    const std::pair<int, Command> buttons[] = {
        {2, Command::AddRecord},          {3, Command::UpdateRecord},        {4, Command::DeleteRecord},
        {5, Command::ExportToExcel},      {7, Command::FirstRecord},         {8, Command::BackRecord},
        {9, Command::NextRecord},         {10, Command::LastRecord},         {12, Command::InsertValue},
        {13, Command::RemoveValue},       {14, Command::InsertMultipleValues}, {15, Command::RemoveMultipleValues},
        {17, Command::SortAllRecords},    {19, Command::CompactDatabase},    {21, Command::Notepad},
        {22, Command::Calculator},        {24, Command::HomePage},
    };
    for (const auto& [index, command] : buttons)
        EXPECT_EQ(commandForButton(index), command) << "button " << index;
    for (int separator : {0, 1, 6, 11, 16, 18, 20, 23, 25})
        EXPECT_EQ(commandForButton(separator), Command::None) << "button " << separator;
}
