#include "advanced_search/QueryPage.h"

namespace ldg {

void BuildQueryPage(Form1&, QWidget*) {}

void LoadQueryPageLists(Form1&) {}

void ResetAdvancedSearchPanel(Form1&) {}

void clbox_Click(Form1&) {}

void Command7_Click(Form1&) {}

void Command8_Click(Form1&) {}

}  // namespace ldg
