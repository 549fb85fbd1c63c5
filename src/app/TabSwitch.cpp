#include "app/TabSwitch.h"

#include "window/Form1.h"
#include "app/Toolbar.h"
#include "account_settings/SettingsPages.h"
#include "widgets/DataGrid.h"
#include "sorting/RecordSort.h"

#include <QLineEdit>
#include <QTabWidget>

#include <array>

namespace ldg {

void SSTab1_Click(Form1& form)
{
    const int page = form.SSTab1->currentIndex();
    SetToolbarStates(form, page);
    if (page == Form1::AdvancedSearchingPage && form.queryPage.Text11)
        form.queryPage.Text11->setText(QStringLiteral("0"));

    // The shown page's own grid is left alone: an account's grid is bound again by
    // its sort below, and the query grid keeps its result.
    const std::array<DataGrid*, 4> grids = {form.DataGrid1, form.DataGrid2, form.DataGrid3, form.DataGrid4};
    for (std::size_t g = 0; g < grids.size(); ++g)
        if (int(g) != page)
            grids[g]->setDataSource(nullptr);
    for (std::size_t g = 0; g < grids.size(); ++g)
        if (int(g) != page)
            grids[g]->refresh();

    if (page >= 0 && page <= 2)
        ApplyRecordSort(form.account(page + 1), form);
    RevertCurrencySettings(form);
}

}  // namespace ldg
