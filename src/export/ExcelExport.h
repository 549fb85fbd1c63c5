#pragma once
#include <QString>

#include <functional>

namespace ldg {

class Form1;
struct Account;

// "Export to Excel" of one account (ExportToExcel1..3): its current result, with
// the column captions as the first row, into a new workbook in the user's
// documents folder, which is then opened with the desktop's default handler.
// On the account's own tab the captions are its grid's, on "Advanced Searching"
// DataGrid4's; on any other tab it does nothing after the question.
void ExportToExcel(Form1& form, Account& account);

// Opens a written workbook; true when it could be opened. An empty function
// restores the desktop's default handler. For tests.
using WorkbookOpener = std::function<bool(const QString& path)>;
void setWorkbookOpener(WorkbookOpener opener);

}  // namespace ldg
