#pragma once
#include <QString>

class QLineEdit;

namespace ldg {

// The program moves the focus into `box` and then gives it `text`. A screen
// reader takes a box whose caret moved just before it got the focus for the
// focused object at once, unannounced, and then announces nothing for the focus;
// written after the focus, the box is announced with its name and text. (Its
// name, when the program changes it, changes before the focus: a screen reader
// reads a name change of the focused object as a message.)
void focusWithText(QLineEdit* box, const QString& text);

}  // namespace ldg
