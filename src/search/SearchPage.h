#pragma once
// The page's controls (SearchControls) are held by the table of accounts.
#include "window/PageControls.h"

class QWidget;

namespace ldg {

class Form1;
struct Account;

// Builds and wires the account's "Search Record" page on `page`.
void BuildSearchPage(Form1& form, Account& account, QWidget* page);
// Load: the search column list filled with the grid's column captions.
void LoadSearchColumnList(Account& account);
// After a column caption of the account changed: the list emptied, filled with
// the grid's current captions and back on its prompt.
void RefillSearchColumnList(Account& account);

// A choice in the search column list (Combo1_Click and its twins): a column's
// caption empties the search box and gives it the focus.
void SearchColumnChosen(Account& account);

}  // namespace ldg
