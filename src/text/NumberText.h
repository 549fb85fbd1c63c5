#pragma once
#include <QString>

#include <optional>

namespace ldg {

// The leading number of a text, read the way the old "value of" function did,
// independent of the user's locale: blanks are skipped, then an optional sign,
// digits with at most one '.', an optional exponent (E or D), or an integer in
// hexadecimal ("&H") or octal ("&O"). Reading stops at the first other character;
// a text with no number reads as 0.
struct LeadingNumber {
    double value = 0;
    bool overflow = false;  // too large for a double: `value` is 0
};
LeadingNumber valueOf(const QString& text);

// A number as the program writes it into a record: whole numbers as all their
// digits (up to 2^53), fractions with '.' and at most 15 significant digits;
// nothing for infinity or NaN.
std::optional<QString> numberText(double value);

// Rounds to a signed 16-bit whole number, halves to even; nothing when out of range.
std::optional<int> toWholeNumber16(double value);

}  // namespace ldg
