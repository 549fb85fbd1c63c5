#pragma once
// The page's controls (QueryControls) are held by the main window.
#include "window/PageControls.h"

class QLineEdit;
class QString;
class QWidget;

namespace ldg {

class Form1;
struct Account;

// Builds and wires the page's controls on `page`.
void BuildQueryPage(Form1& form, QWidget* page);
// Load phase 9: the account list, match modes and the filter sort lists.
void LoadQueryPageLists(Form1& form);
// The page's three buttons; the main window's keys F11, F12 and Enter run them too.
void clbox_Click(Form1& form);
void Command7_Click(Form1& form);
void Command8_Click(Form1& form);
// After a save of a name, caption or width: the page back to its start.
void ResetAdvancedSearchPanel(Form1& form);

// The first account (1, 2, 3) whose name equals Combo7's text, or none.
Account* QueryAccount(Form1& form);
// The first box whose tooltip in "[" "]" equals Frame2's title, or none.
QLineEdit* ActiveFilterBox(Form1& form);

}  // namespace ldg
