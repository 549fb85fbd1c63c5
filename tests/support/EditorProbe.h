#pragma once
#include <QList>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <optional>

namespace ldg {
class Form1;
}

namespace ldg::test {

// What a modal record editor showed when it opened.
struct OpenedEditor {
    QString title;
    QStringList boxes;
    QStringList frames;
    QList<bool> buttonsEnabled;  // com1..com5
    bool boxesEnabled = false;
};

// Presses `key` in the shown main window, where the user would: into the control
// with the focus. An editor it opens is read and closed with Esc.
std::optional<OpenedEditor> pressInWindow(Form1& form, int key, Qt::KeyboardModifiers modifiers = {});

}  // namespace ldg::test
