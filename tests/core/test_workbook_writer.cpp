// Workbooks of records: which values become number cells, the file read back,
// texts XML cannot hold, worksheets that fill up, failures and killed writes that
// leave no file, the cleanup of unfinished files, and the file's name.
#include "export/RecordExport.h"
#include "export/WorkbookWriter.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "support/ResultExport.h"
#include "support/TestHome.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <charconv>
#include <iostream>
#include <optional>
#include <clocale>
#include <csignal>
#include <locale.h>
#include <string>
#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

std::array<QString, kExportColumns> captions(const QString& stem)
{
    std::array<QString, kExportColumns> c;
    for (int k = 0; k < kExportColumns; ++k)
        c[std::size_t(k)] = stem + QString::number(k + 1);
    return c;
}

// Records exported as the export command exports an account's result: through
// its data source's one read into a RecordsWorkbook.
struct Fixture {
    test::TestHome home;
    std::shared_ptr<Database> db = std::make_shared<Database>(home.databaseFile());
    DataSource source{db, QStringLiteral("table1")};
    QString path = QDir(home.homeFolder()).filePath(QStringLiteral("out.xlsx"));
    CutCells cut;

    Fixture() { EXPECT_EQ(db->open(), ""); }

    QString write(const RecordQuery& query, std::uint32_t sheetRows = WorkbookWriter::kSheetRows,
                  const std::array<QString, kExportColumns>& header = captions(QStringLiteral("Col")))
    {
        source.setRecordSource(query);
        return test::exportResult(source, path, header, &cut, sheetRows);
    }
};

const RecordQuery kAllByKey{QStringLiteral("table1"), {}, {}, QStringLiteral("a21 ASC")};

// Every file in `folder`, hidden ones too.
QStringList filesIn(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    return files;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(WorkbookWriter, PlainNumbersOnly)
{
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"0", true}, {"7", true}, {"-3", true}, {"12.5", true}, {"-0.25", true}, {"1000000", true}, {"10", true},
        {"123456789012345", true}, {"1234567.89012345", true}, {"100000000000000", true}, {"0.0001", true},
        {"9.3", true}, {"-10.05", true},
        {"", false}, {"-", false}, {"007", false}, {"00", false}, {"-01", false}, {"1.", false},
        {".5", false}, {"-.5", false}, {"1.2.3", false}, {"1E3", false}, {"1e3", false}, {"=1+1", false},
        {" 1", false}, {"1 ", false}, {"+1", false}, {"+5", false}, {"1,5", false}, {"--1", false},
        {"0x10", false}, {"&H10", false}, {"Inf", false}, {"inf", false}, {"NaN", false},
        {"1234567890123456", false}, {"12345678.901234567", false}, {"\xd9\xa1", false},
        // Read back otherwise: a spreadsheet drops the sign of a zero and a fraction's
        // trailing zeros, and shows an exponent from 10^15 and below 0.0001.
        {"-0", false}, {"0.0", false}, {"-0.0", false}, {"1.0", false}, {"1.50", false},
        {"1000000000000000", false}, {"100000000000000000000", false}, {"0.00001", false},
        {"0.000000000000001", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainNumber(c.text), c.number) << '"' << c.text << '"';
}

// Every decimal text is a plain number exactly when the number it stands for is
// shown as that text again: all short texts of digits, "-" and ".", and long ones.
TEST(WorkbookWriter, APlainNumberIsExactlyATextThatItsNumberShowsAgain)
{
    std::vector<std::string> texts{""};
    for (int length = 1, from = 0; length <= 6; ++length) {
        const int to = int(texts.size());
        for (int i = from; i < to; ++i)
            for (const char c : std::string("-019."))
                texts.push_back(texts[std::size_t(i)] + c);
        from = to;
    }
    for (const int digits : {14, 15, 16, 17, 21})
        for (int point = 0; point <= digits; ++point) {
            for (const char lead : {'1', '9'}) {
                std::string text = lead + std::string(std::size_t(digits - 1), '0');
                text.back() = '7';
                if (point > 0)
                    text.insert(std::size_t(point), ".");
                texts.push_back(text);
                texts.push_back("0." + std::string(std::size_t(point % 6), '0') + text.substr(0, 1) + "3");
            }
        }
    for (const std::string& text : texts) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        const QString shown = test::numberAsShown(value);
        EXPECT_EQ(isPlainNumber(text.c_str()), shown == QString::fromStdString(text)) << '"' << text << '"';
    }
}

TEST(WorkbookWriter, RecordsReadBackInTheQueryOrderWithTheirKinds)
{
    Fixture fx;
    fx.home.addRecords(1, {{"b", "=1+1", "007", "1E3", "12.5", "-3", "Öztürk şube", "日本", "a<&>\"'b"},
                           {"skip"},
                           {"a", "", "0"}});
    // NULL fields beyond the ones given; a condition with a bound value; a descending order.
    const RecordQuery query{QStringLiteral("table1"), QStringLiteral("a1 <> ?"), {QStringLiteral("skip")},
                            QStringLiteral("a1 DESC")};
    ASSERT_EQ(fx.write(query), "");

    const auto sheets = test::readWorkbook(fx.path);
    ASSERT_EQ(sheets.size(), 1u);
    const test::Sheet& sheet = sheets[0];
    const auto header = captions(QStringLiteral("Col"));
    EXPECT_EQ(sheet.rowTexts(1), QStringList(header.begin(), header.end()));
    EXPECT_EQ(sheet.rowTexts(2, 9),
              (QStringList{"b", "=1+1", "007", "1E3", "12.5", "-3", "Öztürk şube", "日本", "a<&>\"'b"}));
    EXPECT_EQ(sheet.rowTexts(3, 3), (QStringList{"a", "", "0"}));
    EXPECT_EQ(sheet.lastRow(), 3);

    const std::pair<int, int> numbers[] = {{2, 5}, {2, 6}, {3, 3}};
    for (const auto& [row, column] : numbers)
        EXPECT_TRUE(sheet.cell(row, column)->number) << row << "," << column;
    const std::pair<int, int> texts[] = {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 7}};
    for (const auto& [row, column] : texts)
        EXPECT_FALSE(sheet.cell(row, column)->number) << row << "," << column;
    // Missing values and empty texts leave no cell; the key a21 is never written.
    EXPECT_EQ(sheet.cell(2, 10), nullptr);
    EXPECT_EQ(sheet.cell(3, 2), nullptr);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(sheet.cell(row, 21), nullptr);
}

// What a spreadsheet shows of each cell is the field's own text: a number cell only
// where its number is shown as that text again, a text cell otherwise.
TEST(WorkbookWriter, EachFieldReadsBackAsItsOwnTextWhateverItsKind)
{
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"9.3", true}, {"0.1", true}, {"-12.5", true}, {"123456789012345", true}, {"1234567.89012345", true},
        {"0.0001", true}, {"0", true}, {"-0", false}, {"1.0", false}, {"1.50", false}, {"+5", false},
        {"1e3", false}, {" 5", false}, {"0x10", false}, {"Inf", false}, {"1000000000000000", false},
        {"0.00001", false}, {"007", false},
    };
    Fixture fx;
    std::vector<std::vector<QString>> records;
    for (const auto& c : cases)
        records.push_back({QStringLiteral("r"), QString::fromUtf8(c.text)});
    fx.home.addRecords(1, records);
    ASSERT_EQ(fx.write(kAllByKey), "");

    const auto sheets = test::readWorkbook(fx.path);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const test::SheetCell* cell = sheets[0].cell(int(i) + 2, 2);
        ASSERT_NE(cell, nullptr) << cases[i].text;
        EXPECT_EQ(cell->shown().toStdString(), cases[i].text) << "written as " << cell->text.toStdString();
        EXPECT_EQ(cell->number, cases[i].number) << cases[i].text;
    }
}

namespace {

// `count` times `unit`, then `tail`.
QString repeated(const QString& unit, int count, const QString& tail = {})
{
    return unit.repeated(count) + tail;
}

const QString kEmoji = QString::fromUtf16(u"\U0001F600");  // two UTF-16 units

}  // namespace

// A cell holds 32,767 characters of the text as it reads back, counted in UTF-16
// units, however long the escapes of its carriage returns and controls make it.
TEST(WorkbookWriter, ATextThatFitsACellIsWrittenWhole)
{
    const QString texts[] = {
        repeated(QStringLiteral("a\r") + QString(59, QLatin1Char('b')), 500),  // 30,500 with 500 line breaks
        repeated(QStringLiteral("\r\n"), 16383, QStringLiteral("x")),           // 32,767, half of them escaped
        repeated(QString(QChar(1)), 5000, QString(27767, QLatin1Char('c'))),     // 5,000 controls: 32,767
        QString(kCellCharacters, QLatin1Char('x')),
        repeated(kEmoji, 16383, QStringLiteral("x")),  // 32,767 units
    };
    Fixture fx;
    std::vector<std::vector<QString>> records;
    for (const QString& text : texts)
        records.push_back({QStringLiteral("r"), text});
    fx.home.addRecords(1, records);
    ASSERT_EQ(fx.write(kAllByKey), "");

    const auto sheets = test::readWorkbook(fx.path);
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_TRUE(sheets[0].rowTexts(int(i) + 2, 2) == (QStringList{"r", texts[i]})) << "record " << i + 1;
    EXPECT_EQ(fx.cut.count, 0);
}

// A longer text no longer stops the export: every record is written, the cell
// takes as much as it holds, never half of a surrogate pair, and the cut cells
// are counted, the first ones with their places.
TEST(WorkbookWriter, ALongerTextIsCutAtTheCellsLimitAndCounted)
{
    const QString longLines = repeated(QStringLiteral("\r") + QString(63, QLatin1Char('l')), 600);  // 38,400
    const QString pairAcross = QString(kCellCharacters - 1, QLatin1Char('p')) + kEmoji + QStringLiteral("q");
    // NULs the library cannot escape: it counts our escapes, 7 characters each.
    const QString nuls = repeated(QString(QChar(0)) + QString(99, QLatin1Char('n')), 330);  // 33,000
    const struct {
        QString field;
        QString cell;
    } cases[] = {
        {QStringLiteral("fine"), QStringLiteral("fine")},
        {QString(40000, QLatin1Char('y')), QString(kCellCharacters, QLatin1Char('y'))},
        {longLines, longLines.left(kCellCharacters)},
        {pairAcross, pairAcross.left(kCellCharacters - 1)},
        {QString(kCellCharacters + 1, QLatin1Char('z')), QString(kCellCharacters, QLatin1Char('z'))},
        {QChar(0xFEFF) + QString(kCellCharacters, QLatin1Char('m')),
         QChar(0xFEFF) + QString(kCellCharacters - 1, QLatin1Char('m'))},
    };
    Fixture fx;
    std::vector<std::vector<QString>> records;
    for (const auto& c : cases)
        records.push_back({QStringLiteral("r"), c.field, QStringLiteral("after")});
    records.push_back({QStringLiteral("r"), QStringLiteral("7"), nuls});
    fx.home.addRecords(1, records);
    ASSERT_EQ(fx.write(kAllByKey), "");

    const auto sheets = test::readWorkbook(fx.path);
    const test::Sheet& sheet = sheets[0];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QStringList row = sheet.rowTexts(int(i) + 2, 3);
        EXPECT_EQ(row[1].size(), cases[i].cell.size()) << "record " << i + 1;
        EXPECT_TRUE(row == (QStringList{"r", cases[i].cell, "after"})) << "record " << i + 1;
    }
    const QString nulsCell = sheet.rowTexts(int(std::size(cases)) + 2, 3)[2];
    EXPECT_TRUE(nuls.startsWith(nulsCell) && nulsCell.size() > 28000) << nulsCell.size();
    EXPECT_EQ(sheet.lastRow(), int(std::size(cases)) + 2);
    EXPECT_EQ(fx.cut.count, 6);
    EXPECT_EQ(fx.cut.first, (std::vector<CutCells::Cell>{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}));
}

// libxlsxwriter counts its limit on the text as written, where a NUL and the "_"
// of a literal "_xHHHH_" take 7 characters: such a text keeps all that the
// library takes (a literal cut at the end stays plain, 1 character each), and
// the cell is counted among the cut ones.
TEST(WorkbookWriter, ATextWhoseEscapesTheLibraryRefusesKeepsAllItTakes)
{
    const QString literals = repeated(QStringLiteral("_x000D_"), 4681);  // 32,767 units, 60,853 written
    const QString literalAtTheEnd = QString(kCellCharacters - 7, QLatin1Char('x')) + QStringLiteral("_x0041_");
    const struct {
        QString field;
        qsizetype kept;
    } cases[] = {
        {QString(5000, QChar(0)), 32767 / 7},
        {literals, 2520 * 7 + 6},  // 2,520 escaped literals and a plain "_x000D"
        {literalAtTheEnd, kCellCharacters - 1},
        {QString(kCellCharacters, QChar(0xFFFF)) + QStringLiteral("+"), 32767 / 7},
        {QString(40000, QChar(1)), kCellCharacters},  // the library's own escapes count 1
    };
    Fixture fx;
    std::vector<std::vector<QString>> records;
    for (const auto& c : cases)
        records.push_back({QStringLiteral("r"), c.field});
    fx.home.addRecords(1, records);
    ASSERT_EQ(fx.write(kAllByKey), "");

    const auto sheets = test::readWorkbook(fx.path);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QString cell = sheets[0].rowTexts(int(i) + 2, 2)[1];
        EXPECT_EQ(cell.size(), cases[i].kept) << "record " << i + 1;
        EXPECT_TRUE(cell == cases[i].field.left(cases[i].kept)) << "record " << i + 1;
    }
    EXPECT_EQ(fx.cut.count, qsizetype(std::size(cases)));
    EXPECT_EQ(fx.cut.first, (std::vector<CutCells::Cell>{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
}

TEST(WorkbookWriter, EveryTextReadsBackAsTheGridShowsIt)
{
    // A stored value (SQL) and the text the grid shows for it.
    const struct {
        const char* stored;
        QString shown;
    } cases[] = {
        {"CAST(x'636166E9' AS TEXT)", QString::fromUtf16(u"caf\uFFFD")},  // Latin-1, not UTF-8
        {"CAST(x'41EDA080' AS TEXT)", QString::fromUtf16(u"A\uFFFD\uFFFD\uFFFD")},  // an encoded surrogate
        {"CAST(x'78EFBFBE79' AS TEXT)", QString::fromUtf16(u"x\uFFFEy")},
        {"CAST(x'78EFBFBF79' AS TEXT)", QString::fromUtf16(u"x\uFFFFy")},
        {"'a' || char(1) || char(11) || char(12) || char(31) || 'b'", QString::fromUtf16(u"a\x01\x0B\x0C\x1F" "b")},
        {"'a' || char(0) || 'b'", QString::fromUtf16(u"a\0b", 3)},
        {"'a' || char(13) || 'b' || char(13, 10) || 'c'", QStringLiteral("a\rb\r\nc")},
        {"'a' || char(9) || 'b' || char(10) || 'c'", QStringLiteral("a\tb\nc")},
        {"'_x000D_'", QStringLiteral("_x000D_")},
        {"'a_x005F_b_x00e9_c_X0041_'", QStringLiteral("a_x005F_b_x00e9_c_X0041_")},
        {"'__x0041__x0042__' || char(1)", QString::fromUtf16(u"__x0041__x0042__\x01")},
        {"'_x12G4_ _x123_ _x1234'", QStringLiteral("_x12G4_ _x123_ _x1234")},
        {"'Öztürk <&> \"şube\" 日本 😀'", QStringLiteral("Öztürk <&> \"şube\" 日本 😀")},
        // Bytes near UTF-8's edges, each shown as the grid's conversion shows it.
        {"CAST(x'41C0AF42' AS TEXT)", QString::fromUtf8("A\xC0\xAF" "B")},          // overlong "/"
        {"CAST(x'41F4908080' AS TEXT)", QString::fromUtf8("A\xF4\x90\x80\x80")},   // beyond U+10FFFF
        {"CAST(x'418042' AS TEXT)", QString::fromUtf8("A\x80" "B")},                // a stray continuation
        {"CAST(x'41C3' AS TEXT)", QString::fromUtf8("A\xC3")},                     // cut at the end
        {"CAST(x'EFBBBF41' AS TEXT)", QStringView(u"\uFEFFA").toString()},          // U+FEFF first
        {"CAST(x'F48FBFBFC280' AS TEXT)", QString::fromUtf8("\xF4\x8F\xBF\xBF\xC2\x80")},  // U+10FFFF, U+0080
    };
    Fixture fx;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        fx.home.execute(QStringLiteral("INSERT INTO table1 (a1, a2) VALUES (%1, 'r%2')")
                            .arg(QString::fromUtf8(cases[i].stored)).arg(i));
    // The same texts as captions, and one a caption can hold but no UTF-8 text can.
    std::array<QString, kExportColumns> header = captions(QStringLiteral("Col"));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        header[i] = cases[i].shown;
    header[19] = QString(QChar(0xD800)) + QLatin1Char('z');

    ASSERT_EQ(fx.write(kAllByKey, WorkbookWriter::kSheetRows, header), "");

    const auto sheets = test::readWorkbook(fx.path);
    const test::Sheet& sheet = sheets[0];
    header[19] = QString::fromUtf16(u"\uFFFDz");
    EXPECT_EQ(sheet.rowTexts(1), QStringList(header.begin(), header.end()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int row = int(i) + 2;
        EXPECT_EQ(sheet.rowTexts(row, 2), (QStringList{cases[i].shown, QStringLiteral("r%1").arg(i)}))
            << cases[i].stored;
    }
    EXPECT_EQ(sheet.lastRow(), int(std::size(cases)) + 1);
}

// A field taken as it is stored must be one the grid's conversion leaves as it is
// and that needs none of the writer's own escapes; everything else goes the slow way.
TEST(WorkbookWriter, APlainUtf8FieldIsOneTheGridShowsAsItIsStored)
{
    const auto plainByConversion = [](const QByteArray& bytes) {
        const QString shown = storedText(bytes.constData(), bytes.size());
        for (const QChar c : shown)
            if (c.unicode() == 0 || c == u'_' || c.unicode() >= 0xFFFE)
                return false;
        return shown.toUtf8() == bytes;
    };
    // Short strings over the bytes that decide UTF-8's edge cases, with a fixed seed.
    const unsigned char alphabet[] = {0x00, 'A', '_', 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xAF, 0xBB,
                                      0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4,
                                      0xF5, 0xFF};
    unsigned state = 12345;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int n = 0; n < 200000; ++n) {
        QByteArray bytes;
        for (unsigned length = next() % 6; length > 0; --length)
            bytes += char(alphabet[next() % std::size(alphabet)]);
        ASSERT_EQ(isPlainUtf8(bytes.constData(), bytes.size()), plainByConversion(bytes)) << bytes.toHex().constData();
    }
}

TEST(WorkbookWriter, AFullWorksheetContinuesOnANewOneUnderTheCaptions)
{
    const struct {
        int records;
        std::uint32_t sheetRows;
        std::vector<int> perSheet;
    } cases[] = {
        {5, 3, {2, 2, 1}},  // header + two records a sheet
        {4, 3, {2, 2}},     // exactly full: no empty sheet after it
        {0, 3, {0}},        // the captions alone
    };
    for (const auto& c : cases) {
        Fixture fx;
        std::vector<std::vector<QString>> records;
        for (int i = 1; i <= c.records; ++i)
            records.push_back({QStringLiteral("r%1").arg(i), QString::number(i)});
        fx.home.addRecords(1, records);
        if (c.records > 0) {
            ASSERT_EQ(fx.write(kAllByKey, c.sheetRows), "");
        } else {  // an empty result is never exported: the workbook alone
            RecordsWorkbook workbook(fx.path, captions(QStringLiteral("Col")), c.sheetRows);
            ASSERT_EQ(workbook.close(), "");
        }

        const auto sheets = test::readWorkbook(fx.path);
        ASSERT_EQ(sheets.size(), c.perSheet.size()) << c.records;
        int next = 1;
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            EXPECT_EQ(sheets[s].rowTexts(1, 2), (QStringList{"Col1", "Col2"}));
            EXPECT_EQ(sheets[s].lastRow(), c.perSheet[s] + 1);
            for (int row = 2; row <= c.perSheet[s] + 1; ++row, ++next)
                EXPECT_EQ(sheets[s].rowTexts(row, 2), (QStringList{QStringLiteral("r%1").arg(next), QString::number(next)}));
        }
        EXPECT_EQ(next, c.records + 1);
    }
}

TEST(WorkbookWriter, AFailureLeavesNoFile)
{
    Fixture fx;
    fx.home.addRecords(1, {{"fine"}});
    fx.path = QDir(fx.home.homeFolder()).filePath(QStringLiteral("missing/out.xlsx"));
    EXPECT_NE(fx.write(kAllByKey), "");
    EXPECT_FALSE(QFile::exists(fx.path));

    const RecordQuery refused{QStringLiteral("table1"), QStringLiteral("nofield = 1"), {}, {}};
    fx.path = QDir(fx.home.homeFolder()).filePath(QStringLiteral("out.xlsx"));
    EXPECT_TRUE(fx.write(refused).contains(QStringLiteral("nofield")));
    EXPECT_FALSE(QFile::exists(fx.path));
    EXPECT_EQ(filesIn(fx.home.homeFolder()), QStringList());  // no temporary file either
}

TEST(WorkbookWriter, AFileThatTakesTheNameMeanwhileIsKept)
{
    Fixture fx;
    QString error;
    {
        WorkbookWriter writer(fx.path, captions(QStringLiteral("Col")));
        ASSERT_TRUE(writer.addRecord({QStringLiteral("r1")}));
        writeFile(fx.path, "the user's own file");
        error = writer.close();
    }
    EXPECT_TRUE(error.contains(fx.path)) << error.toStdString();
    EXPECT_EQ(contentOf(fx.path), "the user's own file");
    EXPECT_EQ(filesIn(fx.home.homeFolder()), QStringList{QStringLiteral("out.xlsx")});
}

namespace {

// While it lives, the system lets no file of this process grow past 4 KiB, and a
// write beyond fails with EFBIG instead of ending the process with SIGXFSZ.
class FileSizeLimit {
public:
    FileSizeLimit() : handler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit small = before_;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*handler_)(int);
};

}  // namespace

// A write the system refuses while the workbook is written out, as on a full
// disk: the failure names the folder and the system's reason, and no file stays.
TEST(WorkbookWriter, ARefusedWriteNamesTheFolderAndTheSystemsReason)
{
    enum Refusal { FullDisk, FileSizeLimited };
    const struct {
        Refusal refusal;
        QString reason;
    } cases[] = {{FullDisk, "No space left on device"}, {FileSizeLimited, "File too large"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        if (c.refusal == FullDisk && !QFileInfo::exists(QStringLiteral("/dev/full"))) {
            std::cout << "no /dev/full here: the full disk is not tried\n";
            continue;
        }
        Fixture fx;
        const QString folder = fx.home.homeFolder();
        QString error;
        {
            WorkbookWriter writer(fx.path, captions(QStringLiteral("Col")));
            ASSERT_TRUE(writer.addRecord({QStringLiteral("r1"), QStringLiteral("1")}));
            std::optional<FileSizeLimit> limit;
            if (c.refusal == FullDisk) {
                // The file written out becomes the device that is always full.
                const QStringList unfinished = filesIn(folder);
                ASSERT_EQ(unfinished.size(), 1);
                ASSERT_TRUE(QFile::remove(QDir(folder).filePath(unfinished[0])));
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), QDir(folder).filePath(unfinished[0])));
            } else {
                limit.emplace();
            }
            error = writer.close();
        }
        EXPECT_EQ(error.toStdString(), ("the workbook could not be written in " + folder + ": " + c.reason).toStdString());
        EXPECT_EQ(filesIn(folder), QStringList());
    }
}

TEST(WorkbookWriter, AKilledWriteLeavesNothingUnderTheNameAndTheNextExportCleansUp)
{
    Fixture fx;
    const QString folder = fx.home.homeFolder();
    // Killed while the file is written out: the file system takes no file longer
    // than 1 KiB, and a longer write ends the process with SIGXFSZ.
    const auto killedWrite = [&fx] {
        WorkbookWriter writer(fx.path, captions(QStringLiteral("Col")));
        writer.addRecord({QStringLiteral("r1"), QStringLiteral("1")});
        const rlimit small{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &small);
        writer.close();
        std::_Exit(0);
    };
    EXPECT_EXIT(killedWrite(), ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_FALSE(QFile::exists(fx.path));
    const QStringList leftovers = filesIn(folder);
    ASSERT_EQ(leftovers.size(), 1) << leftovers.join(' ').toStdString();
    const QString leftover = leftovers[0];

    // The user's files that merely look like it, a folder and a link named like it.
    const QString hex = leftover.mid(16, 16);
    ASSERT_EQ(leftover, ".ledgora-export-" + hex + ".unfinished");
    const auto named = [](const QString& digits) { return ".ledgora-export-" + digits + ".unfinished"; };
    const QStringList users{leftover + ".bak", leftover.mid(1), named(QStringLiteral("0123456789ABCDEF")),
                            named(hex.left(15)), named(hex + "0"), "x" + leftover,
                            QStringLiteral("Ledgora Export 2026-03-07 09-05-04.xlsx")};
    for (const QString& name : users)
        writeFile(QDir(folder).filePath(name), "kept");
    const QString folderLike = named(QStringLiteral("00000000000000aa"));
    const QString linkLike = named(QStringLiteral("00000000000000bb"));
    QDir(folder).mkdir(folderLike);
    QFile::link(QDir(folder).filePath(users[0]), QDir(folder).filePath(linkLike));
    const QString otherFolder = QDir(fx.home.root()).filePath(QStringLiteral("other"));
    QDir().mkpath(otherFolder);
    QFile::copy(QDir(folder).filePath(leftover), QDir(otherFolder).filePath(leftover));

    fx.home.addRecords(1, {{"r1"}});
    ASSERT_EQ(fx.write(kAllByKey), "");

    QStringList expected = users;
    expected << QStringLiteral("out.xlsx") << linkLike;
    expected.sort();
    EXPECT_EQ(filesIn(folder), expected);
    for (const QString& name : users)
        EXPECT_EQ(contentOf(QDir(folder).filePath(name)), "kept") << name.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(folderLike)).isDir());
    EXPECT_TRUE(QFile::exists(QDir(otherFolder).filePath(leftover)));  // another folder's: not this export's
}

TEST(WorkbookWriter, AtStartUnfinishedExportsGoFromTheDocumentsAndHomeFolders)
{
    test::TestHome home;
    const QDir homeDir(home.homeFolder());
    homeDir.mkpath(QStringLiteral("Documents"));
    const QDir documents(homeDir.filePath(QStringLiteral("Documents")));
    const QString name = QStringLiteral(".ledgora-export-0123456789abcdef.unfinished");
    const QString users = QStringLiteral("ledgora-export-0123456789abcdef.unfinished");
    for (const QDir& dir : {homeDir, documents}) {
        writeFile(dir.filePath(name), "PK");
        writeFile(dir.filePath(users), "kept");
    }

    removeUnfinishedExports();

    EXPECT_EQ(filesIn(homeDir.path()), QStringList{users});
    EXPECT_EQ(filesIn(documents.path()), QStringList{users});
}

// Switches LC_NUMERIC to a locale with a decimal comma while it lives. A machine
// without one gets it built into a temporary folder that LOCPATH points at.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)), oldLocPath_(qgetenv("LOCPATH"))
    {
        static const char* const kName = "fr_FR.UTF-8";
        if (std::setlocale(LC_NUMERIC, kName))
            return;
        const QString built = QDir(dir_.path()).filePath(QLatin1String(kName));
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"), {"-i", "fr_FR", "-f", "UTF-8", built});
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
            return;
        qputenv("LOCPATH", dir_.path().toUtf8());
        std::setlocale(LC_NUMERIC, kName);
    }
    ~DecimalCommaLocale()
    {
        std::setlocale(LC_NUMERIC, before_.c_str());
        qputenv("LOCPATH", oldLocPath_);
    }
    bool active() const { return std::localeconv()->decimal_point == std::string(","); }

private:
    QTemporaryDir dir_;
    std::string before_;
    QByteArray oldLocPath_;
};

TEST(WorkbookWriter, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    Fixture fx;
    fx.home.addRecords(1, {{"2.5", "-0.125"}});
    QString error;
    {
        const DecimalCommaLocale comma;
        if (!comma.active())
            GTEST_SKIP() << "no locale with a decimal comma can be had here";
        error = fx.write(kAllByKey);
    }
    ASSERT_EQ(error, "");
    const auto sheets = test::readWorkbook(fx.path);
    EXPECT_EQ(sheets[0].rowTexts(2, 2), (QStringList{"2.5", "-0.125"}));
}

TEST(WorkbookWriter, ExportFolderAndFreshFileNames)
{
    test::TestHome home;
    const QDir homeDir(home.homeFolder());
    EXPECT_EQ(exportFolder(), homeDir.path());  // no documents folder yet
    homeDir.mkpath(QStringLiteral("Documents"));
    EXPECT_EQ(exportFolder(), homeDir.filePath(QStringLiteral("Documents")));

    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
    const QString first = newExportPath(homeDir.path(), when);
    EXPECT_EQ(first, homeDir.filePath(QStringLiteral("Ledgora Export 2026-03-07 09-05-04.xlsx")));
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = newExportPath(homeDir.path(), when);
    EXPECT_EQ(second, homeDir.filePath(QStringLiteral("Ledgora Export 2026-03-07 09-05-04 (2).xlsx")));
    QFile(second).open(QIODevice::WriteOnly);
    EXPECT_EQ(newExportPath(homeDir.path(), when),
              homeDir.filePath(QStringLiteral("Ledgora Export 2026-03-07 09-05-04 (3).xlsx")));
}
