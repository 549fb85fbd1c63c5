// The leading-number reader and the number writer: the same answers whatever the
// user's locale.
#include "text/NumberText.h"

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

// Switches the C library to a locale whose decimal mark is a comma, compiled
// into a temporary folder when the system has none installed.
class CommaLocale {
public:
    CommaLocale() : old_(std::setlocale(LC_ALL, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name))
                return;
        const QString target = dir_.filePath("de_DE.UTF-8");
        if (QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", target}) > 1)
            return;
        qputenv("LOCPATH", dir_.path().toUtf8());
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, old_.c_str());
        qunsetenv("LOCPATH");
    }
    bool active() const { return std::localeconv()->decimal_point == std::string(","); }

private:
    std::string old_;
    QTemporaryDir dir_;
};

struct ReadCase {
    const char* text;
    double value;
    bool overflow;
};

const ReadCase kReadCases[] = {
    {"200.6", 200.6, false},
    {"  -12.5kg", -12.5, false},
    {"1.5E2", 150, false},
    {"1.5D2", 150, false},
    {"2e-3", 0.002, false},
    {"1 000.25", 1000.25, false},  // blanks are skipped anywhere
    {"3,5", 3, false},              // a comma ends the number
    {".5", 0.5, false},
    {"1.2.3", 1.2, false},
    {"&HFF", 255, false},
    {"&HFFFF", -1, false},
    {"&O17", 15, false},
    {"abc", 0, false},
    {"", 0, false},
    {"1e999", 0, true},
    // Only ASCII digits count; any other digit ends the number.
    {"&O127\uFF11784", 87, false},  // fullwidth 1
    {"&H1\uFF12", 1, false},
    {"&H\uFF26\uFF26", 0, false},   // fullwidth F
    {"&H\u0663", 0, false},          // Arabic-Indic 3
    {"&O\u09ED", 0, false},          // Bengali 7
    {"\uFF11\uFF12", 0, false},
    {"12\uFF134", 12, false},
    {"1.5E\uFF12", 1.5, false},
};

void expectReads(const char* where)
{
    for (const ReadCase& c : kReadCases) {
        const LeadingNumber n = valueOf(QString::fromUtf8(c.text));
        EXPECT_EQ(n.overflow, c.overflow) << where << " '" << c.text << "'";
        EXPECT_DOUBLE_EQ(n.value, c.value) << where << " '" << c.text << "'";
    }
}

}  // namespace

TEST(NumberText, ReadsTheLeadingNumber)
{
    expectReads("C locale");
}

TEST(NumberText, ReadsTheSameUnderACommaLocale)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.active()) << "no locale with a decimal comma could be set up";
    EXPECT_EQ(std::strtod("200.6", nullptr), 200);  // the C library itself now stops at "."
    expectReads("comma locale");
}

TEST(NumberText, WritesPlainNumbersWhateverTheLocale)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.active());
    struct Case {
        double value;
        const char* text;
    } cases[] = {{15, "15"}, {200.6, "200.6"}, {-0.0, "0"}, {1e20, "1e+20"}, {0.1 + 0.2, "0.3"}};
    for (const Case& c : cases)
        EXPECT_EQ(numberText(c.value), QString(c.text)) << c.value;
    EXPECT_FALSE(numberText(std::nan("")).has_value());
    EXPECT_FALSE(numberText(HUGE_VAL).has_value());
}
