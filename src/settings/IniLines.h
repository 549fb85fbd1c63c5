#pragma once
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstring>
#include <optional>

// How one line of the settings file reads; shared by its reader and its writer.
namespace ldg::ini {

// The most characters a read gives back of a value.
inline constexpr int kMaxValueLength = 254;

// UTF-8 text in which a byte that belongs to no valid sequence reads as its
// Latin-1 character (files from older 8-bit editors), so nothing turns into U+FFFD.
QString decodeLine(QByteArrayView bytes);

// The name inside a "[name]" line, or nothing when the line opens no section.
std::optional<QString> sectionHeader(const QString& line);
// The key name of a "key=value" line, or nothing for blank, comment and other lines.
std::optional<QString> keyName(const QString& line);
// The value of a "key=value" line: trimmed, one pair of enclosing quotes dropped.
QString valueOf(const QString& line);
// At most the longest value a read gives back, never half a character.
QString cut(QString value);
// A value as a key line holds it: on that one line, CR and LF written as blanks.
QString oneLine(QString value);

// What a line names, as sectionHeader and keyName read its decoded text, with a
// hash of the name's case-folded text. Reads and writes find lines by it, so both
// see the same sections and keys.
struct LineName {
    enum Kind { None, Section, Key } kind = None;
    quint64 hash = 0;
};
LineName nameOf(QByteArrayView line);
// The hash nameOf gives a line naming `name`.
quint64 nameHash(const QString& name);

// May open the file; no part of its text.
inline constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// Where each line ends, for every line in order, without looking at a byte
// twice where lines are long: the next CR and the next LF are each searched
// once, so a file with only one kind of line end is not searched again for the
// other at every line.
class LineEnds {
public:
    explicit LineEnds(QByteArrayView bytes) : bytes_(bytes) {}
    // Where the line that starts at `start` ends: at CR, LF or the end of the bytes.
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
        if (start >= bytes_.size())
            return bytes_.size();  // an empty file has no bytes to search, not even an address
        const auto* at = static_cast<const char*>(std::memchr(bytes_.data() + start, c, std::size_t(bytes_.size() - start)));
        return at ? qsizetype(at - bytes_.data()) : bytes_.size();
    }
    QByteArrayView bytes_;
    qsizetype lf_ = -1, cr_ = -1;
};

}  // namespace ldg::ini
