#pragma once
// The controls of the pages besides the grids and the sorting lists: structs of
// widget pointers that the table of accounts (Account) and the main window (Form1)
// hold, so that a handler reaches any page's controls through them. Each page's
// folder builds, wires and handles its own.
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace ldg {

class ComboList;

// The controls of one account's "Search Record" page (inner page 0).
struct SearchControls {
    ComboList* column = nullptr;   // Combo1, Combo3, Combo4: the search column list
    QLineEdit* box = nullptr;      // Search1..Search3
    QPushButton* find = nullptr;   // Command15..Command17
};

// The controls of one account's "Account Settings" page (inner page 1).
struct AccountSettingsControls {
    ComboList* kind = nullptr;          // Combo2, Combo6, Combo11: what is to be changed
    ComboList* column = nullptr;        // Combo5, Combo10, Combo12: "(1) First Table".."(20) Twentieth Table"
    QLineEdit* nameBox = nullptr;       // Text46, Text48, Text50
    QLineEdit* widthBox = nullptr;      // Text47, Text49, Text51
    QPushButton* saveNames = nullptr;   // Command3, Command29, Command30
    QPushButton* saveWidths = nullptr;  // Command4, Command5, Command6
};

// The controls of one account's "Input - Output Settings" page (inner page 2).
struct InputOutputControls {
    ComboList* list = nullptr;     // Ino1..Ino3: list index = the stock column (0 = none)
    QPushButton* save = nullptr;   // Inob1..Inob3
};

// One currency slot's four boxes.
struct CurrencySlotBoxes {
    ComboList* table = nullptr;      // Table box: 0 "No Currency", k = column k
    QLineEdit* title = nullptr;      // Title box
    QLineEdit* rate = nullptr;       // Currency Value box
    ComboList* operation = nullptr;  // Mathematical Process box: " * " or " / "
};

// The controls of one account's "Currency Settings" page (inner page 4).
struct CurrencyControls {
    std::array<CurrencySlotBoxes, 2> slot;  // slot[0]: slot 1 (c..), slot[1]: slot 2 (u..)
    QPushButton* save = nullptr;            // curbut, curbutt, curbuttt
};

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

// The controls of the "Visual Settings" page (main tab 4); its transparency list
// is Form1::Combo18.
struct VisualControls {
    ComboList* Combo13 = nullptr;  // "Font Type"
    ComboList* Combo14 = nullptr;  // "Font Size"
    ComboList* Combo15 = nullptr;  // "Font Color"
    ComboList* Combo16 = nullptr;  // "Font Effect"
    ComboList* Combo17 = nullptr;  // "Background Color"
    QPushButton* Command18 = nullptr;  // "Save All Visual Changes"
};

}  // namespace ldg
