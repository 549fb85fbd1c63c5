#pragma once
#include <QObject>
#include <QString>

namespace ldg {

// The character rule of the numeric boxes: drops every typed character that is
// not in `allowed`, with the system beep. Backspace and keys that type nothing
// (arrows, Delete, Home, End) pass; a shortcut's control character (Ctrl+V) and
// Enter count as typed. Text put in other than by typing (by the program, by the
// context menu's Paste) is not filtered.
class TypedCharacterFilter : public QObject {
public:
    // Filters the keys of the object it is installed on; `parent` owns it.
    TypedCharacterFilter(QString allowed, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString allowed_;
};

}  // namespace ldg
