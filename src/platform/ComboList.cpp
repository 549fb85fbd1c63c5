#include "platform/ComboList.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace ldg {

ComboList::ComboList(QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::ClickFocus);  // no control of the pages is a tab stop
    connect(this, &QComboBox::activated, this, [this](int) { emit clicked(); });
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
    const QSignalBlocker quiet(this);
    setPlaceholderText(prompt);
    setCurrentIndex(-1);
}

QString ComboList::text() const
{
    return currentIndex() < 0 ? placeholderText() : currentText();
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

}  // namespace ldg
