#include "platform/TextCollation.h"

#include <QChar>

#include <algorithm>
#include <optional>
#include <vector>

namespace ldg {
namespace {

using Byte = unsigned char;

char32_t asciiLower(Byte c)
{
    return (c >= 'A' && c <= 'Z') ? char32_t(c + ('a' - 'A')) : char32_t(c);
}

// Reads one code point at `i` and advances it. A byte that starts no valid UTF-8
// sequence stands for itself, so every input has a definite order.
inline char32_t nextCodePoint(const char* s, std::size_t n, std::size_t& i)
{
    const Byte c0 = Byte(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c0 < 0x80) {
        ++i;
        return c0;
    } else if ((c0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = c0 & 0x1F;
    } else if ((c0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = c0 & 0x0F;
    } else if ((c0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = c0 & 0x07;
    } else {
        ++i;
        return c0;
    }
    if (i + extra >= n) {  // the sequence is cut short
        ++i;
        return c0;
    }
    for (int k = 1; k <= extra; ++k) {
        const Byte ck = Byte(s[i + k]);
        if ((ck & 0xC0) != 0x80) {
            ++i;
            return c0;
        }
        cp = (cp << 6) | (ck & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Folded forms of every one- and two-byte UTF-8 character, looked up instead of
// asking Qt in the sort's inner loop; Latin, Greek and Cyrillic letters live here.
constexpr char32_t kTableSize = 0x800;

const char32_t* foldTable()
{
    static const std::vector<char32_t> table = [] {
        std::vector<char32_t> t(kTableSize);
        for (char32_t cp = 0; cp < kTableSize; ++cp)
            t[cp] = cp < 0x80 ? asciiLower(Byte(cp)) : QChar::toCaseFolded(cp);
        return t;
    }();
    return table.data();
}

inline char32_t folded(const char32_t* table, char32_t cp)
{
    return cp < kTableSize ? table[cp] : QChar::toCaseFolded(cp);
}

std::vector<char32_t> foldedCodePoints(const char* s, std::size_t n)
{
    const char32_t* table = foldTable();
    std::vector<char32_t> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;)
        out.push_back(folded(table, nextCodePoint(s, n, i)));
    return out;
}

// One step of a LIKE pattern: a character (folded), '_' or '%'.
struct PatternItem {
    enum Kind { Literal, One, All } kind;
    char32_t folded;
};

// The pattern's items. The escape character is matched exactly, before any
// folding, and takes precedence over '%' and '_', as in SQLite's like(); a pattern
// that ends in it can match nothing (no items).
std::optional<std::vector<PatternItem>> patternItems(const char* s, std::size_t n, char32_t escape)
{
    const char32_t* table = foldTable();
    std::vector<PatternItem> items;
    items.reserve(n);
    for (std::size_t i = 0; i < n;) {
        const char32_t cp = nextCodePoint(s, n, i);
        if (escape && cp == escape) {
            if (i >= n)
                return std::nullopt;
            items.push_back({PatternItem::Literal, folded(table, nextCodePoint(s, n, i))});
        } else if (cp == U'%') {
            items.push_back({PatternItem::All, 0});
        } else if (cp == U'_') {
            items.push_back({PatternItem::One, 0});
        } else {
            items.push_back({PatternItem::Literal, folded(table, cp)});
        }
    }
    return items;
}

}  // namespace

int compareNoCase(const char* a, std::size_t na, const char* b, std::size_t nb)
{
    const char32_t* table = foldTable();
    std::size_t i = 0, j = 0;
    while (i < na && j < nb) {
        const Byte ca = Byte(a[i]), cb = Byte(b[j]);
        char32_t fa, fb;
        if (((ca | cb) & 0x80) == 0) {  // both ASCII: no decoding
            fa = table[ca];
            fb = table[cb];
            ++i;
            ++j;
        } else {
            fa = folded(table, nextCodePoint(a, na, i));
            fb = folded(table, nextCodePoint(b, nb, j));
        }
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return 0;
}

bool likeNoCase(const char* pattern, std::size_t np, const char* text, std::size_t nt, char32_t escape)
{
    // A pattern of '%' alone (an empty filter box) matches every text: no folding.
    if (np > 0 && std::all_of(pattern, pattern + np, [escape](char c) { return c == '%' && char32_t(c) != escape; }))
        return true;
    const auto items = patternItems(pattern, np, escape);
    if (!items)
        return false;
    const std::vector<PatternItem>& p = *items;
    const std::vector<char32_t> t = foldedCodePoints(text, nt);

    // Greedy matching with one backtrack point: the last '%' seen.
    std::size_t pi = 0, ti = 0;
    std::size_t starP = std::size_t(-1), starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            if (p[pi].kind == PatternItem::All) {
                starP = ++pi;
                starT = ti;
                continue;
            }
            if (p[pi].kind == PatternItem::One || p[pi].folded == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        if (starP == std::size_t(-1))
            return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi].kind == PatternItem::All)
        ++pi;
    return pi == p.size();
}

}  // namespace ldg
