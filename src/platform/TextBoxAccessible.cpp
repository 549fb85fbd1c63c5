#include "platform/TextBoxAccessible.h"

#include "platform/TextSegments.h"

#include <QAccessible>
#include <QLineEdit>
#include <QtGui/private/qaccessiblecache_p.h>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ldg {
namespace {

// Qt's accessibility cache gives every interface in it an id, and so an object on
// the bus. It has no call to let go of an interface without deleting it, so its
// tables are reached here, through the one place C++ skips access checks: the
// arguments of an explicit instantiation.
template <typename Table, typename Table::Member member>
struct Reach {
    friend typename Table::Member reached(Table) { return member; }
};
struct InterfaceById {
    using Member = QHash<QAccessible::Id, QAccessibleInterface*> QAccessibleCache::*;
    friend Member reached(InterfaceById);
};
struct IdByInterface {
    using Member = QHash<QAccessibleInterface*, QAccessible::Id> QAccessibleCache::*;
    friend Member reached(IdByInterface);
};
struct IdsByObject {
    using Member = QMultiHash<QObject*, QPair<QAccessible::Id, const QMetaObject*>> QAccessibleCache::*;
    friend Member reached(IdsByObject);
};
template struct Reach<InterfaceById, &QAccessibleCache::idToInterface>;
template struct Reach<IdByInterface, &QAccessibleCache::interfaceToId>;
template struct Reach<IdsByObject, &QAccessibleCache::objectToId>;

// Takes an interface out of the cache, undeleted: it has no id any more, and the
// caller owns it.
void takeFromCache(QAccessibleInterface* interface)
{
    QAccessibleCache* cache = QAccessibleCache::instance();
    const QAccessible::Id id = cache->idForInterface(interface);
    if (!id)
        return;
    (cache->*reached(InterfaceById{})).remove(id);
    (cache->*reached(IdByInterface{})).remove(interface);
    auto& idsByObject = cache->*reached(IdsByObject{});
    QObject* object = interface->object();
    for (auto it = idsByObject.find(object); it != idsByObject.end() && it.key() == object;)
        it = it.value().first == id ? idsByObject.erase(it) : std::next(it);
}

// Qt's own interface of a text box, passed through, except that the character,
// word and sentence segments are cut here. Qt's interface is out of its cache and
// belongs to this one, which the cache deletes with the box: the box is one object
// on the bus, and no query of its text goes to Qt's own segmenting.
class TextBoxAccessible : public QAccessibleInterface, public SegmentingText {
public:
    explicit TextBoxAccessible(QAccessibleInterface* own) : own_(own) {}
    ~TextBoxAccessible() override
    {
        // Only the cache may delete an interface: Qt's own goes back in to be deleted.
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(own_));
    }
    TextBoxAccessible(const TextBoxAccessible&) = delete;
    TextBoxAccessible& operator=(const TextBoxAccessible&) = delete;

    bool isValid() const override { return own_->isValid(); }
    QObject* object() const override { return own_->object(); }
    QWindow* window() const override { return own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto relations = own_->relations(match);
        for (auto& relation : relations)
            relation.first = us(relation.first);
        return relations;
    }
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
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return ownText() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return own_->interface_cast(type);
    }

    void selection(int index, int* start, int* end) const override { ownText()->selection(index, start, end); }
    int selectionCount() const override { return ownText()->selectionCount(); }
    void addSelection(int start, int end) override { ownText()->addSelection(start, end); }
    void removeSelection(int index) override { ownText()->removeSelection(index); }
    void setSelection(int index, int start, int end) override { ownText()->setSelection(index, start, end); }
    int cursorPosition() const override { return ownText()->cursorPosition(); }
    void setCursorPosition(int position) override { ownText()->setCursorPosition(position); }
    QString text(int start, int end) const override { return ownText()->text(start, end); }
    int characterCount() const override { return ownText()->characterCount(); }
    QRect characterRect(int offset) const override { return ownText()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return ownText()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { ownText()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override
    {
        return ownText()->attributes(offset, start, end);
    }

protected:
    QString otherSegment(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* start,
                       int* end) const override
    {
        switch (side) {
        case TextSide::Before:
            return ownText()->textBeforeOffset(offset, boundary, start, end);
        case TextSide::At:
            return ownText()->textAtOffset(offset, boundary, start, end);
        case TextSide::After:
            break;
        }
        return ownText()->textAfterOffset(offset, boundary, start, end);
    }

private:
    QAccessibleTextInterface* ownText() const { return own_->textInterface(); }
    // Qt's own interface never leaves this one: where it would name itself, it names this.
    QAccessibleInterface* us(QAccessibleInterface* interface) const
    {
        return interface == own_ ? const_cast<TextBoxAccessible*>(this) : interface;
    }

    QAccessibleInterface* own_;
};

bool isTextBox(const QString& className)
{
    for (const QMetaObject* box : {&QLineEdit::staticMetaObject, &QTextEdit::staticMetaObject,
                                   &QPlainTextEdit::staticMetaObject})
        if (className == QLatin1String(box->className()))
            return true;
    return false;
}

QAccessibleInterface* textBoxAccessible(const QString& className, QObject* object)
{
    static bool askingQt = false;
    if (askingQt || !isTextBox(className))
        return nullptr;
    // Qt's own interface, from the factories behind this one.
    askingQt = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    if (!own)
        return nullptr;
    takeFromCache(own);
    return new TextBoxAccessible(own);
}

}  // namespace

void registerTextBoxAccessible()
{
    static const bool registered = (QAccessible::installFactory(textBoxAccessible), true);
    Q_UNUSED(registered);
}

}  // namespace ldg
