#include "text/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace ldg {
namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Only ASCII digits count: "１" or "٣" end a number as any other letter does.
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The value of an ASCII digit or hexadecimal letter, or -1.
int asciiDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (isAsciiDigit(c))
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// "&H1F" / "&O17": reads the digits after the prefix as a 16-bit or 32-bit
// two's-complement integer, as the old function did.
LeadingNumber radixValue(const QString& digits, int base)
{
    quint64 v = 0;
    int count = 0;
    for (QChar c : digits) {
        const int d = asciiDigitValue(c);
        if (d < 0 || d >= base)
            break;
        v = v * quint64(base) + quint64(d);
        if (v > 0xFFFFFFFFull)
            return {0, true};
        ++count;
    }
    if (v <= 0xFFFF && (base == 16 ? count <= 4 : v <= 0xFFFF))
        return {double(qint16(quint16(v))), false};
    return {double(qint32(quint32(v))), false};
}

// strtod in the C locale: "." is the decimal point whatever the user's locale.
double cLocaleStrtod(const char* text)
{
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, c);
}

}  // namespace

LeadingNumber valueOf(const QString& text)
{
    QString compact;  // the text without blanks, which the reader skips anywhere
    for (QChar c : text)
        if (!isBlank(c))
            compact += c;

    if (compact.startsWith(QLatin1Char('&')) && compact.size() > 1) {
        const QChar kind = compact.at(1).toUpper();
        if (kind == QLatin1Char('H'))
            return radixValue(compact.mid(2), 16);
        if (kind == QLatin1Char('O'))
            return radixValue(compact.mid(2), 8);
    }

    QByteArray number;
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < compact.size() ? compact.at(k) : QChar(); };
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
        number += char(compact.at(i++).unicode());
    bool digits = false, point = false;
    for (;; ++i) {
        const QChar c = at(i);
        if (isAsciiDigit(c)) {
            number += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return {};
    const QChar e = at(i).toUpper();
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
        QByteArray exponent = "e";
        qsizetype j = i + 1;
        if (at(j) == QLatin1Char('+') || at(j) == QLatin1Char('-'))
            exponent += char(compact.at(j++).unicode());
        bool expDigits = false;
        for (; isAsciiDigit(at(j)); ++j) {
            exponent += char(at(j).unicode());
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    const double v = cLocaleStrtod(number.constData());
    if (std::isinf(v))
        return {0, true};
    return {v, false};
}

std::optional<QString> numberText(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    // Whole numbers a double holds exactly keep every digit: 1000000000000001, not 1e+15.
    constexpr double kExactWhole = 9007199254740992.0;  // 2^53
    if (std::abs(value) < kExactWhole && value == std::trunc(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'g', 15);
}

std::optional<int> toWholeNumber16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);  // default rounding mode: halves to even
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(rounded);
}

}  // namespace ldg
