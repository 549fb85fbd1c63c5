#include "advanced_search/QueryPage.h"

namespace ldg {

void BuildQueryPage(Form1&, QWidget*) {}

void LoadQueryPageLists(Form1&) {}

void ResetAdvancedSearchPanel(Form1&) {}

}  // namespace ldg
