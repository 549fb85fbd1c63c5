#pragma once
#include "editor/RecordEditor.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace ldg {
class Form1;
struct Account;
}

namespace ldg::test {

// The record editor driven as the user drives it.
using Record = std::vector<QString>;

// Twenty distinct values: "<stem>1" .. "<stem>20".
Record recordOf(const QString& stem);
QStringList recordList(const Record& r);
QStringList boxTexts(const RecordEditor& editor);
// The account's grid shows its records, the first one current.
void showAccount(Form1& form, Account& account);
// The editor as OpenRecordEditor prepares it, shown and active so that focus
// moves and keys behave as under the modal loop.
std::unique_ptr<RecordEditor> openEditor(Form1& form, RecordEditorMode mode);
// A key typed where the user types: into the focused control, else the window.
void press(RecordEditor& editor, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int focusedBox(const RecordEditor& editor);
// Types `text` into box k after clicking it, replacing what it held.
void typeInto(RecordEditor& editor, int k, const QString& text);
// The status bar's message panel.
QString statusText(const Form1& form);

}  // namespace ldg::test
