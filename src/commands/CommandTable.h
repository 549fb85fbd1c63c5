#pragma once

namespace ldg {

// Every command the main window's keys and toolbar reach.
enum class Command {
    None,
    AddRecord, UpdateRecord, DeleteRecord, ExportToExcel,
    FirstRecord, BackRecord, NextRecord, LastRecord,
    InsertValue, RemoveValue, InsertMultipleValues, RemoveMultipleValues,
    SortAllRecords, CompactDatabase, Notepad, Calculator, HomePage,
    ClearSearchBox,   // F11 on an account's "Search Record" page
    ClearActiveBox,   // F11 on "Advanced Searching" (its clbox)
    ClearAllBoxes,    // F12 on "Advanced Searching" (its Command7)
    FindRecords,      // Enter on "Advanced Searching" (its Command8)
    Quit,
};

// Modifier state of a key: 1 Shift, 2 Ctrl, 4 Alt, added up.
enum ModifierBits { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

// What the key handler looks at besides the key.
struct KeyContext {
    int mainPage = 0;   // current tab of the main tab strip
    int innerPage = 0;  // on an account's tab: the current page of its inner strip
    bool clearActiveEnabled = false;  // the "Advanced Searching" page's three buttons
    bool clearAllEnabled = false;
    bool findEnabled = false;
};

struct KeyOutcome {
    Command command = Command::None;
    bool consumed = false;  // the control with the focus does not get the key
    bool operator==(const KeyOutcome&) const = default;
};

// The key handler's table: a Qt key code with its modifier state gives the command
// to run and whether the key goes no further. Keys of no entry are not consumed.
KeyOutcome commandForKey(int key, int modifiers, const KeyContext& context);

// The toolbar's table: the command of button `index` (1..24); none for separators.
Command commandForButton(int index);

}  // namespace ldg
