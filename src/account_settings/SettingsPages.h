#pragma once
// The pages' controls (AccountSettingsControls, InputOutputControls,
// CurrencyControls) are held by the table of accounts.
#include "window/PageControls.h"

#include <QString>

namespace ldg {

class Form1;
struct Account;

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
