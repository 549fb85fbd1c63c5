#pragma once
// What the settings pages of this folder share among themselves.
#include "settings/IniStore.h"
#include "widgets/TypedCharacterFilter.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace ldg {

class Form1;
struct Account;
struct CurrencySlotBoxes;

// The four kinds of the "Account Settings" page's kind list, in item order.
enum class SettingKind { AccountName, MainTableName, ColumnCaption, ColumnWidth };
inline constexpr int kSettingKindCount = 4;
QString settingKindText(SettingKind kind);
// The kind whose item equals `text` exactly, or nothing (the prompt).
std::optional<SettingKind> settingKindOf(const QString& text);

// "(1) First Table" .. "(20) Twentieth Table": the column list's item for column k.
QString columnItem(int k);
// The column k (1..20) whose item equals `text` exactly, or 0.
int columnItemNumber(const QString& text);

// A stored list index: a whole number from `lowest` to `highest`; any other text
// counts as `fallback`.
int storedListIndex(const QString& text, int lowest, int highest, int fallback);

// Writes the keys of one save in one replacement of the settings file; a failure
// is warned about, naming the file. True when written.
bool writeSettings(Form1& form, const std::vector<IniEntry>& entries);

// Page builders, each on its own inner page.
void buildAccountSettingsPage(Form1& form, Account& account, QWidget* page);
void buildInputOutputPage(Form1& form, Account& account, QWidget* page);
void buildCurrencyPage(Form1& form, Account& account, QWidget* page);

// The "Save Changes" buttons of the "Account Settings" page.
void saveNames(Form1& form, Account& account);
void saveWidths(Form1& form, Account& account);

// The Input - Output list refilled: "No Input - Output", then the grid's captions.
void fillInputOutputList(Account& account);

// The account's eight currency keys as the boxes show them.
std::vector<IniEntry> currencyEntries(const Account& account);
// Status panel 2's half of the currency edit marker; panel 3 holds the account's name.
inline const QString kCurrencyEditMarker = QStringLiteral("Waiting New Settings ...");
inline const QString kCurrencyDisabled = QStringLiteral("Currency Disabled");

// Reloads the account's currency boxes from the settings file when the edit
// marker in status panels 2 and 3 names it, and restarts the currency display.
void revertCurrencyIfMarked(Form1& form, Account& account);
// A slot at "No Currency": title, rate and operation emptied and disabled.
void clearSlotBoxes(const CurrencySlotBoxes& slot);
// A slot on a column: its title, rate and operation boxes can be edited.
void enableSlotBoxes(const CurrencySlotBoxes& slot);
// The list of a slot's Table box: "No Currency", then the grid's captions.
void fillTableBox(const Account& account, const CurrencySlotBoxes& slot);

}  // namespace ldg
