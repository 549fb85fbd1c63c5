/*
 * Gives line edits, text edits and plain text edits an interface of the program's own. A factory
 * matches the class name, asks boxTextOf for a BoxText, and builds a TextBoxAccessible that owns
 * it. Text and editing queries then go through that BoxText, each client offset clamped first,
 * while role, name and states start from Qt's public QAccessibleWidget. Character, word and
 * sentence segments come from SegmentingText; lines, paragraphs and whole-text segments come from
 * otherSegment here.
 */
#include "accessibility/TextBoxAccessible.h"

#include "accessibility/BoxText.h"
#include "accessibility/ClampedOffsets.h"
#include "accessibility/LabelLink.h"
#include "accessibility/TextLines.h"
#include "accessibility/TextSegments.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <memory>

namespace ldg {
namespace {

// A text box as Qt presents one (role, name, states, the text as its value, a
// placeholder as its description), with a text and an editable text interface
// of the program's own, built on the box's public API. Every offset a client
// sends is clamped as it arrives (ClampedOffsets.h), the same for every kind of
// box: the box's text only ever sees offsets inside it.
class TextBoxAccessible : public LinkedWidgetAccessible,
                          public SegmentingText,
                          public QAccessibleEditableTextInterface {
public:
    TextBoxAccessible(QWidget* widget, std::unique_ptr<BoxText> box)
        : LinkedWidgetAccessible(widget, QAccessible::EditableText), box_(std::move(box))
    {
        // Only line edits register these signals with QAccessibleWidget, which derives controller
        // relations from a widget's controlling signals.
        if (qobject_cast<QLineEdit*>(widget)) {
            addControllingSignal(QStringLiteral("textChanged(QString)"));
            addControllingSignal(QStringLiteral("returnPressed()"));
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Each base is cast separately: with several bases, static_cast moves the pointer to that
        // base's part of the object.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return LinkedWidgetAccessible::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box_->text();
        const QString text = LinkedWidgetAccessible::text(kind);
        // An empty Qt description falls back to the placeholder; other kinds are Qt's.
        return text.isEmpty() && kind == QAccessible::Description ? box_->placeholder() : text;
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        // Setting the value swaps the whole text through the box; other kinds go to Qt.
        if (kind == QAccessible::Value)
            box_->setWholeText(text);
        else
            LinkedWidgetAccessible::setText(kind, text);
    }

    // As Qt's own: a read-only line edit stays editable, a read-only text view not.
    QAccessible::State state() const override
    {
        QAccessible::State state = LinkedWidgetAccessible::state();
        state.readOnly = box_->readOnly();
        state.editable = !box_->readOnly() || !box_->multiLine();
        state.multiLine = box_->multiLine();
        state.passwordEdit = box_->password();
        state.selectableText = true;
        return state;
    }

    // The text.
    QString text(int start, int end) const override { return clampedText(box_->text(), start, end); }
    // Counted in QString units, the units every offset here uses.
    int characterCount() const override { return int(box_->text().size()); }
    int cursorPosition() const override { return box_->caret(); }
    // With 5 characters, 99 puts the caret at 5 and -3 puts it at 0.
    void setCursorPosition(int position) override { box_->setCaret(clampedOffset(position, characterCount())); }

    void selection(int index, int* start, int* end) const override
    {
        // A box has one selection, index 0; any other index, or an empty selection, reads as 0..0
        // rather than the caret.
        const auto [from, to] = index == 0 ? box_->selection() : std::pair{0, 0};
        *start = from == to ? 0 : from;
        *end = from == to ? 0 : to;
    }
    int selectionCount() const override
    {
        const auto [from, to] = box_->selection();
        return from == to ? 0 : 1;
    }
    // Adding replaces the one selection a box has.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            box_->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        // Ends keep their order: on 5 characters, (7, 2) selects from 5 back to 2.
        const ClampedRange range(start, end, characterCount());
        box_->select(range.start, range.end);
    }

    QRect characterRect(int offset) const override
    {
        return box_->characterRect(clampedOffset(offset, characterCount()));
    }
    int offsetAtPoint(const QPoint& point) const override { return box_->offsetAt(point); }
    void scrollToSubstring(int start, int end) override
    {
        const ClampedRange range(start, end, characterCount());
        box_->scrollTo(range.start, range.end);
    }

    // Editing.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    // An insertion replaces the empty range at the offset.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        // Ordered first to last, so a reversed range edits between its ends: on 5 characters, (8,
        // 2) replaces 2..5 and (9, 12) inserts at 5.
        const ClampedRange range(start, end, characterCount());
        box_->replace(range.first(), range.last(), text);
    }

protected:
    // Lines as the box shows them, paragraphs between line breaks, and the whole text.
    QString otherSegment(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* start,
                         int* end) const override
    {
        // Reached from SegmentingText for the boundaries textSegment does not cut.
        const QString whole = box_->text();
        const TextSegment found = segmentOf(whole, offset, boundary, side);
        *start = found.start;
        *end = found.end;
        return found.text;
    }

private:
    TextSegment segmentOf(const QString& whole, int offset, QAccessible::TextBoundaryType boundary,
                          TextSide side) const
    {
        const int length = int(whole.size());
        // An offset outside the text gives the default TextSegment.
        if (offset < 0 || offset > length)
            return {};
        switch (boundary) {
        case QAccessible::LineBoundary:
            // Lines as laid out in the box, from its lineAt.
            return unitSegment(whole, offset, side, [this](int at) { return box_->lineAt(at); });
        case QAccessible::ParagraphBoundary:
            // Paragraphs cut at '\n' in the text itself.
            return unitSegment(whole, offset, side, [&whole](int at) { return paragraphAt(whole, at); });
        default:
            break;
        }
        // Any other boundary treats the whole text as one segment: At gives all of it, while
        // Before and After give an empty segment at the edge, (0,0) or (10,10) for 10 characters.
        if (side == TextSide::At)
            return {whole, 0, length};
        return side == TextSide::Before ? TextSegment{{}, 0, 0} : TextSegment{{}, length, length};
    }

    std::unique_ptr<BoxText> box_;
};

// Matches the class name exactly against the three box classes.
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
    // The name matched one of the three widget classes, which is what this cast relies on.
    auto* widget = static_cast<QWidget*>(object);
    std::unique_ptr<BoxText> box = boxTextOf(widget);
    // Without a BoxText this factory gives nothing, and the lookup goes on to other factories.
    return box ? new TextBoxAccessible(widget, std::move(box)) : nullptr;
}

}  // namespace

void registerTextBoxAccessible()
{
    // A function-local static installs the factory once; later calls do nothing.
    static const bool registered = (QAccessible::installFactory(textBoxAccessible), true);
    Q_UNUSED(registered);
}

}  // namespace ldg
