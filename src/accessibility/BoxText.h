#pragma once
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <utility>

class QWidget;

namespace ldg {

// The text of a text box as a screen reader works with it, through the box's
// public API: what it shows (a password hidden), the caret, the selection, where
// each character is, and editing as typing edits. Offsets count the shown text's
// characters, and every offset given lies in 0..length of that text (the box's
// interface clamps a client's before they come here); rectangles and points are
// on the screen.
class BoxText {
public:
    virtual ~BoxText() = default;

    virtual QString text() const = 0;
    virtual QString placeholder() const = 0;
    virtual bool readOnly() const = 0;
    virtual bool multiLine() const = 0;
    virtual bool password() const { return false; }

    virtual int caret() const = 0;
    virtual void setCaret(int offset) = 0;
    // [start, end) of the selection; an empty range for none.
    virtual std::pair<int, int> selection() const = 0;
    virtual void select(int start, int end) = 0;
    virtual void deselect() = 0;

    virtual QRect characterRect(int offset) const = 0;
    virtual int offsetAt(const QPoint& point) const = 0;
    virtual void scrollTo(int start, int end) = 0;
    // The line the box shows `offset` on: [start, end), its line break included.
    virtual std::pair<int, int> lineAt(int offset) const = 0;

    // Replaces [start, end), start <= end, with `text` as typing over a selection
    // does, whatever the user has selected; nothing in a read-only box.
    virtual void replace(int start, int end, const QString& text) = 0;
    virtual void setWholeText(const QString& text) = 0;
};

// The text of a QLineEdit, QTextEdit or QPlainTextEdit; nothing for other widgets.
std::unique_ptr<BoxText> boxTextOf(QWidget* widget);

}  // namespace ldg
