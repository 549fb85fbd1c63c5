#pragma once
#include <QString>

#include <array>

class QLineEdit;
class QPushButton;

namespace ldg {

class ComboList;
class Form1;
struct Account;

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

// Builds and wires the account's settings pages (inner pages 1, 2 and 4).
void BuildSettingsPages(Form1& form, Account& account);
// Load phase 7: the setting-kind and column-number lists of "Account Settings".
void LoadAccountSettingsLists(Account& account);
// Load phase 11: every account's currency slots from the settings file.
void LoadCurrencyPages(Form1& form);
// Load phase 12: every account's Input - Output list from the settings file.
void LoadInputOutputPages(Form1& form);
// A stored column width in twips, read with the user's locale rules (or plain
// digits) in single precision; a text that is no usable width gives 2000.
double storedColumnWidth(const QString& text);
// Throws away unsaved currency edits of the account the edit marker names.
void RevertCurrencySettings(Form1& form);

// After a new column caption: every setting of the account that names a column
// back to its default, in the lists and in the settings file.
void ResetColumnSettings(Form1& form, Account& account);

}  // namespace ldg
