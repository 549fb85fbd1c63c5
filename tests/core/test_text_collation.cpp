#include "database/Database.h"
#include "text/TextCollation.h"

#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>
#include <vector>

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
        // Going back over characters of two and three bytes.
        {"%éb%", "ééééb", true},
        {"%éé", "éÉé", true},
        {"%€_", "€€€x", true},
        {"_", "é", true},
        {"__", "é", false},
        {"%_é", "é", false},
        {"%s", "\u212As", true},
        // Characters that fold to ASCII letters are never passed over.
        {"%k%", "xx\u212A", true},
        {"%s", "xx\u017F", true},
        {"%bolt%", "Boxes, BOLT", true},
        {"%bolt%", "Boxes, BOL", false},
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

// A text that begins with U+FEFF is stored, read, compared and matched whole:
// the character is no byte order mark to drop, in a value or a search text.
TEST(TextCollation, ATextThatBeginsWithU_FEFFIsKeptWhole)
{
    QTemporaryDir dir;
    Database db(dir.filePath("Database.db"));
    ASSERT_EQ(db.open(), "");
    const QString marked = QStringView(u"\uFEFFx").toString(), twice = QStringView(u"\uFEFF\uFEFFx").toString();
    for (const QString& text : {marked, QStringLiteral("x"), twice, QString(QChar(0xFEFF))}) {
        Statement st(db.handle(), "INSERT INTO table1 (a1) VALUES (?)");
        st.bind(1, text);
        ASSERT_EQ(st.step(), SQLITE_DONE);
    }
    QStringList stored, read;
    Statement all(db.handle(), "SELECT hex(a1), a1 FROM table1 ORDER BY a21");
    while (all.step() == SQLITE_ROW) {
        stored << all.text(0);
        read << all.text(1);
    }
    EXPECT_EQ(stored, QStringList({"EFBBBF78", "78", "EFBBBFEFBBBF78", "EFBBBF"}));
    EXPECT_EQ(read, QStringList({marked, "x", twice, QString(QChar(0xFEFF))}));

    const struct {
        const char* sql;
        QStringList values;
        long long found;  // the keys found, as decimal digits in key order
    } cases[] = {
        {"a1 = ?", {marked}, 1},
        {"a1 = ?", {"X"}, 2},
        {"a1 LIKE ?", {QStringView(u"\uFEFF%").toString()}, 134},
        {"a1 LIKE ?", {"x%"}, 2},
        {"a1 LIKE ? ESCAPE ?", {QStringView(u"\uFEFF\uFEFF\uFEFF\uFEFFx").toString(), QString(QChar(0xFEFF))}, 3},
    };
    for (const auto& c : cases) {
        Statement st(db.handle(), QStringLiteral("SELECT a21 FROM table1 WHERE %1 ORDER BY a21").arg(c.sql));
        for (int i = 0; i < c.values.size(); ++i)
            st.bind(i + 1, c.values[i]);
        long long found = 0;
        while (st.step() == SQLITE_ROW)
            found = found * 10 + st.integer(0);
        EXPECT_EQ(found, c.found) << c.sql << " " << c.values[0].toStdString();
    }
}

// A pattern that differs from row to row is read afresh for each row: one read
// for the statement serves only patterns that are constants of it.
TEST(TextCollation, APatternFromAColumnIsReadForEveryRow)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    Database::registerTextFunctions(db);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (p TEXT, x TEXT, expected INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const struct {
        const char* pattern;
        const char* text;
        int expected;
    } rows[] = {{"%a%", "xAx", 1}, {"%b%", "xAx", 0}, {"é%", "ÉCROU", 1}, {"%a%", "bbb", 0}, {"b_b", "BÉB", 1}};
    for (const auto& r : rows) {
        Statement insert(db, "INSERT INTO t VALUES (?, ?, ?)");
        insert.bind(1, QString::fromUtf8(r.pattern));
        insert.bind(2, QString::fromUtf8(r.text));
        insert.bind(3, static_cast<long long>(r.expected));
        ASSERT_EQ(insert.step(), SQLITE_DONE);
    }
    {
        Statement wrong(db, "SELECT count(*) FROM t WHERE (x LIKE p) != expected");
        ASSERT_EQ(wrong.step(), SQLITE_ROW);
        EXPECT_EQ(wrong.integer(0), 0);
        // The same bound pattern over every row, and then another one in the same statement.
        Statement bound(db, "SELECT group_concat(x LIKE ?, '') FROM (SELECT x FROM t ORDER BY rowid)");
        bound.bind(1, "%A%");
        ASSERT_EQ(bound.step(), SQLITE_ROW);
        EXPECT_EQ(bound.text(0), "11000");
        sqlite3_reset(bound.handle());
        bound.bind(1, "%é%");
        ASSERT_EQ(bound.step(), SQLITE_ROW);
        EXPECT_EQ(bound.text(0), "00101");
    }
    sqlite3_close(db);
}

namespace {

// `bytes` in a heap block of exactly its size, so that a read past its end is caught.
std::unique_ptr<char[]> exactCopy(const std::string& bytes)
{
    auto copy = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

int compareBytes(const std::string& a, const std::string& b)
{
    const auto x = exactCopy(a), y = exactCopy(b);
    const int r = compareNoCase(x.get(), a.size(), y.get(), b.size());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace

TEST(TextCollation, BytesThatAreNotUtf8CompareAsThemselvesWithoutReadingPastTheText)
{
    struct Case {
        const char* what;
        std::string a, b;
        int expected;
    } cases[] = {
        {"cut-short two-byte sequence at the end", "a\xc3", "A\xc3", 0},
        {"cut-short three-byte sequence at the end", "x\xe2\x82", "X\xe2\x82", 0},
        {"cut-short four-byte sequence at the end", "\xf0\x9f\x98", "\xf0\x9f\x98", 0},
        {"a lone byte stands for its Latin-1 letter, folded", "\xc3", "\xc3\xa3", 0},  // Ã vs ã
        {"cut short against the whole character", "\xe2\x82", "\xe2\x82\xac", -1},
        {"a continuation byte alone", "\x80z", "\x80Z", 0},
        {"a bad second byte", "\xc3(", "\xc3(", 0},
        {"invalid lead byte after ASCII", "ab\xff", "AB\xfe", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareBytes(c.a, c.b), c.expected) << c.what;
        EXPECT_EQ(compareBytes(c.b, c.a), -c.expected) << c.what;
    }
    const auto cut = exactCopy("%\xc3");
    const auto text = exactCopy("x\xc3");
    EXPECT_TRUE(likeNoCase(cut.get(), 2, text.get(), 2, 0));
}

// Every pattern and text of up to three characters from a small alphabet, with
// and without an escape character, against SQLite's own like() on ASCII.
TEST(TextCollation, LikeAnswersAsSqliteDoesOnAscii)
{
    sqlite3* builtin = nullptr;
    sqlite3* ours = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &builtin), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(":memory:", &ours), SQLITE_OK);
    Database::registerTextFunctions(ours);

    const QString alphabet = "aB%_!";
    QStringList words = {""};
    for (int length = 1; length <= 3; ++length)
        for (const QString& w : QStringList(words))
            if (w.size() == length - 1)
                for (QChar c : alphabet)
                    words << w + c;
    for (sqlite3* db : {builtin, ours}) {
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (x TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
        for (const QString& w : words) {
            Statement insert(db, "INSERT INTO t VALUES (?)");
            insert.bind(1, w);
            ASSERT_EQ(insert.step(), SQLITE_DONE);
        }
    }
    // Matches of every text against a pattern, as one string of 0s and 1s.
    const auto answers = [](sqlite3* db, const QString& pattern, const QString* escape) {
        Statement st(db, escape ? "SELECT x LIKE ? ESCAPE ? FROM t ORDER BY rowid" : "SELECT x LIKE ? FROM t ORDER BY rowid");
        st.bind(1, pattern);
        if (escape)
            st.bind(2, *escape);
        QString out;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            out += QString::number(st.integer(0));
        return rc == SQLITE_DONE ? out : QString("error");
    };
    const QStringList escapes = {"!", "%", "_", "a", "A"};
    int differences = 0;
    for (const QString& pattern : words) {
        if (answers(ours, pattern, nullptr) != answers(builtin, pattern, nullptr) && ++differences < 10)
            ADD_FAILURE() << "pattern '" << qPrintable(pattern) << "'";
        for (const QString& escape : escapes)
            if (answers(ours, pattern, &escape) != answers(builtin, pattern, &escape) && ++differences < 10)
                ADD_FAILURE() << "pattern '" << qPrintable(pattern) << "' escape '" << qPrintable(escape) << "'";
    }
    EXPECT_EQ(differences, 0);
    // An escape of more than one character is refused by both.
    const QString two = "ab";
    EXPECT_EQ(answers(ours, "a", &two), "error");
    EXPECT_EQ(answers(builtin, "a", &two), "error");
    sqlite3_close(builtin);
    sqlite3_close(ours);
}

namespace {

// The rule itself, slowly: both sides decoded and folded character by character,
// every split of the text tried at each '%'.
bool referenceLike(const std::u32string& p, std::size_t pi, const std::u32string& t, std::size_t ti)
{
    if (pi == p.size())
        return ti == t.size();
    if (p[pi] == U'%') {
        for (std::size_t k = ti; k <= t.size(); ++k)
            if (referenceLike(p, pi + 1, t, k))
                return true;
        return false;
    }
    return ti < t.size() && (p[pi] == U'_' || p[pi] == t[ti]) && referenceLike(p, pi + 1, t, ti + 1);
}

std::u32string foldedCodePoints(const QString& s)
{
    std::u32string out;
    for (const char32_t c : s.toUcs4())
        out += QChar::toCaseFolded(c);
    return out;
}

// Every text against every pattern; the first differences reported, their number returned.
int differencesFromReference(const QStringList& patterns, const QStringList& texts, int* matched)
{
    std::vector<std::u32string> foldedTexts;
    for (const QString& t : texts)
        foldedTexts.push_back(foldedCodePoints(t));
    int differences = 0;
    for (const QString& pattern : patterns) {
        const QByteArray p = pattern.toUtf8();
        const LikePattern compiled(p.constData(), std::size_t(p.size()), 0);
        const std::u32string foldedPattern = foldedCodePoints(pattern);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QByteArray t = texts[i].toUtf8();
            const bool expected = referenceLike(foldedPattern, 0, foldedTexts[std::size_t(i)], 0);
            *matched += expected;
            if (compiled.matches(t.constData(), std::size_t(t.size())) != expected && ++differences <= 10)
                ADD_FAILURE() << "'" << qPrintable(texts[i]) << "' LIKE '" << qPrintable(pattern) << "' should be "
                              << expected;
        }
    }
    return differences;
}

QStringList wordsUpTo(const QString& alphabet, int length)
{
    QStringList words = {""};
    for (qsizetype from = 0; from < words.size(); ++from)
        if (words[from].toUcs4().size() < length)
            for (const char32_t c : alphabet.toUcs4())
                words << words[from] + QString::fromUcs4(&c, 1);
    return words;
}

}  // namespace

// Turkish, German and French letters and those whose folding crosses into
// another letter's: dotted and dotless i (İ and ı fold to themselves), ß and
// its capital ẞ (three bytes folding to two), É, the Kelvin sign (folds to k),
// the long s (folds to s), final sigma.
TEST(TextCollation, LikeAnswersAsTheFoldingRuleDoesOnEveryShortNonAsciiText)
{
    const QStringList patterns = wordsUpTo(QString::fromUtf8("%_iİßék"), 3);
    const QStringList texts = wordsUpTo(QString::fromUtf8("iIİıßẞéÉ\u212Ax"), 3);
    int matched = 0;
    EXPECT_EQ(differencesFromReference(patterns, texts, &matched), 0);
    EXPECT_GT(matched, 1000);
}

// Longer texts in several scripts, where a '%' passes over many characters of
// one, two, three and four bytes before its next pattern character.
TEST(TextCollation, LikeAnswersAsTheFoldingRuleDoesOnLongerMixedTexts)
{
    const QString letters = QString::fromUtf8("aAsSſkK\u212AiİıéèêëßẞçÇşŞğσςΣшШѐЀ漢😀 -");
    const std::vector<char32_t> alphabet = [&] {
        const auto ucs4 = letters.toUcs4();
        return std::vector<char32_t>(ucs4.begin(), ucs4.end());
    }();
    std::mt19937 rng(4711);
    const auto word = [&](int maxLength, bool wildcards) {
        const int length = std::uniform_int_distribution<int>(0, maxLength)(rng);
        QString out;
        for (int i = 0; i < length; ++i) {
            const int pick = std::uniform_int_distribution<int>(0, int(alphabet.size()) + (wildcards ? 3 : -1))(rng);
            const char32_t c = pick < int(alphabet.size()) ? alphabet[std::size_t(pick)] : (pick % 2 ? U'%' : U'_');
            out += QString::fromUcs4(&c, 1);
        }
        return out;
    };
    QStringList patterns, texts = {"Ilık boru", "STRASSE", "Straße", "ÉCROU ÇİVİ", "şaft Şaft ŞAFT"};
    for (int i = 0; i < 300; ++i)
        patterns << word(5, true);
    for (int i = 0; i < 300; ++i)
        texts << word(16, false);
    // Patterns cut from the texts (whole characters), so that many match.
    const auto cut = [](const QList<uint>& t, qsizetype from, qsizetype length) {
        const QList<uint> part = t.mid(from, length);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
    };
    for (int i = 0; i < 300; ++i) {
        const QList<uint> t = texts[std::uniform_int_distribution<qsizetype>(0, texts.size() - 1)(rng)].toUcs4();
        const qsizetype from = std::uniform_int_distribution<qsizetype>(0, t.size())(rng);
        patterns << "%" + cut(t, from, 3).toUpper() + "%" + cut(t, from + 5, 2) + (i % 2 ? "%" : "");
    }
    patterns << QString::fromUtf8("%ılık%") << QString::fromUtf8("%strasse") << QString::fromUtf8("%ß%")
             << QString::fromUtf8("%écrou%") << QString::fromUtf8("%çivi") << QString::fromUtf8("ş%ş%");
    int matched = 0;
    EXPECT_EQ(differencesFromReference(patterns, texts, &matched), 0);
    EXPECT_GT(matched, 300);
}

namespace {

// The decoding like() documents: a byte that begins no complete sequence stands
// for itself, long forms are read as what they encode.
std::u32string decodedAsDocumented(const std::string& s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c0 = static_cast<unsigned char>(s[i]);
        const int extra = (c0 & 0xE0) == 0xC0 ? 1 : (c0 & 0xF0) == 0xE0 ? 2 : (c0 & 0xF8) == 0xF0 ? 3 : 0;
        char32_t cp = extra == 1 ? c0 & 0x1F : extra == 2 ? c0 & 0x0F : c0 & 0x07;
        bool whole = extra > 0 && i + extra < s.size();
        for (int k = 1; whole && k <= extra; ++k) {
            whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out += QChar::toCaseFolded(whole ? cp : char32_t(c0));
        i += whole ? std::size_t(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

// Bytes that are no UTF-8, and long forms, where a '%' passes over bytes unread:
// a lone byte of a Latin-1 letter, a lone µ (folds to μ), the long forms of 'a'.
TEST(TextCollation, LikeAnswersAsTheFoldingRuleDoesOnBytesThatAreNotUtf8)
{
    const std::vector<std::string> pieces = {"a", "A", "\xC1\xA1", "\xE0\x81\xA1", "\xF0\x80\x81\xA1", "\xE9",
                                             "\xC9", "é", "É", "\xB5", "µ", "μ", "Μ", "\xAA", "ª", "ſ", "S",
                                             "\xE2\x84\xAA", "k", "\xE2\x84", "\x80", "ш", "x", "\xFF"};
    const std::vector<std::string> patternPieces = {"%", "%", "_", "a", "é", "\xE9", "μ", "ª", "s", "k", "ш", "x"};
    std::mt19937 rng(1234);
    const auto join = [&](const std::vector<std::string>& from, int maxLength) {
        std::string out;
        for (int n = std::uniform_int_distribution<int>(0, maxLength)(rng); n > 0; --n)
            out += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
        return out;
    };
    int differences = 0, matched = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string pattern = "%" + join(patternPieces, 3);
        const std::string text = join(pieces, 10);
        const auto p = exactCopy(pattern), t = exactCopy(text);
        const bool expected = referenceLike(decodedAsDocumented(pattern), 0, decodedAsDocumented(text), 0);
        matched += expected;
        if (likeNoCase(p.get(), pattern.size(), t.get(), text.size(), 0) != expected && ++differences <= 10)
            ADD_FAILURE() << "text " << ::testing::PrintToString(text) << " pattern "
                          << ::testing::PrintToString(pattern) << " should be " << expected;
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(matched, 300);
}
