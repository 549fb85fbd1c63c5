#pragma once
#include <QAccessible>
#include <QString>

#include <optional>

namespace ldg {

// A segment of a text as a screen reader asks for it: the character, word or
// sentence at, before or after an offset.
struct TextSegment {
    QString text;
    int start = -1;
    int end = -1;
};

enum class TextSide { Before, At, After };

// Answers the character, word and sentence queries of a text (nothing for the
// line and whole-text kinds, which the caller answers). Offset -1 is the end of
// the text. The text is cut at the starts and ends of its items (words and the
// gaps between them, sentences, characters); the segment at the end of the text
// is empty, there is nothing before the first segment or after the last (an empty
// segment at that edge), and an offset outside the text gives an empty segment at
// -1. Every query walks only from the offset to the next item edges.
std::optional<TextSegment> textSegment(const QString& text, int offset, QAccessible::TextBoundaryType boundary,
                                   TextSide side);

// The run of characters that share the look of the character at `offset` in a
// text of one look: the whole text; outside it, an empty run at -1 (the segment's
// text stays empty). A screen reader speaks a text run by run, so a shorter run
// cuts what it speaks (Qt 6.4's own line edit answers an empty run at the offset:
// a text is heard without its last character, a one-character text not at all).
TextSegment wholeTextRun(int length, int offset);

// A text interface whose character, word and sentence segments come from
// textSegment (Qt 6.4's own never return for a word asked for at the end of a
// text); offset -2 is the caret, -1 the end, and any other offset is clamped into
// the text (ClampedOffsets.h) before a segment or run is cut. The text has one
// look: no attributes, one run.
class SegmentingText : public QAccessibleTextInterface {
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    // The line and whole-text segments; by default Qt's own, which return.
    virtual QString otherSegment(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* startOffset,
                               int* endOffset) const;

private:
    QString segment(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* startOffset,
                  int* endOffset) const;
};

}  // namespace ldg
