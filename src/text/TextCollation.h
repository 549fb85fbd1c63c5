#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace ldg {

// Case-insensitive comparison of two UTF-8 texts, Unicode-aware (simple case
// folding), with a byte-wise fast path while both texts are ASCII. Same sign
// convention as memcmp. Replaces SQLite's ASCII-only NOCASE collation.
int compareNoCase(const char* a, std::size_t lengthA, const char* b, std::size_t lengthB);

// SQL LIKE over UTF-8 texts without regard to case: '%' matches any run of
// characters, '_' one character; `escape` (a code point, 0 for none) makes the
// next pattern character literal. As in SQLite's like(), the escape character is
// matched exactly (not folded), an escape character of '%' or '_' is no longer a
// wildcard, and a pattern ending in the escape character matches nothing.
// Replaces SQLite's ASCII-only like().
bool likeNoCase(const char* pattern, std::size_t patternLength,
                const char* text, std::size_t textLength, char32_t escape);

// A LIKE pattern read once, to match many texts by the rules of likeNoCase
// without reading the pattern again or allocating per text.
class LikePattern {
public:
    LikePattern(const char* pattern, std::size_t length, char32_t escape);
    bool matches(const char* text, std::size_t length) const;

    // The bytes of a text at which a character that folds to `literal` can begin.
    using StartBytes = std::array<bool, 256>;

private:
    struct Item {
        enum Kind { Literal, One, All } kind;
        char32_t folded;  // of a Literal
        int starts = -1;  // of a Literal after '%': its StartBytes in starts_, when usable
    };
    std::size_t nextCandidate(const Item& literal, const char* text, std::size_t length, std::size_t from) const;

    std::vector<Item> items_;
    std::vector<StartBytes> starts_;
    bool matchesNothing_ = false;  // the pattern ends in its escape character
    bool matchesAll_ = false;      // the pattern is '%' alone, once or more
};

}  // namespace ldg
