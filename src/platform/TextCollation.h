#pragma once
#include <cstddef>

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

}  // namespace ldg
