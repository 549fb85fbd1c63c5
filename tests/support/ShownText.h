#pragma once
#include "widgets/StatusPanel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>

#include <utility>

namespace ldg::test {

// The text of a line edit, a text view or a status panel, through the widget's
// own API: what the accessibility tests compare the interfaces with.

// Shows `text`; false for a widget of another kind.
inline bool showText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* view = qobject_cast<QPlainTextEdit*>(box))
        view->setPlainText(text);
    else if (auto* richView = qobject_cast<QTextEdit*>(box))
        richView->setPlainText(text);
    else if (auto* panel = qobject_cast<StatusPanel*>(box))
        panel->setText(text);
    else
        return false;
    return true;
}

inline QString shownText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* view = qobject_cast<QPlainTextEdit*>(box))
        return view->toPlainText();
    if (auto* richView = qobject_cast<QTextEdit*>(box))
        return richView->toPlainText();
    auto* panel = qobject_cast<StatusPanel*>(box);
    return panel ? panel->text() : QString();
}

// The selected text and the caret, as the box itself says; none and 0 for a panel.
inline std::pair<QString, int> selectionOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return {line->selectedText(), line->cursorPosition()};
    if (auto* view = qobject_cast<QPlainTextEdit*>(box))
        return {view->textCursor().selectedText(), view->textCursor().position()};
    if (auto* richView = qobject_cast<QTextEdit*>(box))
        return {richView->textCursor().selectedText(), richView->textCursor().position()};
    return {QString(), 0};
}

}  // namespace ldg::test
