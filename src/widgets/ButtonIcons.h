#pragma once
#include <QMessageBox>

namespace ldg {

// Gives `box` the standard buttons `buttons`, each with the icon every box had
// for that button, made once. Qt's pixmap cache keeps each icon drawn under a key
// of its own, up to its 10 MB limit, so icons made afresh for every box (as the
// style gives them on an X display) would stay there, a copy per box opened.
void setStandardButtonsSharingIcons(QMessageBox& box, QMessageBox::StandardButtons buttons);

}  // namespace ldg
