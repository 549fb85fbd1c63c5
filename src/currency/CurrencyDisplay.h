#pragma once
#include <QString>

#include <optional>

class QLocale;

namespace ldg {

class Form1;
struct Account;

// One tick of the currency timer Timer2: status panels 2 and 3 show the shown
// account's two conversions of its grid's current record, or a notice.
void Timer2_Timer(Form1& form);
// Runs the tick on Timer2 and has every control the panels are made from report
// its changes to Timer2, so that the display follows them without polling.
void WireCurrencyDisplay(Form1& form);

// A slot's conversion of the current record: writes the title and the converted
// value into the slot's panel (slot 0: panel 2, slot 1: panel 3), or a notice.
// It acts only while the account's own page or the query page shows. The record
// is never waited for: one another program holds locked converts as a wrong value.
void ShowCurrencyConversion(Form1& form, Account& account, int slot);

enum class CurrencyOperation { Multiply, Divide };
// The panel text of one conversion: `title`, " = ", then `cell` multiplied or
// divided by `rate`, formatted "#,##0.00" in `locale`. The cell is read as the
// program writes numbers, failing that in `locale`; the rate's "," is its decimal
// sign. Nothing when either is no number or the result is not finite.
std::optional<QString> conversionText(const QLocale& locale, const QString& title, const QString& cell,
                                      const QString& rate, CurrencyOperation operation);

}  // namespace ldg
