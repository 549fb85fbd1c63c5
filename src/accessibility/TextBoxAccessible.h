#pragma once

namespace ldg {

// Makes the text boxes (line edits and text views) answer a screen reader with
// an interface of the program's own, one object per box: the character, word and
// sentence segments without Qt 6.4's own loop, which never returns for a word
// asked for at the end of a text; the lines as the box shows them; editing as
// typing edits; the label link. Call once a QApplication exists; once is enough.
void registerTextBoxAccessible();

}  // namespace ldg
