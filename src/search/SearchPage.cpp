#include "search/SearchPage.h"

namespace ldg {

void BuildSearchPage(Form1&, Account&, QWidget*) {}

void LoadSearchColumnList(Account&) {}

}  // namespace ldg
