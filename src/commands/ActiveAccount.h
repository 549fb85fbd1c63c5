#pragma once

namespace ldg {

class DataGrid;
class Form1;
struct Account;

// The account a main-window command acts on, and the grid it shows there.
struct ActiveTarget {
    Account* account = nullptr;  // none: the command does nothing
    DataGrid* grid = nullptr;
    explicit operator bool() const { return account != nullptr; }
};

// Main tabs 0..2: that account with its own grid. "Advanced Searching": the first
// account (1, 2, 3) whose tab caption equals the text of Combo7, with DataGrid4.
// Otherwise none.
ActiveTarget ActiveAccount(Form1& form);

}  // namespace ldg
