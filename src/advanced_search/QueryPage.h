#pragma once
#include <array>

class QLineEdit;
class QPushButton;
class QWidget;

namespace ldg {

class ComboList;
class Form1;

// The controls of the "Advanced Searching" page (main tab 3); its grid is
// Form1::DataGrid4.
struct QueryControls {
    ComboList* Combo7 = nullptr;  // the account list: "Select For Accounts !"
    QLineEdit* Text11 = nullptr;  // the record count box
    QPushButton* clbox = nullptr;     // "Clear Active Box" (F11)
    QPushButton* Command7 = nullptr;  // "Clear All Boxes" (F12)
    QPushButton* Command8 = nullptr;  // "Find Records" (Enter)
};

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

}  // namespace ldg
