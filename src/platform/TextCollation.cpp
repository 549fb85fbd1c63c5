#include "platform/TextCollation.h"

#include <QChar>

#include <algorithm>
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

// The folded code point at `i`, advancing `i`; ASCII without decoding.
inline char32_t foldedAt(const char32_t* table, const char* s, std::size_t n, std::size_t& i)
{
    const Byte c = Byte(s[i]);
    if (c < 0x80) {
        ++i;
        return table[c];
    }
    return folded(table, nextCodePoint(s, n, i));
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

LikePattern::LikePattern(const char* s, std::size_t n, char32_t escape)
{
    const char32_t* table = foldTable();
    items_.reserve(n);
    for (std::size_t i = 0; i < n;) {
        const char32_t cp = nextCodePoint(s, n, i);
        if (escape && cp == escape) {
            if (i >= n) {
                matchesNothing_ = true;
                items_.clear();
                return;
            }
            items_.push_back({Item::Literal, folded(table, nextCodePoint(s, n, i))});
        } else if (cp == U'%') {
            items_.push_back({Item::All, 0});
        } else if (cp == U'_') {
            items_.push_back({Item::One, 0});
        } else {
            items_.push_back({Item::Literal, folded(table, cp)});
        }
    }
    matchesAll_ = !items_.empty() && std::all_of(items_.begin(), items_.end(),
                                                 [](const Item& item) { return item.kind == Item::All; });
}

namespace {

// The first position from `from` whose character folds to `literal`: every
// character before it is passed over with one decoding, ASCII with none.
std::size_t nextCandidate(const char32_t* table, char32_t literal, const char* text, std::size_t nt, std::size_t from)
{
    while (from < nt) {
        const Byte c = Byte(text[from]);
        if (c < 0x80) {
            if (table[c] == literal)
                break;
            ++from;
            continue;
        }
        std::size_t next = from;
        if (folded(table, nextCodePoint(text, nt, next)) == literal)
            break;
        from = next;
    }
    return from;
}

}  // namespace

bool LikePattern::matches(const char* text, std::size_t nt) const
{
    if (matchesNothing_)
        return false;
    if (matchesAll_)  // '%' alone (an empty filter box): no text needs reading
        return true;
    const char32_t* table = foldTable();
    const std::vector<Item>& p = items_;
    constexpr std::size_t kNone = std::size_t(-1);

    // Greedy matching with one backtrack point, the last '%' seen; the text is
    // decoded as it is read, positions are byte offsets.
    std::size_t pi = 0, ti = 0;
    std::size_t starP = kNone, starT = 0;
    // Where a '%' hands over to a character, the text characters that do not fold
    // to it cannot start the rest of the match: pass them at once.
    const auto skipToCandidate = [&](std::size_t from) {
        if (pi < p.size() && p[pi].kind == Item::Literal)
            return nextCandidate(table, p[pi].folded, text, nt, from);
        return from;
    };
    while (ti < nt) {
        if (pi < p.size()) {
            if (p[pi].kind == Item::All) {
                starP = ++pi;
                starT = ti = skipToCandidate(ti);
                continue;
            }
            std::size_t next = ti;
            const char32_t tc = foldedAt(table, text, nt, next);
            if (p[pi].kind == Item::One || p[pi].folded == tc) {
                ++pi;
                ti = next;
                continue;
            }
        }
        if (starP == kNone)
            return false;
        pi = starP;
        (void)foldedAt(table, text, nt, starT);  // the '%' takes one more character
        starT = ti = skipToCandidate(starT);
    }
    while (pi < p.size() && p[pi].kind == Item::All)
        ++pi;
    return pi == p.size();
}

bool likeNoCase(const char* pattern, std::size_t np, const char* text, std::size_t nt, char32_t escape)
{
    return LikePattern(pattern, np, escape).matches(text, nt);
}

}  // namespace ldg
