#include "settings/IniIndex.h"

#include "settings/IniLines.h"

#include <algorithm>
#include <cstring>

namespace ldg::ini {
namespace {

// FNV-1a over the UTF-16 units of case-folded names. An ASCII name hashes from
// its bytes as its folded text would, so most lines are named without decoding.
constexpr quint64 kHashStart = 14695981039346656037ull;

quint64 addUnit(quint64 hash, char16_t unit)
{
    return (hash ^ unit) * 1099511628211ull;
}

quint64 foldedHash(const QString& name)
{
    quint64 hash = kHashStart;
    for (const QChar c : name.toCaseFolded())
        hash = addUnit(hash, c.unicode());
    return hash;
}

quint64 asciiHash(QByteArrayView name)
{
    quint64 hash = kHashStart;
    for (const char c : name)
        hash = addUnit(hash, char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
    return hash;
}

// A key line's number: the top bits hash its section and key names, the low 40
// bits hold where it starts (a file read into memory is far below a terabyte).
// Sorted numbers keep the lines of one hash in file order.
constexpr int kOffsetBits = 40;
constexpr quint64 kOffsetMask = (quint64(1) << kOffsetBits) - 1;

quint64 keyHashBits(quint64 section, quint64 key)
{
    quint64 h = addUnit(section, u'\n') ^ (key * 0x9E3779B97F4A7C15ull);  // LF is in no name
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h & ~kOffsetMask;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

struct LineName {
    enum Kind { None, Section, Key } kind = None;
    quint64 hash = 0;
};

// What a line names, as the line rules read its decoded text. ASCII blanks and
// marks read alike in bytes and text; a line whose name or leading blanks hold
// other bytes is decoded (they may be blanks of another kind).
LineName nameOf(QByteArrayView line)
{
    const QByteArrayView t = line.trimmed();
    if (t.isEmpty())
        return {};
    const char first = t.front();
    if (first == '[') {
        const qsizetype end = t.indexOf(']');
        const QByteArrayView inner = end < 0 ? t.sliced(1) : t.sliced(1, end - 1);
        if (isAscii(inner))
            return {LineName::Section, asciiHash(inner.trimmed())};
    } else if (first == ';') {
        return {};
    } else if ((first & 0x80) == 0) {
        const qsizetype eq = t.indexOf('=');
        if (eq < 0)
            return {};
        const QByteArrayView name = t.first(eq);
        return {LineName::Key, isAscii(name) ? asciiHash(name.trimmed()) : foldedHash(decodeLine(name).trimmed())};
    }
    const QString text = decodeLine(line);
    if (const auto header = sectionHeader(text))
        return {LineName::Section, foldedHash(*header)};
    if (const auto key = keyName(text))
        return {LineName::Key, foldedHash(*key)};
    return {};
}

// Where the line that starts at `start` ends: at CR, LF or the end of the bytes.
// Looks no further than the line itself.
qsizetype endOfLine(QByteArrayView bytes, qsizetype start)
{
    const auto* end = std::find_if(bytes.begin() + start, bytes.end(), [](char c) { return c == '\n' || c == '\r'; });
    return qsizetype(end - bytes.begin());
}

// Where each line ends, for every line in order, faster than endOfLine where
// lines are long: the next CR and the next LF are each searched once, so a file
// with only one kind of line end is not searched again for the other at every line.
class LineEnds {
public:
    explicit LineEnds(QByteArrayView bytes) : bytes_(bytes) {}
    qsizetype endOf(qsizetype start)
    {
        if (lf_ < start)
            lf_ = find('\n', start);
        if (cr_ < start)
            cr_ = find('\r', start);
        return std::min(lf_, cr_);
    }
    // Where the next line starts; CRLF is one line end.
    qsizetype next(qsizetype end) const
    {
        return end + (end + 1 < bytes_.size() && bytes_[end] == '\r' && bytes_[end + 1] == '\n' ? 2 : 1);
    }

private:
    qsizetype find(char c, qsizetype start) const
    {
        const auto* at = static_cast<const char*>(std::memchr(bytes_.data() + start, c, std::size_t(bytes_.size() - start)));
        return at ? qsizetype(at - bytes_.data()) : bytes_.size();
    }
    QByteArrayView bytes_;
    qsizetype lf_ = -1, cr_ = -1;
};

const QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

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
    const quint64 bits = keyHashBits(foldedHash(section), foldedHash(key));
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
