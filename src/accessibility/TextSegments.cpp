/*
 * Finds character, word and sentence segments with QTextBoundaryFinder and serves them through
 * SegmentingText's three text*Offset calls, all of which go through segment(). segment() turns the
 * special offsets into real ones, clamps, reads the whole text and asks textSegment. For any other
 * boundary textSegment gives nothing, and the call goes to otherSegment, which by default hands it
 * to Qt's base implementation. Attributes are one empty run over the whole text.
 */
#include "accessibility/TextSegments.h"

#include "accessibility/ClampedOffsets.h"

#include <QTextBoundaryFinder>

namespace ldg {
namespace {

// Only these three boundaries are cut here; others yield nullopt.
std::optional<QTextBoundaryFinder::BoundaryType> finderType(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary:
        return QTextBoundaryFinder::Grapheme;
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return std::nullopt;
    }
}

bool atItemEdge(const QTextBoundaryFinder& finder)
{
    // A boundary counts only where the finder marks an item starting or ending; others are stepped
    // over.
    return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
}

// The last item edge at or before `offset`; the text's start at the latest.
int edgeAtOrBefore(QTextBoundaryFinder& finder, int offset)
{
    finder.setPosition(offset);
    if (atItemEdge(finder))
        return offset;
    // at > 0 ends the walk both at the start and on -1, when no boundary is left.
    for (int at = finder.toPreviousBoundary(); at > 0; at = finder.toPreviousBoundary())
        if (atItemEdge(finder))
            return at;
    return 0;
}

// The first item edge after `offset`; the text's end at the latest. The finder
// answers -1 past the end, which ends the walk too.
int edgeAfter(QTextBoundaryFinder& finder, int offset, int length)
{
    finder.setPosition(offset);
    for (int at = finder.toNextBoundary(); at > 0 && at < length; at = finder.toNextBoundary())
        if (atItemEdge(finder))
            return at;
    return length;
}

TextSegment segment(const QString& text, int start, int end)
{
    return {text.mid(start, end - start), start, end};
}

}  // namespace

std::optional<TextSegment> textSegment(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                                   TextSide side)
{
    const auto type = finderType(boundary);
    if (!type)
        return std::nullopt;
    const int length = int(text.size());
    // -1 stands for the end of the text.
    if (offset == -1)
        offset = length;
    if (offset < 0 || offset > length)
        return TextSegment{};

    QTextBoundaryFinder finder(*type, text);
    // The segment at the offset: [start, end), empty at the end of the text.
    const int start = offset == length ? length : edgeAtOrBefore(finder, offset);
    // With item edges at 0, 2, 3 and 5 in 5 characters, offset 1 gives [0,2) and offset 2 gives
    // [2,3).
    const int end = offset == length ? length : edgeAfter(finder, offset, length);
    switch (side) {
    case TextSide::At:
        return segment(text, start, end);
    case TextSide::Before:
        // Before ends where the segment at the offset starts: with those edges, [0,0) for offset 1
        // and [0,2) for offset 2.
        return start == 0 ? segment(text, 0, 0) : segment(text, edgeAtOrBefore(finder, start - 1), start);
    case TextSide::After:
        // After starts where that segment ends: offset 1 gives [2,3).
        return end == length ? segment(text, length, length) : segment(text, end, edgeAfter(finder, end, length));
    }
    return std::nullopt;
}

TextSegment wholeTextRun(int length, int offset)
{
    if (offset < 0 || offset > length)
        return TextSegment{};
    return {QString(), 0, length};
}

QString SegmentingText::attributes(int offset, int* startOffset, int* endOffset) const
{
    const int length = characterCount();
    // The offset is clamped first, so 50 on 7 characters still reports the one run [0,7).
    const TextSegment run = wholeTextRun(length, clampedOffset(offset, length));
    *startOffset = run.start;
    *endOffset = run.end;
    return QString();
}

QString SegmentingText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                           int* endOffset) const
{
    return segment(offset, boundary, TextSide::Before, startOffset, endOffset);
}

QString SegmentingText::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                       int* endOffset) const
{
    return segment(offset, boundary, TextSide::At, startOffset, endOffset);
}

QString SegmentingText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                          int* endOffset) const
{
    return segment(offset, boundary, TextSide::After, startOffset, endOffset);
}

QString SegmentingText::otherSegment(int offset, QAccessible::TextBoundaryType boundary, TextSide side,
                                     int* startOffset, int* endOffset) const
{
    // The fallback for boundaries textSegment does not cut is Qt's own base implementation.
    switch (side) {
    case TextSide::Before:
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    case TextSide::At:
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    case TextSide::After:
        break;
    }
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
}

QString SegmentingText::segment(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* startOffset,
                                int* endOffset) const
{
    const int length = characterCount();
    // -2 stands for the caret; it is resolved before -1 and clamping are handled.
    if (offset == -2)
        offset = cursorPosition();
    // On 10 characters, 42 becomes 10 and -7 becomes 0.
    offset = offset == -1 ? length : clampedOffset(offset, length);
    // The whole text is read on every call, through text(0, length).
    const auto found = textSegment(text(0, length), offset, boundary, side);
    if (!found)
        return otherSegment(offset, boundary, side, startOffset, endOffset);
    *startOffset = found->start;
    *endOffset = found->end;
    return found->text;
}

}  // namespace ldg
