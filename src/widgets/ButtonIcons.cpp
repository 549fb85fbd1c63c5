#include "widgets/ButtonIcons.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QIcon>

namespace ldg {
namespace {

// The icons by standard button, kept while the application lives.
QHash<int, QIcon>& keptIcons()
{
    static QHash<int, QIcon> icons;
    return icons;
}

// Pixmaps go before the application that draws them.
void forgetIcons()
{
    keptIcons().clear();
}

}  // namespace

void setStandardButtonsSharingIcons(QMessageBox& box, QMessageBox::StandardButtons buttons)
{
    box.setStandardButtons(buttons);
    QHash<int, QIcon>& kept = keptIcons();
    for (QAbstractButton* button : box.buttons()) {
        if (button->icon().isNull())
            continue;
        const int which = box.standardButton(button);
        if (!kept.contains(which)) {
            if (kept.isEmpty())
                qAddPostRoutine(forgetIcons);
            kept.insert(which, button->icon());
        }
        button->setIcon(kept.value(which));
    }
}

}  // namespace ldg
