#include "widgets/ComboListAccessible.h"

#include "widgets/ComboList.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace ldg {
namespace {

// A drop-down list as Qt presents one on Linux (the text it shows as its name
// and value, its label through the labelled-by relation, its drop-down list as
// its one child, actions to open it), except that the text is the list's own: a
// prompt counts as its text too. The bridge carries no value text of a combo
// box, so the name is the only way a screen reader hears the item shown. A list
// that shows nothing is named by its label or the name given to it, or else by
// its tooltip.
class ComboListAccessible : public QAccessibleWidget {
public:
    explicit ComboListAccessible(ComboList* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        const QString shown = list()->text();
        if (kind == QAccessible::Value || (kind == QAccessible::Name && !shown.isEmpty()))
            return shown;
        const QString text = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !text.isEmpty())
            return text;
        return list()->toolTip().trimmed();
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        const bool open = list()->view()->isVisible();
        state.expanded = open;
        state.collapsed = !open;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

private:
    ComboList* list() const { return static_cast<ComboList*>(object()); }
};

}  // namespace

QAccessibleInterface* comboListAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(ComboList::staticMetaObject.className()))
        return new ComboListAccessible(static_cast<ComboList*>(object));
    return nullptr;
}

}  // namespace ldg
