#include "account_settings/SettingsPages.h"

namespace ldg {

void BuildSettingsPages(Form1&, Account&) {}

void LoadAccountSettingsLists(Account&) {}

void LoadCurrencyPages(Form1&) {}

void LoadInputOutputPages(Form1&) {}

void RevertCurrencySettings(Form1&) {}

}  // namespace ldg
