/*
 * Pulls client offsets into 0..length and cuts a text by such a range.
 */
#include "accessibility/ClampedOffsets.h"

namespace ldg {

int clampedOffset(int offset, int length)
{
    return std::clamp(offset, 0, length);
}

QString clampedText(const QString& text, int start, int end)
{
    const ClampedRange range(start, end, int(text.size()));
    // On 3 characters, 2..99 gives [2,3); a reversed range gives nothing.
    return range.start <= range.end ? text.mid(range.start, range.end - range.start) : QString();
}

}  // namespace ldg
