#include "support/EditorDriver.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "editor/RecordEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace ldg::test {

// Twenty distinct values: "<stem>1" .. "<stem>20".
Record recordOf(const QString& stem)
{
    Record r;
    for (int k = 1; k <= kUserFieldCount; ++k)
        r.push_back(stem + QString::number(k));
    return r;
}

QStringList recordList(const Record& r)
{
    return QStringList(r.begin(), r.end());
}

QStringList boxTexts(const RecordEditor& editor)
{
    QStringList texts;
    for (const QLineEdit* box : editor.boxes)
        texts << box->text();
    return texts;
}

// The account's grid shows its records, the first one current.
void showAccount(Form1& form, Account& account)
{
    form.SSTab1->setCurrentIndex(account.mainTab);
    if (account.number != 1)
        QTest::mouseClick(account.sortAll, Qt::LeftButton);
}

// The editor as OpenRecordEditor prepares it, shown and active so that focus
// moves and keys behave as under the modal loop.
std::unique_ptr<RecordEditor> openEditor(Form1& form, RecordEditorMode mode)
{
    auto editor = PrepareRecordEditor(form, mode);
    if (editor) {
        editor->show();
        QApplication::setActiveWindow(editor.get());
    }
    return editor;
}

// A key typed where the user types: into the focused control, else the window.
void press(RecordEditor& editor, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && editor.isAncestorOf(target) ? target : &editor, key, modifiers);
}

int focusedBox(const RecordEditor& editor)
{
    for (int k = 1; k <= kUserFieldCount; ++k)
        if (editor.box(k)->hasFocus())
            return k;
    return 0;
}

// Types `text` into box k after clicking it, replacing what it held.
void typeInto(RecordEditor& editor, int k, const QString& text)
{
    QTest::mouseClick(editor.box(k), Qt::LeftButton);
    editor.box(k)->selectAll();
    QTest::keyClick(editor.box(k), Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(editor.box(k), char(ch.unicode()));
        else  // a key with no code of its own, as a keyboard layout gives it
            QTest::sendKeyEvent(QTest::Click, editor.box(k), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QString statusText(const Form1& form)
{
    return form.sb1->panelText(StatusBar::MessagePanel);
}

}  // namespace ldg::test
