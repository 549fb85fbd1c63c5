#pragma once

class QWidget;

namespace ldg {

class Form1;
struct Account;

// Builds and wires the account's "Record Sorting Settings" page: the sort type
// and sort column lists, "Sort All Records" and "Save Changes".
void BuildSortingPage(Form1& form, Account& account, QWidget* page);

// A sort type was chosen (p1, p2, p3): on the sorting page the column list is
// rebuilt for it, and its first item chosen.
void p1_Click(Account& account);
// A sort column was chosen (p11, p22, p33): on the sorting page its field name
// goes into the list's tag.
void p11_Click(Account& account);
// "Save Changes" (Command1, Command2, Command9): the two shown texts that are
// valid, in one write.
void SaveSortSettings(Form1& form, Account& account);

}  // namespace ldg
