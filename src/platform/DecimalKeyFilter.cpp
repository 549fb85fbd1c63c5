#include "platform/DecimalKeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ldg {
namespace {

// The character a key types, as the old platform delivered it: Ctrl with a letter
// gives its control character (Ctrl+V is 22); keys that type nothing give none.
QString typedCharacter(const QKeyEvent& key)
{
    const bool control = key.modifiers() & Qt::ControlModifier;
    if (control && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return QString(QChar(char16_t(key.key() - Qt::Key_A + 1)));
    if (key.key() == Qt::Key_Delete)
        return {};  // some keyboards send DEL with it; it edits, it types nothing
    return key.text();
}

}  // namespace

void DecimalKeyFilter::install(QLineEdit* box)
{
    box->installEventFilter(new DecimalKeyFilter(box));
}

bool DecimalKeyFilter::admits(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Backspace)
        return true;
    const QString typed = typedCharacter(key);
    if (typed.isEmpty())
        return true;
    return typed.size() == 1 && QStringLiteral("0123456789,").contains(typed.at(0));
}

bool DecimalKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !admits(static_cast<const QKeyEvent&>(*event))) {
        QApplication::beep();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ldg
