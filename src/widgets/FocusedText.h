#pragma once
#include <QString>

class QLineEdit;

namespace ldg {

// The program gives `box` `text` and moves the focus into it, so that a screen
// reader announces the focus with the box's name and new text, and nothing else
// of the write. A screen reader takes a box whose caret moves before it gets the
// focus for the focused object at once, unannounced, and speaks a text inserted
// after the focus (chosen with Return, as an automatic completion) a second time:
// the text's change is announced before the focus, the caret's move after it.
// (The box's name, when the program changes it, changes before the focus: a
// screen reader reads a name change of the focused object as a message.) The
// box ends unmodified, as after setText; its typing limit applies to the text.
void focusWithText(QLineEdit* box, const QString& text);

}  // namespace ldg
