#include "currency/CurrencyDisplay.h"

namespace ldg {

void Timer2_Timer(Form1&) {}

}  // namespace ldg
