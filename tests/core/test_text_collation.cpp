#include "platform/Database.h"
#include "platform/TextCollation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ldg;

namespace {

int compare(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    const int r = compareNoCase(x.constData(), std::size_t(x.size()), y.constData(), std::size_t(y.size()));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool like(const QString& pattern, const QString& text, char32_t escape = 0)
{
    const QByteArray p = pattern.toUtf8(), t = text.toUtf8();
    return likeNoCase(p.constData(), std::size_t(p.size()), t.constData(), std::size_t(t.size()), escape);
}

}  // namespace

TEST(TextCollation, ComparesWithoutRegardToCaseAcrossScripts)
{
    struct Case {
        QString a, b;
        int expected;
    } cases[] = {
        {"hammer", "HAMMER", 0},
        {"Hammer", "hammers", -1},
        {"", "", 0},
        {"", "a", -1},
        {"abc", "abd", -1},
        {"Z", "a", 1},                          // letters before case: z after a
        {"_", "a", -1},                         // ASCII order after lowering, as SQLite's NOCASE
        {"ÉCROU", "écrou", 0},                  // Latin-1 letters
        {"ÇAY", "çay", 0},                      // Turkish
        {"straße", "STRASSE", 1},               // simple folding: ß stays ß (after s)
        {"ΣΟΦΊΑ", "σοφία", 0},                  // Greek
        {"ПРИВЕТ", "привет", 0},                // Cyrillic
        {"a\xc3", "A\xc3", 0},                  // a cut-short sequence still compares
        {"apple", "Äpple", -1},                 // ASCII a before Ä
        {"\u212A", "k", 0},                     // KELVIN SIGN folds to k: the fast path must not decide
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare(c.a, c.b), c.expected) << qPrintable(c.a) << " vs " << qPrintable(c.b);
        EXPECT_EQ(compare(c.b, c.a), -c.expected) << qPrintable(c.b) << " vs " << qPrintable(c.a);
    }
}

TEST(TextCollation, LikeMatchesWildcardsWithoutRegardToCase)
{
    struct Case {
        QString pattern, text;
        bool expected;
    } cases[] = {
        {"%ham%", "Claw HAMMER", true},
        {"ham%", "Claw hammer", false},
        {"%mer", "HAMMER", true},
        {"h_mmer", "HAMMER", true},
        {"h_mmer", "hmmer", false},
        {"%", "", true},
        {"%%", "", true},
        {"%%", "Any TEXT", true},
        {"%%_", "", false},
        {"", "", true},
        {"", "x", false},
        {"%écrou%", "GRAND ÉCROU 12", true},
        {"%ç%", "ÇİVİ", true},
        {"100%", "100 percent", true},
        {"a%b%c", "AxxBxxC", true},
        {"a%b%c", "AxxBxx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(like(c.pattern, c.text), c.expected) << qPrintable(c.pattern) << " / " << qPrintable(c.text);

    EXPECT_TRUE(like("100!%", "100%", U'!'));
    EXPECT_FALSE(like("100!%", "1000", U'!'));
}

TEST(TextCollation, TheConnectionOrdersAndMatchesWithTheUnicodeRules)
{
    QTemporaryDir dir;
    Database db(dir.filePath("Database.db"));
    ASSERT_EQ(db.open(), "");
    const QStringList names = {"zebra", "Écrou", "apple", "ÇİVİ", "Banana", "écrin", "BANANA2", "çay"};
    for (const QString& n : names) {
        Statement st(db.handle(), "INSERT INTO table1 (a1) VALUES (?)");
        st.bind(1, n);
        ASSERT_EQ(st.step(), SQLITE_DONE);
    }
    QStringList ordered;
    Statement st(db.handle(), "SELECT a1 FROM table1 WHERE a21 ORDER BY a1 ASC");
    while (st.step() == SQLITE_ROW)
        ordered << st.text(0);
    // Case never splits a word from its capitalised twin; non-ASCII letters sort after z.
    EXPECT_EQ(ordered, QStringList({"apple", "Banana", "BANANA2", "zebra", "çay", "ÇİVİ", "écrin", "Écrou"}));

    Statement match(db.handle(), "SELECT count(*) FROM table1 WHERE a1 LIKE ?");
    match.bind(1, "%ÉCR%");
    ASSERT_EQ(match.step(), SQLITE_ROW);
    EXPECT_EQ(match.integer(0), 2);
}
