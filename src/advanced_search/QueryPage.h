#pragma once
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace ldg {

class ComboList;
class Form1;
struct Account;

// The controls of the "Advanced Searching" page (main tab 3); its grid is
// Form1::DataGrid4. The page keeps all its state in these controls: a box's match
// mode in its tooltip, the active box in Frame2's title.
struct QueryControls {
    QGroupBox *Frame1 = nullptr, *Frame4 = nullptr, *Frame3 = nullptr;  // account, query, count
    QGroupBox *Frame34 = nullptr, *Frame35 = nullptr;                    // filter sort type, column
    QGroupBox* Frame2 = nullptr;  // the filter boxes; its title marks the active box
    ComboList* Combo7 = nullptr;  // the account list: "Select For Accounts !"
    ComboList* Combo8 = nullptr;  // the match modes: "Select For Queries !"
    ComboList* r1 = nullptr;      // the filter sort type
    ComboList* r2 = nullptr;      // the filter sort column; its tag holds the field
    QLineEdit* Text11 = nullptr;  // the record count box
    QPushButton* clbox = nullptr;     // "Clear Active Box" (F11)
    QPushButton* clquer = nullptr;    // "Clear Queries"
    QPushButton* Command7 = nullptr;  // "Clear All Boxes" (F12)
    QPushButton* Command8 = nullptr;  // "Find Records" (Enter)
    std::array<QLineEdit*, 10> se{};  // se1..se10: the patterns of fields a1..a10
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

// The first account (1, 2, 3) whose name equals Combo7's text, or none.
Account* QueryAccount(Form1& form);
// The first box whose tooltip in "[" "]" equals Frame2's title, or none.
QLineEdit* ActiveFilterBox(Form1& form);

}  // namespace ldg
