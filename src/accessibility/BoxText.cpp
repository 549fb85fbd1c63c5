/*
 * Adapts Qt's three text widgets to BoxText. boxTextOf picks an adapter with qobject_cast:
 * LineText over a QLineEdit, or DocumentText over a QTextEdit or QPlainTextEdit, which read their
 * documents the same way. Each adapter keeps a raw pointer to its widget and never deletes it, so
 * it is usable only while the widget lives. Rectangles are built in widget or viewport coordinates
 * and moved to the screen with mapToGlobal; points come back with mapFromGlobal.
 */
#include "accessibility/BoxText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace ldg {
namespace {

class LineText : public BoxText {
public:
    explicit LineText(QLineEdit* box) : box_(box) {}

    // displayText is the masked text in password modes, so offsets count the characters the box
    // shows.
    QString text() const override { return box_->displayText(); }
    QString placeholder() const override { return box_->placeholderText(); }
    bool readOnly() const override { return box_->isReadOnly(); }
    bool multiLine() const override { return false; }
    // Any echo mode other than Normal counts, including NoEcho and PasswordEchoOnEdit.
    bool password() const override { return box_->echoMode() != QLineEdit::Normal; }

    int caret() const override { return box_->cursorPosition(); }
    void setCaret(int offset) override { box_->setCursorPosition(offset); }
    std::pair<int, int> selection() const override
    {
        // With no selection, the range is empty at the caret.
        if (!box_->hasSelectedText())
            return {box_->cursorPosition(), box_->cursorPosition()};
        return {box_->selectionStart(), box_->selectionEnd()};
    }
    // setSelection takes a start and a length, hence end - start.
    void select(int start, int end) override { box_->setSelection(start, end - start); }
    void deselect() override { box_->deselect(); }

    // The box lays its text out on one line; where that line starts on the
    // widget follows from where the caret is drawn.
    QRect characterRect(int offset) const override
    {
        const QString shown = text();
        // The end offset itself has no character, so it gets an empty rectangle, as does any
        // offset outside the text.
        if (offset < 0 || offset >= shown.size())
            return {};
        QTextLayout layout(shown, box_->font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QRect caretRect = box_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret's drawn x minus its x in this layout gives where layout x 0 falls on the
        // widget, which covers margins and horizontal scroll. For example, a caret at layout x 30
        // drawn at widget x 42 gives origin 12, so a character spanning 50..58 in the layout lands
        // at 62..70.
        const qreal origin = caretRect.center().x() - line.cursorToX(box_->cursorPosition());
        const qreal left = origin + line.cursorToX(offset);
        const qreal right = origin + line.cursorToX(offset + 1);
        // min and max keep the rectangle the right way round when offset + 1 lies to the left, as
        // in right-to-left text. The width is never less than 1.
        const QRect rect(qRound(std::min(left, right)), caretRect.top(), std::max(1, qRound(std::abs(right - left))),
                         QFontMetrics(box_->font()).height());
        return rect.translated(box_->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAt(const QPoint& point) const override { return box_->cursorPositionAt(box_->mapFromGlobal(point)); }
    // As Qt's own: the box scrolls to the caret.
    void scrollTo(int start, int end) override
    {
        // Setting end first and then start brings both into view where the line fits. As a side
        // effect, the caret is left at start.
        box_->setCursorPosition(end);
        box_->setCursorPosition(start);
    }
    // A line edit has one line, so every offset maps to the whole text.
    std::pair<int, int> lineAt(int) const override { return {0, int(text().size())}; }

    void replace(int start, int end, const QString& text) override
    {
        if (readOnly())
            return;
        // The range is selected first so that insert replaces it as typing over a selection would.
        box_->setSelection(start, end - start);
        box_->insert(text);
    }
    void setWholeText(const QString& text) override
    {
        // validate may change its argument, so the text set is the validator's version of `text`.
        QString accepted = text;
        int position = 0;
        if (readOnly() || (box_->validator() && box_->validator()->validate(accepted, position) != QValidator::Acceptable))
            return;
        box_->setText(accepted);
    }

private:
    QLineEdit* box_;
};

// A text view: a QTextEdit or a QPlainTextEdit, whose documents are read alike.
template <typename View>
class DocumentText : public BoxText {
public:
    explicit DocumentText(View* view) : view_(view) {}

    QString text() const override { return view_->document()->toPlainText(); }
    QString placeholder() const override { return view_->placeholderText(); }
    bool readOnly() const override { return view_->isReadOnly(); }
    bool multiLine() const override { return true; }

    int caret() const override { return view_->textCursor().position(); }
    void setCaret(int offset) override
    {
        QTextCursor cursor = view_->textCursor();
        cursor.setPosition(offset);
        view_->setTextCursor(cursor);
    }
    std::pair<int, int> selection() const override
    {
        const QTextCursor cursor = view_->textCursor();
        // Without a selection, both ends equal the cursor position, which gives the empty range
        // the interface asks for.
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    // This builds a fresh cursor anchored at start with its position at end, so after the call the
    // view's caret sits at end.
    void select(int start, int end) override { view_->setTextCursor(cursorOver(start, end)); }
    void deselect() override
    {
        QTextCursor cursor = view_->textCursor();
        cursor.clearSelection();
        view_->setTextCursor(cursor);
    }

    QRect characterRect(int offset) const override
    {
        // length() leaves out the document's closing paragraph separator, so the last valid offset
        // is the last character.
        if (offset < 0 || offset >= length())
            return {};
        // A collapsed cursor at the offset gives the caret drawn just left of that character, in
        // viewport coordinates.
        const QRect caretRect = view_->cursorRect(cursorOver(offset, offset));
        const int width = QFontMetrics(view_->font()).horizontalAdvance(text().mid(offset, 1));
        const QRect rect(caretRect.left(), caretRect.top(), std::max(1, width), caretRect.height());
        return rect.translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAt(const QPoint& point) const override
    {
        return view_->cursorForPosition(view_->viewport()->mapFromGlobal(point)).position();
    }
    // Scrolls by the view's steps, the caret left where it is.
    void scrollTo(int start, int end) override
    {
        QScrollBar* bar = view_->verticalScrollBar();
        const int height = view_->viewport()->height();
        // The loop runs at most the scroll range plus one times; for example, a bar ranging 0..20
        // gives at most 21 steps. It moves up one step while start is above the viewport, and down
        // while end is below it and start is still under the top, so scrolling down never pushes
        // start out of view. It stops as soon as a pass leaves the bar where it was.
        for (int steps = bar->maximum() - bar->minimum(); steps >= 0; --steps) {
            const QRect first = view_->cursorRect(cursorOver(start, start));
            const QRect last = view_->cursorRect(cursorOver(end, end));
            const int before = bar->value();
            if (first.top() < 0)
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            else if (last.bottom() > height && first.top() > 0)
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            if (bar->value() == before)
                return;
        }
    }
    std::pair<int, int> lineAt(int offset) const override
    {
        const QTextBlock block = view_->document()->findBlock(offset);
        // The last block's length counts the closing separator, which text() lacks, so the end is
        // clamped to length().
        const int blockEnd = std::min(block.position() + block.length(), length());
        // The call forces the block's layout to exist before its lines are read.
        view_->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
        const QTextLine line = block.layout()->lineForTextPosition(offset - block.position());
        // The block's last line, or an offset the layout has no line for, runs to the block's end,
        // which includes the paragraph break. A missing line starts at the block's start.
        if (!line.isValid() || line.lineNumber() == block.layout()->lineCount() - 1)
            return {block.position() + (line.isValid() ? line.textStart() : 0), blockEnd};
        // A wrapped inner line ends where its own text ends; the next line continues from there.
        return {block.position() + line.textStart(), block.position() + line.textStart() + line.textLength()};
    }

    void replace(int start, int end, const QString& text) override
    {
        if (readOnly())
            return;
        // The cursor is separate from the view's, so the user's selection and caret are not used
        // as the range.
        cursorOver(start, end).insertText(text);
    }
    void setWholeText(const QString& text) override
    {
        if (!readOnly())
            view_->setPlainText(text);
    }

private:
    // characterCount includes the closing paragraph separator, which is why one is taken off.
    int length() const { return view_->document()->characterCount() - 1; }
    QTextCursor cursorOver(int start, int end) const
    {
        QTextCursor cursor(view_->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        return cursor;
    }

    View* view_;
};

}  // namespace

// The adapter does not own the widget. Any widget other than the three kinds gets nullptr.
std::unique_ptr<BoxText> boxTextOf(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return std::make_unique<LineText>(line);
    if (auto* view = qobject_cast<QPlainTextEdit*>(widget))
        return std::make_unique<DocumentText<QPlainTextEdit>>(view);
    if (auto* view = qobject_cast<QTextEdit*>(widget))
        return std::make_unique<DocumentText<QTextEdit>>(view);
    return nullptr;
}

}  // namespace ldg
