#pragma once
#include <QString>

#include <algorithm>

namespace ldg {

// A client of a text's interface (a screen reader, a test robot) may send any
// int as an offset. Each offset is clamped here, once, as the call arrives: one
// outside the text stands for the nearest end of it (below 0 the start, past
// the last character the end). Beyond that point every offset lies in
// 0..length, so no arithmetic on offsets can overflow.
//
// One rule then holds for every call on every kind of text: a call out of
// range does what it does at the clamped offsets, and never turns to the user's
// selection or caret instead. A read gets the part of its range inside the
// text; an insertion lands at the nearest end; a deletion removes the part of
// its range inside the text, nothing for a range wholly outside; a replacement
// replaces that part, so one wholly outside writes at the nearest end; a caret
// or selection goes to the clamped places.
int clampedOffset(int offset, int length);

// A client's range [start, end), each end clamped. The ends keep the order they
// came in: a reversed range reads nothing, selects backwards (the caret at
// `end`, as a range in the text does), and an edit acts on the text between
// its ends.
struct ClampedRange {
    ClampedRange(int from, int to, int length) : start(clampedOffset(from, length)), end(clampedOffset(to, length)) {}

    int first() const { return std::min(start, end); }
    int last() const { return std::max(start, end); }

    int start;
    int end;
};

// The part of [start, end) inside `text`; nothing for a reversed range.
QString clampedText(const QString& text, int start, int end);

}  // namespace ldg
