/*
 * Keeps a label link as two dynamic properties holding QPointer<QWidget>, one on each end.
 * LinkedWidgetAccessible::relations reads them at query time, so the link may be set before or
 * after the interface exists.
 */
#include "accessibility/LabelLink.h"

#include <QPointer>
#include <QWidget>

namespace ldg {
namespace {

const char* const kLabelledBy = "ldgAccessibleLabel";
const char* const kLabelFor = "ldgAccessibleLabelFor";

QWidget* linked(const QObject* object, const char* property)
{
    // A missing property and a deleted widget both read as nullptr through the QPointer.
    return qvariant_cast<QPointer<QWidget>>(object->property(property)).data();
}

void setLink(QWidget* from, const char* property, QWidget* to)
{
    if (from)
        from->setProperty(property, QVariant::fromValue(QPointer<QWidget>(to)));
}

}  // namespace

void linkLabel(QWidget* labelled, QWidget* label)
{
    if (!labelled)
        return;
    // The old label's back link is cleared first, so it stops reporting Labelled for this widget;
    // relinking the same label sets it again below.
    setLink(linked(labelled, kLabelledBy), kLabelFor, nullptr);
    setLink(labelled, kLabelledBy, label);
    setLink(label, kLabelFor, labelled);
}

bool carriesLabelLink(const QObject* object)
{
    // Stays true after unlinking, since the property then holds a null pointer rather than
    // vanishing.
    return object->property(kLabelledBy).isValid() || object->property(kLabelFor).isValid();
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> LinkedWidgetAccessible::relations(
    QAccessible::Relation match) const
{
    auto list = QAccessibleWidget::relations(match);
    // What the linked widget is to this one.
    for (const auto& [property, relation] : {std::pair{kLabelledBy, QAccessible::Label},
                                             std::pair{kLabelFor, QAccessible::Labelled}})
        if (match & relation)
            if (QWidget* other = linked(object(), property))
                if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(other))
                    list.append({node, relation});
    return list;
}

}  // namespace ldg
