#pragma once
#include "accessibility/TextSegments.h"

#include <QString>

#include <functional>

namespace ldg {

// The bounds [start, end) of the line or paragraph that holds `offset`, its
// line break included; the text's length is asked for as the offset after the
// last character.
using UnitAt = std::function<std::pair<int, int>(int offset)>;

// A line or paragraph at, before or after `offset` (0..length), cut by `unitAt`.
// As for the other segments, there is nothing before the first or after the
// last: an empty segment at that edge. At the end of the text the last line is
// the one at the offset, so a caret after the last character reads its line.
TextSegment unitSegment(const QString& text, int offset, TextSide side, const UnitAt& unitAt);

// The paragraph of `text` that holds `offset`: up to and with its line break.
std::pair<int, int> paragraphAt(const QString& text, int offset);

}  // namespace ldg
