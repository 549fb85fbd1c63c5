#pragma once

class QLineEdit;
class QPushButton;
class QWidget;

namespace ldg {

class ComboList;
class Form1;
struct Account;

// The controls of one account's "Search Record" page (inner page 0).
struct SearchControls {
    ComboList* column = nullptr;   // Combo1, Combo3, Combo4: the search column list
    QLineEdit* box = nullptr;      // Search1..Search3
    QPushButton* find = nullptr;   // Command15..Command17
};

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
