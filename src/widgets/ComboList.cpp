#include "widgets/ComboList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QStylePainter>
#include <QWheelEvent>

namespace ldg {

ComboList::ComboList(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::ClickFocus);  // no control of the pages is a tab stop
    connect(this, &QComboBox::activated, this, [this](int) { emit clicked(); });
    // Ahead of the drop-down's own filter, which view() sets up.
    view()->installEventFilter(this);
}

void ComboList::appendItem(const QString& text)
{
    const int selected = currentIndex();
    const QSignalBlocker quiet(this);
    addItem(text);
    setCurrentIndex(selected);  // QComboBox would select the first item added to an empty list
}

void ComboList::clearItems()
{
    const QSignalBlocker quiet(this);
    clear();
}

void ComboList::select(int index)
{
    setCurrentIndex(index);
    if (index >= 0 && index < count())
        emit clicked();
}

void ComboList::setPrompt(const QString& prompt)
{
    const QString before = text();
    {
        const QSignalBlocker quiet(this);
        setPlaceholderText(prompt);
        setCurrentIndex(-1);
    }
    if (text() == before)
        return;
    // As for a choice: a screen reader hears the new text.
    QAccessibleValueChangeEvent changed(this, prompt);
    QAccessible::updateAccessibility(&changed);
}

QString ComboList::text() const
{
    return currentIndex() < 0 ? placeholderText() : currentText();
}

// QComboBox draws its placeholder in the hint colour; the prompt is the list's
// text and takes the text colour of the list's state.
void ComboList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        option.currentText = placeholderText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ComboList::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && !typed.isEmpty() && typed.front().isPrint()) {
        event->accept();  // typing never changes the choice
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboList::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    emit gotFocus();
}

void ComboList::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();  // the page behind the list gets the wheel instead
        return;
    }
    QComboBox::wheelEvent(event);
}

bool ComboList::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (key && watched == view() && !view()->isVisible())
        return true;
    return QComboBox::eventFilter(watched, event);
}

}  // namespace ldg
