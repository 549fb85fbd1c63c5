/*
 * Opens a record editor by a key press on the main window and captures what it shows, then closes
 * it. A zero-interval single-shot timer is started before the key is sent. When the key opens a
 * modal editor, the timer fires inside that editor's loop, and the key click returns only after
 * Esc has closed it.
 */
#include "support/EditorProbe.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "editor/RecordEditor.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ldg::test {

std::optional<OpenedEditor> pressInWindow(Form1& form, int key, Qt::KeyboardModifiers modifiers)
{
    std::optional<OpenedEditor> opened;
    // Fires inside the editor's modal loop; dies unfired with this call when none opens.
    QTimer reader;
    reader.setSingleShot(true);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* editor = qobject_cast<RecordEditor*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        // boxesEnabled is read from box 1 alone.
        OpenedEditor seen{editor->windowTitle(), {}, {}, {}, editor->box(1)->isEnabled()};
        for (int k = 1; k <= kUserFieldCount; ++k) {
            seen.boxes << editor->box(k)->text();
            seen.frames << editor->frames[std::size_t(k - 1)]->title();
        }
        for (QPushButton* button : {editor->com1, editor->com2, editor->com3, editor->com4, editor->com5})
            seen.buttonsEnabled << button->isEnabled();
        opened = seen;
        // Esc ends the editor's modal loop, which lets the key click that opened it return.
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    reader.start(0);
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && form.isAncestorOf(target) ? target : &form, Qt::Key(key), modifiers);
    // Runs the events posted by the key or by the editor's closing before the result is read.
    QCoreApplication::sendPostedEvents();
    return opened;
}

}  // namespace ldg::test
