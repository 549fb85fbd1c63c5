/*
 * Counts what a screen reader would find in the program's windows. add takes a window's accessible
 * root, and walk goes down it depth first, skipping invisible nodes along with everything under
 * them. Each node gets a path built from object names, class names or roles plus child indexes,
 * and a path is counted only the first time it is reached. Each nameless node is tallied by role
 * and kept with its path, and it is also listed on its own when showsSomething finds a text or a
 * picture on it. The report methods only read these tallies.
 */
#include "support/AccessibleCensus.h"

#include "widgets/StatusPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QWidget>

namespace ldg::test {
namespace {

QString roleName(QAccessible::Role role)
{
    // valueToKey gives null for a value the Role enum does not list, such as a custom role, so the
    // plain number is used then.
    const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}

bool modelShowsText(const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return false;
    // Any row counts as shown text; with no rows, a non-empty horizontal header still shows
    // something, as in an empty table that has column titles.
    if (model->rowCount() > 0)
        return true;
    for (int column = 0; column < model->columnCount(); ++column)
        if (!model->headerData(column, Qt::Horizontal).toString().isEmpty())
            return true;
    return false;
}

// Whether the object shows a text or a picture of its own. Objects without a
// widget (tabs, cells, items) show their name, so a nameless one shows nothing,
// unless it has a value.
bool showsSomething(QAccessibleInterface* node)
{
    auto* widget = qobject_cast<QWidget*>(node->object());
    if (!widget)
        return !node->text(QAccessible::Value).isEmpty();
    if (const auto* button = qobject_cast<QAbstractButton*>(widget))
        return !button->text().isEmpty() || !button->icon().isNull();
    if (const auto* label = qobject_cast<QLabel*>(widget))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    if (const auto* box = qobject_cast<QLineEdit*>(widget))
        return !box->text().isEmpty() || !box->placeholderText().isEmpty();
    if (const auto* list = qobject_cast<QComboBox*>(widget))
        return !list->currentText().isEmpty() || !list->placeholderText().isEmpty();
    if (const auto* frame = qobject_cast<QGroupBox*>(widget))
        return !frame->title().isEmpty();
    if (const auto* view = qobject_cast<QAbstractItemView*>(widget))
        return modelShowsText(*view);
    if (const auto* panel = qobject_cast<StatusPanel*>(widget))
        return !panel->text().isEmpty();
    // Other widget types are taken to show nothing of their own, so they never enter
    // namelessShowing_.
    return false;
}

}  // namespace

void AccessibleCensus::add(QWidget* window)
{
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (root)
        walk(root, window->objectName());
}

void AccessibleCensus::walk(QAccessibleInterface* node, const QString& path)
{
    // Returning here also skips the node's children, so nothing under a hidden widget is counted.
    if (node->state().invisible)
        return;
    // The path is the identity: a node reached again by the same path is not recounted, but its
    // children are still walked.
    if (!seen_.contains(path)) {
        seen_.insert(path);
        // A name made only of whitespace counts as nameless.
        if (node->text(QAccessible::Name).trimmed().isEmpty()) {
            ++nameless_;
            ++namelessRoles_[roleName(node->role())];
            namelessAll_.append({path, node->role()});
            if (showsSomething(node))
                namelessShowing_ << path + QLatin1Char(' ') + roleName(node->role());
        } else {
            ++named_;
        }
    }
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child)
            continue;
        // A child with no object of its own, or with the same object as its parent, is named by
        // its role instead.
        const QObject* object = child->object() != node->object() ? child->object() : nullptr;
        const QString step = object && !object->objectName().isEmpty() ? object->objectName()
                             : object ? QString::fromLatin1(object->metaObject()->className())
                                      : roleName(child->role());
        // For example, child 2 of a window named main, whose object is named ok, gets the path
        // main/ok#2; the index keeps apart two siblings that have the same step.
        walk(child, path + QLatin1Char('/') + step + QLatin1Char('#') + QString::number(i));
    }
}

QString AccessibleCensus::namelessRoles() const
{
    QStringList roles;
    // QMap iterates keys in sorted order, so the result lists roles alphabetically, such as "2
    // Cell, 1 PushButton".
    for (auto it = namelessRoles_.begin(); it != namelessRoles_.end(); ++it)
        roles << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    return roles.join(QStringLiteral(", "));
}

QStringList AccessibleCensus::namelessOf(const QList<QAccessible::Role>& roles) const
{
    QStringList found;
    // namelessAll_ is filled in walk order, so paths come out in the order the tree was walked.
    for (const auto& [path, role] : namelessAll_)
        if (roles.contains(role))
            found << path + QLatin1Char(' ') + roleName(role);
    return found;
}

QString AccessibleCensus::summary() const
{
    // The last count is part of the nameless count, not added to it.
    return QStringLiteral("%1 accessible objects: %2 named, %3 nameless, %4 of them showing a text or a picture")
        .arg(objects())
        .arg(named_)
        .arg(nameless_)
        .arg(namelessShowing_.size());
}

}  // namespace ldg::test
