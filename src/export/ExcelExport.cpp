#include "export/ExcelExport.h"

namespace ldg {

void ExportToExcel(Form1&, Account&) {}

}  // namespace ldg
