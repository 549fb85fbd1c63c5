// Workbooks of records: which values become number cells, the file read back,
// worksheets that fill up, failures that leave no file, and the file's name.
#include "export/RecordExport.h"
#include "export/WorkbookWriter.h"
#include "platform/Database.h"
#include "support/TestHome.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <locale.h>
#include <string>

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

struct Fixture {
    test::TestHome home;
    Database db{home.databaseFile()};
    QString path = QDir(home.homeFolder()).filePath(QStringLiteral("out.xlsx"));

    Fixture() { EXPECT_EQ(db.open(), ""); }

    QString write(const RecordQuery& query, std::uint32_t sheetRows = WorkbookWriter::kSheetRows)
    {
        return writeRecordsWorkbook(db.handle(), query, captions(QStringLiteral("Col")), path, sheetRows);
    }
};

const RecordQuery kAllByKey{QStringLiteral("table1"), {}, {}, QStringLiteral("a21 ASC")};

}  // namespace

TEST(WorkbookWriter, PlainNumbersOnly)
{
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"0", true}, {"7", true}, {"-3", true}, {"12.5", true}, {"-0.25", true}, {"1000000", true},
        {"123456789012345", true}, {"1234567.89012345", true}, {"100000000000000000000", true},
        {"0.000000000000001", true}, {"1.50", true},
        {"", false}, {"-", false}, {"007", false}, {"00", false}, {"-01", false}, {"1.", false},
        {".5", false}, {"-.5", false}, {"1.2.3", false}, {"1E3", false}, {"1e3", false}, {"=1+1", false},
        {" 1", false}, {"1 ", false}, {"+1", false}, {"1,5", false}, {"--1", false}, {"0x10", false},
        {"&H10", false}, {"1234567890123456", false}, {"12345678.901234567", false}, {"\xd9\xa1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainNumber(c.text), c.number) << '"' << c.text << '"';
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
        ASSERT_EQ(fx.write(kAllByKey, c.sheetRows), "");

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
    // One text longer than a worksheet cell holds.
    fx.home.addRecords(1, {{"fine"}, {"x", QString(40000, QLatin1Char('y'))}});
    const QString tooLong = fx.write(kAllByKey);
    EXPECT_TRUE(tooLong.contains(QStringLiteral("record 2, column 2"))) << tooLong.toStdString();
    EXPECT_FALSE(QFile::exists(fx.path));

    fx.path = QDir(fx.home.homeFolder()).filePath(QStringLiteral("missing/out.xlsx"));
    EXPECT_NE(fx.write(kAllByKey), "");
    EXPECT_FALSE(QFile::exists(fx.path));

    const RecordQuery refused{QStringLiteral("table1"), QStringLiteral("nofield = 1"), {}, {}};
    fx.path = QDir(fx.home.homeFolder()).filePath(QStringLiteral("out.xlsx"));
    EXPECT_TRUE(fx.write(refused).contains(QStringLiteral("nofield")));
    EXPECT_FALSE(QFile::exists(fx.path));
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
