#pragma once

namespace ldg {

class Form1;
struct Account;

// "Export to Excel" of one account (ExportToExcel1..3): its current result, with
// the column captions as the first row, into a new workbook.
void ExportToExcel(Form1& form, Account& account);

}  // namespace ldg
