/*
 * Maps key presses and toolbar button numbers to commands without touching any widget; the caller
 * describes the shown pages in KeyContext. commandForKey checks in a fixed order: F1 to F8
 * whatever the modifiers, then Shift or Ctrl with F11 or F12, then the keys of the shown page,
 * then Escape, and the first match wins. A plain F11 or F12 reaches the page only because the
 * stock table requires a modifier. commandForButton uses the toolbar's positions, and any other
 * number, including a separator's, gives None.
 */
#include "commands/CommandTable.h"

#include <Qt>

namespace ldg {
namespace {

constexpr int kAccountPages = 3;
constexpr int kAdvancedSearchingPage = 3;
constexpr int kSearchRecordInnerPage = 0;

// F1..F8 run their command whatever modifiers are held.
constexpr struct {
    int key;
    Command command;
} kPlainKeys[] = {
    {Qt::Key_F1, Command::AddRecord},   {Qt::Key_F2, Command::UpdateRecord},
    {Qt::Key_F3, Command::DeleteRecord}, {Qt::Key_F4, Command::ExportToExcel},
    {Qt::Key_F5, Command::FirstRecord}, {Qt::Key_F6, Command::BackRecord},
    {Qt::Key_F7, Command::NextRecord},  {Qt::Key_F8, Command::LastRecord},
};

// F12 and F11 post to the stock column with Shift alone or Ctrl alone.
constexpr struct {
    int key;
    // Modifiers must match exactly, so Shift+Ctrl+F12 matches no entry here.
    int modifiers;
    Command command;
} kStockKeys[] = {
    {Qt::Key_F12, ShiftBit, Command::InsertValue},
    {Qt::Key_F11, ShiftBit, Command::RemoveValue},
    {Qt::Key_F12, CtrlBit, Command::InsertMultipleValues},
    {Qt::Key_F11, CtrlBit, Command::RemoveMultipleValues},
};

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys that belong to the shown page; consumed or not, as the page decides.
KeyOutcome pageKey(int key, int modifiers, const KeyContext& context)
{
    // A page key is consumed even when its command is disabled, so it runs nothing and goes no
    // further.
    const auto consumedRunning = [](bool enabled, Command command) {
        return KeyOutcome{enabled ? command : Command::None, true};
    };
    if (context.mainPage >= 0 && context.mainPage < kAccountPages) {
        if (key == Qt::Key_F11 && modifiers == 0)
            return consumedRunning(context.innerPage == kSearchRecordInnerPage, Command::ClearSearchBox);
        // Other keys on account pages fall through, so Escape still quits there.
        return {};
    }
    if (context.mainPage != kAdvancedSearchingPage)
        return {};
    if (key == Qt::Key_F11 && modifiers == 0)
        return consumedRunning(context.clearActiveEnabled, Command::ClearActiveBox);
    if (key == Qt::Key_F12 && modifiers == 0)
        return consumedRunning(context.clearAllEnabled, Command::ClearAllBoxes);
    // Enter and the keypad Enter find records whatever modifiers are held.
    if (isEnter(key))
        return consumedRunning(context.findEnabled, Command::FindRecords);
    return {};
}

}  // namespace

KeyOutcome commandForKey(int key, int modifiers, const KeyContext& context)
{
    for (const auto& entry : kPlainKeys)
        if (key == entry.key)
            return {entry.command, true};
    for (const auto& entry : kStockKeys)
        if (key == entry.key && modifiers == entry.modifiers)
            return {entry.command, true};
    if (const KeyOutcome page = pageKey(key, modifiers, context); page.consumed)
        return page;
    // Escape is reached only when no earlier table or page took the key; pageKey never takes it.
    if (key == Qt::Key_Escape)
        return {Command::Quit, true};
    return {};
}

Command commandForButton(int index)
{
    switch (index) {
    case 2: return Command::AddRecord;
    case 3: return Command::UpdateRecord;
    case 4: return Command::DeleteRecord;
    case 5: return Command::ExportToExcel;
    case 7: return Command::FirstRecord;
    case 8: return Command::BackRecord;
    case 9: return Command::NextRecord;
    case 10: return Command::LastRecord;
    case 12: return Command::InsertValue;
    case 13: return Command::RemoveValue;
    case 14: return Command::InsertMultipleValues;
    case 15: return Command::RemoveMultipleValues;
    case 17: return Command::SortAllRecords;
    case 19: return Command::CompactDatabase;
    case 21: return Command::Notepad;
    case 22: return Command::Calculator;
    case 24: return Command::HomePage;
    default: return Command::None;
    }
}

}  // namespace ldg
