#pragma once

namespace ldg {

// Makes Qt hand a screen reader the program's own interfaces: for the text
// boxes (QLineEdit, QTextEdit, QPlainTextEdit), the drop-down lists (ComboList)
// and the status bar's panels (StatusPanel). The one place they are installed:
// no control installs its own, so no control needs to know its interface.
//
// Call it once a QApplication exists and before any window is built: Qt keeps
// the first interface it made for a widget, so a factory installed after that
// is never asked about the widget again. More calls do nothing.
void installAccessibleInterfaces();

}  // namespace ldg
