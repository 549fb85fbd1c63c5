#pragma once
#include "commands/CommandTable.h"

#include <Qt>

namespace ldg {

class Form1;
struct Account;

// Sets up the main window's commands: its key handler, which sees every key of the
// window before the control with the focus (never while a modal window is open),
// and the toolbar's buttons.
void WireMainCommands(Form1& form);

// The key handler: runs the key's command; true when the key is consumed.
bool Form_KeyDown(Form1& form, int key, Qt::KeyboardModifiers modifiers);
// The toolbar handler: runs the command of button `index` (1..24).
void Toolbar1_ButtonClick(Form1& form, int index);
// Runs one command of the table; it finds its account itself.
void RunCommand(Form1& form, Command command);

// F11 on an account's tab: on its "Search Record" page, empties the search box and
// gives it the focus.
void ClearSearchBox(Form1& form, Account& account);
// Esc: asks before quitting; Yes ends the program at once.
void ConfirmQuit(Form1& form);

}  // namespace ldg
