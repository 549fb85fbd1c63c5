#include "platform/TextBoxAccessible.h"

#include "platform/TextSegments.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ldg {
namespace {

// Qt's own interface of a text box, passed through, except that the character,
// word and sentence segments are cut here. Qt's interface stays in its cache beside
// this one and goes with the box.
class TextBoxAccessible : public QAccessibleInterface, public SegmentingText {
public:
    explicit TextBoxAccessible(QAccessibleInterface* own) : own_(own) {}

    bool isValid() const override { return own_->isValid(); }
    QObject* object() const override { return own_->object(); }
    QWindow* window() const override { return own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return own_->relations(match);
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
    return own ? new TextBoxAccessible(own) : nullptr;
}

}  // namespace

void registerTextBoxAccessible()
{
    static const bool registered = (QAccessible::installFactory(textBoxAccessible), true);
    Q_UNUSED(registered);
}

}  // namespace ldg
