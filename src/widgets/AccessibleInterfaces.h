#pragma once

namespace ldg {

// Makes Qt hand a screen reader the program's own interfaces: for the text
// boxes (QLineEdit, QTextEdit, QPlainTextEdit), the drop-down lists (ComboList)
// and the status bar's panels (StatusPanel). The one place the program's own
// controls get theirs: none installs its own, so none needs to know its
// interface. (A message box and the label link install the text boxes' as well,
// as they may come first; installing it again does nothing.)
//
// Call it once a QApplication exists and before any window is built: Qt keeps
// the first interface it made for a widget, so a factory installed after that
// is never asked about the widget again. More calls do nothing.
void installAccessibleInterfaces();

}  // namespace ldg
