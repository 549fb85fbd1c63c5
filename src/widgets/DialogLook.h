#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ldg {

// The look the secondary windows (record editors, amount dialogs) share.
inline const QColor kDialogInk(0, 64, 64);          // &H404000
inline const QColor kDialogBoxBack(252, 254, 237);  // &HEDFEFC

QFont tahoma(double points);

// Sets `role` for the enabled states only (active and inactive window): a
// disabled control keeps the style's disabled look.
void setEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color);

// Buttons drawn on the box colour with a grey (&H808080) border.
void applyBorderedButtonLook(QPushButton* button);

// A captioned frame: Tahoma 9 pt in the ink colour.
QGroupBox* makeDialogFrame(QWidget* parent, const QString& name, const QString& caption);
// A text box: Tahoma 8.25 pt, ink on `back`, at most `limit` typed characters
// (a text the program puts in is kept whole, however long), not a tab stop.
QLineEdit* makeDialogBox(QWidget* parent, const QString& name, int limit, const QColor& back = kDialogBoxBack);
// A button: Tahoma 8.25 pt on the box colour with a grey border, not a tab stop,
// and never a default button: Enter runs one action through the window's own key
// handler.
QPushButton* makeDialogButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip);

}  // namespace ldg
