#pragma once

namespace ldg {

class Form1;

// One tick of the currency timer Timer2: status panels 2 and 3 show the shown
// account's two conversions of its grid's current record.
void Timer2_Timer(Form1& form);

}  // namespace ldg
