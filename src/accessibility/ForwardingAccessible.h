#pragma once
#include <QAccessible>

namespace ldg {

// Qt's own accessible interface of a widget, passed through, for an interface of
// ours that changes a part of it. Qt's cache gives every interface in it an id,
// and so an object on the bus: Qt's own is taken out of the cache and belongs to
// this one, which the cache deletes with the widget. The widget stays one object
// on the bus, and no query reaches Qt's own but through this one.
class ForwardingAccessible : public QAccessibleInterface {
public:
    explicit ForwardingAccessible(QAccessibleInterface* own);
    ~ForwardingAccessible() override;
    ForwardingAccessible(const ForwardingAccessible&) = delete;
    ForwardingAccessible& operator=(const ForwardingAccessible&) = delete;

    bool isValid() const override { return own_->isValid(); }
    QObject* object() const override { return own_->object(); }
    QWindow* window() const override { return own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    QAccessibleInterface* focusChild() const override { return us(own_->focusChild()); }
    QAccessibleInterface* childAt(int x, int y) const override { return us(own_->childAt(x, y)); }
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

protected:
    QAccessibleInterface* own() const { return own_; }

private:
    // Where Qt's own would name itself, this one is named.
    QAccessibleInterface* us(QAccessibleInterface* interface) const;

    QAccessibleInterface* own_;
};

// For a factory of interfaces built on Qt's own: Qt's interface of `object`, from
// the factories behind ours; nothing while such a question is under way, so that
// the factories of ours let Qt answer it.
QAccessibleInterface* qtOwnInterface(QObject* object);

}  // namespace ldg
