#pragma once

namespace ldg {

class Form1;

enum class NavigationMove { First, Back, Next, Last };

// Moves the current record of the active account's result (First, Back, Next,
// Last) and reports reaching an end in the status bar. It never queries the
// database; an account with no result yet counts as an empty one.
void NavigateRecords(Form1& form, NavigationMove move);

}  // namespace ldg
