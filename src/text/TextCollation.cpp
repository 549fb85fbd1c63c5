#include "text/TextCollation.h"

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

// Every code point whose folded form is another one, ordered by that form: the
// characters that fold to a letter besides the letter itself.
struct FoldSource {
    char32_t folded, source;
    bool operator<(const FoldSource& other) const { return folded < other.folded; }
};

const std::vector<FoldSource>& foldSources()
{
    static const std::vector<FoldSource> sources = [] {
        std::vector<FoldSource> v;
        for (char32_t cp = 0; cp <= 0x10FFFF; ++cp)
            if (const char32_t f = QChar::toCaseFolded(cp); f != cp)
                v.push_back({f, cp});
        std::stable_sort(v.begin(), v.end());
        return v;
    }();
    return sources;
}

// The bytes at which nextCodePoint can read a character that folds to `literal`:
// the first byte of each length it decodes a source from (it takes the long
// forms too), and a byte standing for itself. None when a byte inside a
// character could stand for the literal: passing over bytes would then be unsafe.
std::optional<LikePattern::StartBytes> startBytes(char32_t literal)
{
    LikePattern::StartBytes starts{};
    std::vector<char32_t> sources = {literal};
    const auto& all = foldSources();
    for (auto [it, end] = std::equal_range(all.begin(), all.end(), FoldSource{literal, 0}); it != end; ++it)
        sources.push_back(it->source);
    for (const char32_t cp : sources) {
        if (cp < 0x80)
            starts[cp] = true;
        else if (cp < 0xC0)
            return std::nullopt;  // a lone continuation byte stands for it
        else if (cp < 0x100)
            starts[cp] = true;
        if (cp < 0x800)
            starts[0xC0 | (cp >> 6)] = true;
        if (cp < 0x10000)
            starts[0xE0 | (cp >> 12)] = true;
        if (cp < 0x200000)
            starts[0xF0 | (cp >> 18)] = true;
    }
    return starts;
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
    for (std::size_t k = 1; k < items_.size(); ++k)
        if (items_[k].kind == Item::Literal && items_[k - 1].kind == Item::All)
            if (const auto starts = startBytes(items_[k].folded)) {
                items_[k].starts = int(starts_.size());
                starts_.push_back(*starts);
            }
}

std::size_t LikePattern::nextCandidate(const Item& literal, const char* text, std::size_t nt,
                                       std::size_t from) const
{
    const char32_t* table = foldTable();
    if (literal.starts >= 0) {
        // Bytes that begin no character folding to the literal are passed unread.
        const StartBytes& starts = starts_[std::size_t(literal.starts)];
        const auto* bytes = reinterpret_cast<const Byte*>(text);
        while (true) {
            // Four at a time first: the loop runs over whole fields of other scripts.
            while (from + 4 <= nt &&
                   !(starts[bytes[from]] | starts[bytes[from + 1]] | starts[bytes[from + 2]] | starts[bytes[from + 3]]))
                from += 4;
            while (from < nt && !starts[bytes[from]])
                ++from;
            if (from == nt)
                return nt;
            std::size_t next = from;
            if (foldedAt(table, text, nt, next) == literal.folded)
                return from;
            from = next;
        }
    }
    // Every character read, with one decoding each.
    while (from < nt) {
        std::size_t next = from;
        if (foldedAt(table, text, nt, next) == literal.folded)
            break;
        from = next;
    }
    return from;
}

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
            return nextCandidate(p[pi], text, nt, from);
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
