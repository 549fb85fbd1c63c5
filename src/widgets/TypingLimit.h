#pragma once

class QLineEdit;

namespace ldg {

// Limits what the user types, pastes or drops into `box` to `limit` characters.
// Text the program puts in (setText) is kept whole however long it is; typing can
// then only keep it or shorten it. Calling it again changes the limit.
// (QLineEdit::setMaxLength would also cut the program's text.)
void limitTyping(QLineEdit* box, int limit);

// The limit `limitTyping` gave the box; 0 when it has none.
int typingLimit(const QLineEdit* box);

}  // namespace ldg
