#include "accessibility/TextBoxAccessible.h"

#include "accessibility/ForwardingAccessible.h"
#include "accessibility/TextSegments.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ldg {
namespace {

// Qt's own interface of a text box, passed through, except that the character,
// word and sentence segments and the attribute runs are cut here. Qt's interface is out of its cache and
// belongs to this one, which the cache deletes with the box: the box is one object
// on the bus, and no query of its text goes to Qt's own segmenting.
class TextBoxAccessible : public ForwardingAccessible, public SegmentingText {
public:
    using ForwardingAccessible::ForwardingAccessible;
    using ForwardingAccessible::text;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return ownText() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return ForwardingAccessible::interface_cast(type);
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
    QAccessibleTextInterface* ownText() const { return own()->textInterface(); }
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
    if (!isTextBox(className))
        return nullptr;
    QAccessibleInterface* own = qtOwnInterface(object);
    return own ? new TextBoxAccessible(own) : nullptr;
}

}  // namespace

void registerTextBoxAccessible()
{
    static const bool registered = (QAccessible::installFactory(textBoxAccessible), true);
    Q_UNUSED(registered);
}

}  // namespace ldg
