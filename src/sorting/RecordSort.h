#pragma once
#include "database/RecordQuery.h"
#include "sorting/SortStatements.h"

#include <optional>

namespace ldg {

struct Account;
class Form1;

// The sort an account's sorting page shows, as its type and statement; nothing
// when the page names none (no sort type selected, or a sort column text that no
// column caption equals).
struct ChosenSort {
    SortType type;
    RecordQuery query;
};
std::optional<ChosenSort> chosenSort(const Account& account);

// "Sort All Records": reloads the account's grid in the order its sorting page
// shows and reports the count, or warns that there are no records. Does nothing
// when the page names no sort.
void ApplyRecordSort(Account& account, Form1& form);

// The load's last step: account 1 in its saved order, silently.
void ApplyStartupSort(Account& account, Form1& form);

// Start-up of the account's sorting page: both lists filled and set from the
// saved sort type and sort column.
void LoadSortingPage(Account& account);

}  // namespace ldg
