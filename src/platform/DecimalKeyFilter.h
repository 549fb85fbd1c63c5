#pragma once
#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace ldg {

// The character rule of the numeric boxes that take a decimal comma: Backspace and
// the characters of "0123456789," pass; any other typed character, control
// characters such as Ctrl+V included, is dropped with the system beep. Keys that
// type nothing (arrows, Delete, Home, End) pass, and so does text that arrives
// other than by typing (the context menu's Paste).
class DecimalKeyFilter : public QObject {
    Q_OBJECT
public:
    // Filters the keys of `box`; the filter lives as long as the box.
    static void install(QLineEdit* box);

    // True when the filter lets `key` through to the box.
    static bool admits(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace ldg
