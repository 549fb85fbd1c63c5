/*
 * On the first setAccessibleLabel, installs a factory that wraps Qt's own interface of a QLabel or
 * QPushButton in a LabelledAccessible. The wrapper adds the Label and Labelled relations, read
 * from the dynamic properties setAccessibleLabel writes. The factory affects only interfaces Qt
 * creates after it is installed.
 */
#include "accessibility/LabelledAccessible.h"

#include "accessibility/ForwardingAccessible.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace ldg {
namespace {

const char* const kLabelledBy = "ldgAccessibleLabel";
const char* const kLabelFor = "ldgAccessibleLabelFor";

QWidget* linked(const QObject* object, const char* property)
{
    return qvariant_cast<QPointer<QWidget>>(object->property(property)).data();
}

// Qt's own interface of a label or button, with the relation set by
// setAccessibleLabel added to Qt's own.
class LabelledAccessible : public ForwardingAccessible {
public:
    using ForwardingAccessible::ForwardingAccessible;

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        // Qt's relations come first, with any reference to Qt's own interface turned into this
        // wrapper.
        auto list = ForwardingAccessible::relations(match);
        add(list, match, kLabelledBy, QAccessible::Label);
        add(list, match, kLabelFor, QAccessible::Labelled);
        return list;
    }

private:
    // `relation` is what the linked widget is to this one.
    void add(QList<QPair<QAccessibleInterface*, QAccessible::Relation>>& list, QAccessible::Relation match,
             const char* property, QAccessible::Relation relation) const
    {
        // match is a flag set, so a query for all relations takes both kinds.
        if (!(match & relation))
            return;
        if (QWidget* other = linked(object(), property))
            if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(other))
                list.append({node, relation});
    }
};

QAccessibleInterface* labelledAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(QLabel::staticMetaObject.className()) &&
        className != QLatin1String(QPushButton::staticMetaObject.className()))
        return nullptr;
    // Nothing while a lookup for Qt's own is already running: the nested query that lookup makes
    // reaches this factory again, which then declines so Qt's factories answer.
    QAccessibleInterface* own = qtOwnInterface(object);
    return own ? new LabelledAccessible(own) : nullptr;
}

void setLink(QWidget* from, const char* property, QWidget* to)
{
    if (from)
        from->setProperty(property, QVariant::fromValue(QPointer<QWidget>(to)));
}

}  // namespace

void registerLabelledAccessible()
{
    // A function-local static runs installFactory once, however often this is called.
    static const bool registered = (QAccessible::installFactory(labelledAccessible), true);
    Q_UNUSED(registered);
}

void setAccessibleLabel(QWidget* labelled, QWidget* label)
{
    // Registered before the null check, so even a call with a null `labelled` installs the
    // factory.
    registerLabelledAccessible();
    if (!labelled)
        return;
    setLink(linked(labelled, kLabelledBy), kLabelFor, nullptr);
    setLink(labelled, kLabelledBy, label);
    setLink(label, kLabelFor, labelled);
}

}  // namespace ldg
