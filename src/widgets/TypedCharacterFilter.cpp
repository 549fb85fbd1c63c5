/*
 * Key-press filter: other events pass to QObject, and a key press is let through (false) or eaten
 * with a beep (true).
 */
#include "widgets/TypedCharacterFilter.h"

#include <QApplication>
#include <QKeyEvent>

namespace ldg {

TypedCharacterFilter::TypedCharacterFilter(QString allowed, QObject* parent)
    : QObject(parent), allowed_(std::move(allowed))
{
}

bool TypedCharacterFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Backspace passes first, since its key text is a control character that the checks below
    // would refuse.
    if (key->key() == Qt::Key_Backspace)
        return false;
    const QString text = key->text();
    // A shortcut's control character counts as typed, as Enter does.
    const bool shortcut = (key->modifiers() & Qt::ControlModifier) &&
                          ((key->key() >= Qt::Key_At && key->key() <= Qt::Key_Z) || !text.isEmpty());
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!shortcut && !enter) {
        // 0x7f is the text that Delete produces.
        if (text.isEmpty() || text.at(0) == QChar(0x7f))
            return false;  // moves the caret or deletes: types nothing
        // Only a single allowed character passes. A key text of several characters is refused
        // whole.
        if (text.size() == 1 && allowed_.contains(text.at(0)))
            return false;
    }
    QApplication::beep();
    return true;
}

}  // namespace ldg
