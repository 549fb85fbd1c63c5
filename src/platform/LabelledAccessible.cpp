/*
 * Adds label relations to Qt's accessibility for QLabel and QPushButton. setAccessibleLabel stores
 * a QPointer to each partner widget in a dynamic property of the other widget. A factory,
 * installed once, wraps Qt's own interface for those classes so that relations() also reports the
 * partners held in those properties. Because the pointers are QPointer, a deleted partner reads as
 * null and is no longer reported.
 */
#include "platform/LabelledAccessible.h"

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
    // A widget without the property gives a null pointer.
    return qvariant_cast<QPointer<QWidget>>(object->property(property)).data();
}

// Qt's own interface of a label or button, passed through, with the relation set
// by setAccessibleLabel added to Qt's own.
class LabelledAccessible : public QAccessibleInterface {
public:
    explicit LabelledAccessible(QAccessibleInterface* own) : own_(own) {}

    bool isValid() const override { return own_->isValid(); }
    QObject* object() const override { return own_->object(); }
    QWindow* window() const override { return own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        // Qt's own relations come first, and the added ones follow only when match asks for their
        // kind.
        auto list = own_->relations(match);
        add(list, match, kLabelledBy, QAccessible::Label);
        add(list, match, kLabelFor, QAccessible::Labelled);
        return list;
    }
    QAccessibleInterface* focusChild() const override { return own_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return own_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return own_->parent(); }
    QAccessibleInterface* child(int index) const override { return own_->child(index); }
    int childCount() const override { return own_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return own_->indexOfChild(child); }
    QString text(QAccessible::Text kind) const override { return own_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { own_->setText(kind, text); }
    QRect rect() const override { return own_->rect(); }
    QAccessible::Role role() const override { return own_->role(); }
    QAccessible::State state() const override { return own_->state(); }
    QColor foregroundColor() const override { return own_->foregroundColor(); }
    QColor backgroundColor() const override { return own_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override { return own_->interface_cast(type); }

private:
    // `relation` is what the linked widget is to this one.
    void add(QList<QPair<QAccessibleInterface*, QAccessible::Relation>>& list, QAccessible::Relation match,
             const char* property, QAccessible::Relation relation) const
    {
        if (!(match & relation))
            return;
        if (QWidget* other = linked(object(), property))
            if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(other))
                list.append({node, relation});
    }

    QAccessibleInterface* own_;
};

QAccessibleInterface* labelledAccessible(const QString& className, QObject* object)
{
    // queryAccessibleInterface asks the installed factories again, this one included. While the
    // flag is set, the nested call returns nullptr, so Qt's own factories answer instead of this
    // function calling itself without end.
    static bool askingQt = false;
    if (askingQt || (className != QLatin1String(QLabel::staticMetaObject.className()) &&
                     className != QLatin1String(QPushButton::staticMetaObject.className())))
        return nullptr;
    // Qt's own interface, from the factories behind this one.
    askingQt = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    // Widgets Qt gives no interface get none here either.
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
    // The static initializer runs installFactory only once, however often this is called.
    static const bool registered = (QAccessible::installFactory(labelledAccessible), true);
    Q_UNUSED(registered);
}

void setAccessibleLabel(QWidget* labelled, QWidget* label)
{
    // Registering here means a call to setAccessibleLabel is enough to make its relation visible.
    registerLabelledAccessible();
    if (!labelled)
        return;
    // Clears the back link of the previous label, so it no longer claims to label this widget.
    // Passing a null label removes the relation altogether.
    setLink(linked(labelled, kLabelledBy), kLabelFor, nullptr);
    setLink(labelled, kLabelledBy, label);
    setLink(label, kLabelFor, labelled);
}

}  // namespace ldg
