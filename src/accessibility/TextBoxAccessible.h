#pragma once

namespace ldg {

// Makes the text boxes (line edits and text views) answer a screen reader's
// character, word and sentence queries without Qt 6.4's own loop, which never
// returns for a word asked for at the end of a text. Everything else is Qt's own
// interface, which is kept out of Qt's accessibility cache so that each box is one
// object on the bus. Call once a QApplication exists; once is enough.
void registerTextBoxAccessible();

}  // namespace ldg
