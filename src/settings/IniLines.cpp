/*
 * Reads one line of the settings file. decodeLine turns bytes into text as UTF-8, and
 * sectionHeader, keyName and valueOf parse that text. nameOf sorts a raw line into section, key or
 * neither and hashes its case-folded name with FNV-1a. For ASCII names it hashes straight from the
 * bytes and decodes only otherwise, so it gives the same hash nameHash gives the decoded name.
 * Reader and writer both find lines by this hash.
 */
#include "settings/IniLines.h"

#include <algorithm>

namespace ldg::ini {
namespace {

// FNV-1a over the UTF-16 units of case-folded names. An ASCII name hashes from
// its bytes as its folded text would, so most lines are named without decoding.
constexpr quint64 kHashStart = 14695981039346656037ull;

quint64 addUnit(quint64 hash, char16_t unit)
{
    return (hash ^ unit) * 1099511628211ull;
}

quint64 asciiHash(QByteArrayView name)
{
    quint64 hash = kHashStart;
    for (const char c : name)
        hash = addUnit(hash, char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
    return hash;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

}  // namespace

quint64 nameHash(const QString& name)
{
    quint64 hash = kHashStart;
    for (const QChar c : name.toCaseFolded())
        hash = addUnit(hash, c.unicode());
    return hash;
}

QString decodeLine(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0, least = 0;
        // The lead byte sets how many continuation bytes follow and the least code point that
        // length may hold, which rejects overlong forms.
        if ((c & 0xE0) == 0xC0)
            extra = 1, cp = c & 0x1F, least = 0x80;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, cp = c & 0x0F, least = 0x800;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, cp = c & 0x07, least = 0x10000;
        // The sequence must end inside the line. One cut short at the end falls back to one
        // character per byte.
        bool valid = extra > 0 && i + extra < n;
        for (int k = 1; valid && k <= extra; ++k) {
            valid = (s[i + k] & 0xC0) == 0x80;
            // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, "é".
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // This rejects overlong forms (C0 80 gives 0, below 0x80), values past U+10FFFF and
        // surrogate code points.
        valid = valid && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!valid) {
            out += QChar(c);  // ASCII, or a byte read as Latin-1
            ++i;
            continue;
        }
        if (cp > 0xFFFF) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
        i += extra + 1;
    }
    return out;
}

std::optional<QString> sectionHeader(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype end = t.indexOf(QLatin1Char(']'));
    // A header without "]" still opens a section: "[Main" names "Main".
    return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

std::optional<QString> keyName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    // The name ends at the first "=", so a key name can never contain one.
    return t.left(eq).trimmed();
}

QString valueOf(const QString& line)
{
    const QString t = line.trimmed();
    // A value of one lone quote stays as it is, since dropping quotes needs at least two
    // characters.
    QString value = t.mid(t.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

QString cut(QString value)
{
    if (value.size() > kMaxValueLength) {
        qsizetype n = kMaxValueLength;
        // If the 254th unit is a high surrogate, 253 are kept so no pair is split.
        if (value.at(n - 1).isHighSurrogate())
            --n;  // never split a character in two
        value.truncate(n);
    }
    return value;
}

QString oneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// ASCII blanks and marks read alike in bytes and text; a line whose name or
// leading blanks hold other bytes is decoded (they may be blanks of another kind).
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
        // A line with an ASCII first byte decodes only its name, and only when the name is
        // non-ASCII.
        return {LineName::Key, isAscii(name) ? asciiHash(name.trimmed()) : nameHash(decodeLine(name).trimmed())};
    }
    // Here the line starts with a non-ASCII byte, or is a header with non-ASCII inside, so the
    // whole line is decoded.
    const QString text = decodeLine(line);
    if (const auto header = sectionHeader(text))
        return {LineName::Section, nameHash(*header)};
    if (const auto key = keyName(text))
        return {LineName::Key, nameHash(*key)};
    return {};
}

}  // namespace ldg::ini
