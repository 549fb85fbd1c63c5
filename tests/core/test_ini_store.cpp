#include "platform/IniStore.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

QString fileText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

const QString kFile = QStringLiteral(
    "; a comment line\n"
    "[Account1]\n"
    "Caption=Stock Account\n"
    "\n"
    "[account2]\n"
    "caption=  Padded Name  \n"
    "Empty=\n"
    "Quoted=\"  quoted value \"\n"
    "Single='single'\n"
    "Unbalanced=\"left only\n"
    "Spaces = around equals \n"
    "[Company Name1]\n"
    "Name=Arvel & Sons\n");

struct ReadCase {
    const char* what;
    QString section, key, def, expected;
};

}  // namespace

TEST(IniStore, ReadsByTheProfileRules)
{
    test::TestHome home;
    home.writeSettings(kFile);
    const ReadCase cases[] = {
        {"plain value", "Account1", "Caption", "x", "Stock Account"},
        {"section and key in other case", "ACCOUNT2", "CAPTION", "x", "Padded Name"},
        {"present and empty beats the default", "Account2", "Empty", "default", ""},
        {"one pair of double quotes dropped, inside kept", "Account2", "Quoted", "", "  quoted value "},
        {"single quotes dropped", "Account2", "Single", "", "single"},
        {"an unbalanced quote is kept", "Account2", "Unbalanced", "", "\"left only"},
        {"blanks around the equals sign", "Account2", "Spaces", "", "around equals"},
        {"section name with a blank", "Company Name1", "Name", "", "Arvel & Sons"},
        {"missing key", "Account1", "Nothing", "the default", "the default"},
        {"missing section", "Account9", "Caption", "Customer Account", "Customer Account"},
        {"a key of another section is not seen", "Account1", "Empty", "d", "d"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadIni(c.section, c.key, c.def), c.expected) << c.what;
}

TEST(IniStore, MissingFileReadsDefaultsAndIsNotCreatedByReading)
{
    test::TestHome home;
    EXPECT_EQ(ReadIni("Account1", "Caption", "Stock Account"), "Stock Account");
    EXPECT_EQ(ReadIni("Account1", "Caption", ""), "");
    EXPECT_FALSE(home.settingsFileExists());
}

TEST(IniStore, ValuesAreCutTo254Characters)
{
    test::TestHome home;
    const QString long300 = QString(300, QLatin1Char('x'));
    home.writeSettings("[S]\nK=" + long300 + "\n");
    EXPECT_EQ(ReadIni("S", "K", ""), QString(254, QLatin1Char('x')));
    EXPECT_EQ(ReadIni("S", "Missing", long300).size(), 254);
}

TEST(IniStore, WriteReplacesInPlaceAddsKeysAndSectionsAndKeepsOtherLines)
{
    test::TestHome home;
    home.writeSettings(kFile);
    ASSERT_TRUE(WriteIni("account1", "CAPTION", "Goods"));          // replaced in place
    ASSERT_TRUE(WriteIni("Account2", "NewKey", " spaced "));        // added to its section
    ASSERT_TRUE(WriteIni("RowType1", "Type", "Sort A to Z The Records"));  // new section at the end

    EXPECT_EQ(ReadIni("Account1", "Caption", ""), "Goods");
    EXPECT_EQ(ReadIni("Account2", "NewKey", ""), "spaced");
    EXPECT_EQ(ReadIni("RowType1", "Type", ""), "Sort A to Z The Records");
    EXPECT_EQ(ReadIni("Company Name1", "Name", ""), "Arvel & Sons");

    const QString text = fileText(home.settingsFile());
    EXPECT_TRUE(text.startsWith("; a comment line\n[Account1]\nCAPTION=Goods\n\n[account2]\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Spaces = around equals \nNewKey= spaced \n[Company Name1]")) << qPrintable(text);
    EXPECT_TRUE(text.endsWith("Name=Arvel & Sons\n[RowType1]\nType=Sort A to Z The Records\n")) << qPrintable(text);
}

TEST(IniStore, FirstWriteCreatesTheFileWithOnlyThatKey)
{
    test::TestHome home;
    ASSERT_TRUE(WriteIni("Transparency", "Value", "200"));
    EXPECT_EQ(fileText(home.settingsFile()), "[Transparency]\nValue=200\n");
}

TEST(IniStore, LineBreaksInAValueCannotBreakTheFile)
{
    test::TestHome home;
    ASSERT_TRUE(WriteIni("Data1", "Caption1", "two\r\nlines"));
    ASSERT_TRUE(WriteIni("Data1", "Caption2", "next"));
    EXPECT_EQ(ReadIni("Data1", "Caption1", ""), "two  lines");
    EXPECT_EQ(ReadIni("Data1", "Caption2", ""), "next");
}

TEST(IniStore, SeveralKeysAreOneReplacement)
{
    test::TestHome home;
    ASSERT_TRUE(WriteIni({{"Currency1", "Value1", "3"}, {"Currency1", "Value2", "Euro"}, {"Currency2", "Value1", "0"}}));
    EXPECT_EQ(fileText(home.settingsFile()), "[Currency1]\nValue1=3\nValue2=Euro\n[Currency2]\nValue1=0\n");
}

TEST(IniStore, KeepsWindowsLineEndingsAndUnicode)
{
    test::TestHome home;
    home.writeSettings("[Account1]\r\nCaption=Stok Hesabı\r\n");
    EXPECT_EQ(ReadIni("Account1", "Caption", ""), QString::fromUtf8("Stok Hesabı"));
    ASSERT_TRUE(WriteIni("Account1", "Caption", QString::fromUtf8("Müşteri")));
    EXPECT_EQ(fileText(home.settingsFile()), QString::fromUtf8("[Account1]\r\nCaption=Müşteri\r\n"));
}

TEST(IniStore, AnUnwritableFileIsReportedAndTheOldContentStays)
{
    test::TestHome home;
    home.writeSettings("[Account1]\nCaption=Kept\n");
    // The folder of this settings file is a plain file: nothing can be written there.
    const QString blocked = home.root() + "/blocked";
    QFile(blocked).open(QIODevice::WriteOnly);
    const IniFile unwritable(blocked + "/LDG.ini");
    EXPECT_FALSE(unwritable.write("Account1", "Caption", "Lost"));
    EXPECT_EQ(unwritable.read("Account1", "Caption", "default"), "default");

    // A settings path that is a folder: reading gives defaults, writing fails, the folder stays.
    QDir().mkpath(home.root() + "/folder.ini");
    const IniFile folder(home.root() + "/folder.ini");
    EXPECT_FALSE(folder.write("Account1", "Caption", "Lost"));
    EXPECT_TRUE(QFileInfo(home.root() + "/folder.ini").isDir());
    EXPECT_EQ(ReadIni("Account1", "Caption", ""), "Kept");
}
