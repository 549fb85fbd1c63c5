/*
 * Cuts lines or paragraphs around an offset by asking a unit function for the bounds that hold a
 * position.
 */
#include "accessibility/TextLines.h"

namespace ldg {
namespace {

TextSegment cut(const QString& text, std::pair<int, int> bounds)
{
    return {text.mid(bounds.first, bounds.second - bounds.first), bounds.first, bounds.second};
}

}  // namespace

TextSegment unitSegment(const QString& text, int offset, TextSide side, const UnitAt& unitAt)
{
    const int length = int(text.size());
    if (offset < 0 || offset > length)
        return TextSegment{};
    const std::pair<int, int> at = unitAt(offset);
    switch (side) {
    case TextSide::At:
        return cut(text, at);
    case TextSide::Before:
        // Before: the unit that holds the character just before this one's start.
        return at.first == 0 ? cut(text, {0, 0}) : cut(text, unitAt(at.first - 1));
    case TextSide::After:
        break;
    }
    // After: the unit that starts where this one ends.
    return at.second >= length ? cut(text, {length, length}) : cut(text, unitAt(at.second));
}

std::pair<int, int> paragraphAt(const QString& text, int offset)
{
    // In "ab\ncd", offset 1 gives [0,3) and offset 5 gives [3,5).
    const int start = offset == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
    const int lineBreak = int(text.indexOf(QLatin1Char('\n'), offset));
    return {start, lineBreak < 0 ? int(text.size()) : lineBreak + 1};
}

}  // namespace ldg
