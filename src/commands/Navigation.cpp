#include "commands/Navigation.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "commands/ActiveAccount.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"

namespace ldg {
namespace {

const QString kFirstRecord = QStringLiteral(" First Record !");
const QString kLastRecord = QStringLiteral(" Last Record !");

// Moves `source`; the status text when the move reached an end, else "".
QString move(DataSource& source, NavigationMove move)
{
    switch (move) {
    case NavigationMove::First:
        source.moveFirst();
        return kFirstRecord;
    case NavigationMove::Back:
        source.movePrevious();
        if (!source.bof())
            return {};
        source.moveFirst();
        return kFirstRecord;
    case NavigationMove::Next:
        source.moveNext();
        if (!source.eof())
            return {};
        source.moveLast();
        return kLastRecord;
    case NavigationMove::Last:
        break;
    }
    source.moveLast();
    return kLastRecord;
}

}  // namespace

void NavigateRecords(Form1& form, NavigationMove which)
{
    const ActiveTarget target = ActiveAccount(form);
    if (!target)
        return;
    DataSource& source = *target.account->source;
    // A loading result is never empty: knowing that takes no wait.
    const bool empty = !source.hasResult() || source.loadedCount() == 0;
    const bool onQueryPage = target.grid != target.account->grid;
    QString message;
    if (!empty)
        message = move(source, which);
    else if (onQueryPage && (which == NavigationMove::First || which == NavigationMove::Last))
        message = which == NavigationMove::First ? kFirstRecord : kLastRecord;  // shown only with a selection
    if (message.isEmpty())
        return;
    // The query grid shows the move only while it is bound to this result.
    if (onQueryPage && target.grid->row() == -1)
        return;
    form.ShowStatusMessage(message);
}

}  // namespace ldg
