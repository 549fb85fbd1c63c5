#include "settings/IniIndex.h"

#include "settings/IniLines.h"

#include <algorithm>
#include <cstring>

namespace ldg::ini {
namespace {

// A key line's number: the top bits hash its section and key names, the low 40
// bits hold where it starts (a file read into memory is far below a terabyte).
// Sorted numbers keep the lines of one hash in file order.
constexpr int kOffsetBits = 40;
constexpr quint64 kOffsetMask = (quint64(1) << kOffsetBits) - 1;

quint64 keyHashBits(quint64 section, quint64 key)
{
    quint64 h = ((section ^ u'\n') * 1099511628211ull) ^ (key * 0x9E3779B97F4A7C15ull);  // LF is in no name
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h & ~kOffsetMask;
}

// Where the line that starts at `start` ends: at CR, LF or the end of the bytes.
// Looks no further than the line itself.
qsizetype endOfLine(QByteArrayView bytes, qsizetype start)
{
    const auto* end = std::find_if(bytes.begin() + start, bytes.end(), [](char c) { return c == '\n' || c == '\r'; });
    return qsizetype(end - bytes.begin());
}

qsizetype countOf(QByteArrayView bytes, char c)
{
    qsizetype n = 0;
    if (bytes.isEmpty())
        return n;
    for (const char *at = bytes.data(), *end = at + bytes.size();
         (at = static_cast<const char*>(std::memchr(at, c, std::size_t(end - at)))); ++at)
        ++n;
    return n;
}

// At least the number of lines of a file with one kind of line end. Room for
// that many entries is taken at once: growing would copy them over and over,
// and room never filled takes no memory.
std::size_t lineCountBound(QByteArrayView bytes)
{
    const qsizetype lf = countOf(bytes, '\n');
    return std::size_t(lf > 0 ? lf : countOf(bytes, '\r')) + 1;
}

}  // namespace

ReadIndex::ReadIndex(QByteArray bytes) : bytes_(std::move(bytes))
{
    const QByteArrayView all(bytes_);
    LineEnds ends(all);
    quint64 sectionHash = 0;
    const std::size_t lines = lineCountBound(all);
    headers_.reserve(lines);
    keys_.reserve(lines);
    for (qsizetype start = all.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0; start < all.size();) {
        const qsizetype end = ends.endOf(start);
        const LineName name = nameOf(all.sliced(start, end - start));
        if (name.kind == LineName::Section) {
            headers_.push_back(start);
            sectionHash = name.hash;
        } else if (name.kind == LineName::Key && !headers_.empty()) {
            keys_.push_back(keyHashBits(sectionHash, name.hash) | quint64(start));
        }
        start = ends.next(end);
    }
    std::sort(keys_.begin(), keys_.end());
}

QByteArrayView ReadIndex::lineAt(qsizetype start) const
{
    const QByteArrayView all(bytes_);
    return all.sliced(start, endOfLine(all, start) - start);
}

std::optional<QString> ReadIndex::value(const QString& section, const QString& key) const
{
    const QString foldedSection = section.toCaseFolded(), foldedKey = key.toCaseFolded();
    const quint64 bits = keyHashBits(nameHash(section), nameHash(key));
    for (auto k = std::lower_bound(keys_.begin(), keys_.end(), bits); k != keys_.end() && (*k & ~kOffsetMask) == bits;
         ++k) {
        const qsizetype line = qsizetype(*k & kOffsetMask);
        const QString text = decodeLine(lineAt(line));
        const qsizetype header = *(std::upper_bound(headers_.begin(), headers_.end(), line) - 1);
        if (keyName(text)->toCaseFolded() == foldedKey &&
            sectionHeader(decodeLine(lineAt(header)))->toCaseFolded() == foldedSection)
            return cut(valueOf(text));
    }
    return std::nullopt;
}

}  // namespace ldg::ini
