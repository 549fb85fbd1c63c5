#pragma once
#include "posting/StockPosting.h"

namespace ldg {

class Form1;

using StockDirection = PostingDirection;

// Insert / Remove Multiple Values: with the active account's stock column set and
// a record selected, shows the amount dialog; otherwise the warning of what is
// missing (the stock column first).
void OpenAmountDialog(Form1& form, StockDirection direction);

// Export to Excel of the active account.
void ExportActiveAccount(Form1& form);

// "Sort All Records" of the account whose tab is shown; nothing on other pages.
void SortShownAccount(Form1& form);

}  // namespace ldg
