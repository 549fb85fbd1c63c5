/*
 * Tests the INI settings store: ReadIni and WriteIni on the test home's settings file, IniFile on
 * a path of its own, and IniReadPass, which lets reads share one parse of the file while it lives.
 * Reads follow the profile rules: names match without regard to case or surrounding blanks, values
 * are trimmed and lose one pair of quotes, and long values are cut. A write replaces the whole
 * file through a temporary file but changes only the bytes of its keys. Tests of unwritable paths,
 * non-regular files, a file size limit and names the format cannot hold require the old file to
 * stay, and two tests measure heap use.
 */
#include "settings/IniStore.h"
#include "support/TestHome.h"
#include "support/TimeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstring>
#include <optional>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own heap, and its calls on every allocation and release.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include <gtest/gtest.h>

using namespace ldg;

namespace {

// Decodes the whole file as UTF-8. The open is not checked, so a missing file reads as empty text.
QString fileText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The [account2] section is written in lower case and holds padded, empty, quoted and unbalanced
// values plus blanks around '='. A key named Empty exists only there, not in [Account1].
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

// The padded value loses the blanks on both sides. The double-quoted value loses only its outer
// quotes, so its inner blanks stay. The "Empty" key sits in account2, so asking for it in Account1
// returns the default.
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

// Reading a missing file returns each default, an empty default included, and does not create the
// file.
TEST(IniStore, MissingFileReadsDefaultsAndIsNotCreatedByReading)
{
    test::TestHome home;
    EXPECT_EQ(ReadIni("Account1", "Caption", "Stock Account"), "Stock Account");
    EXPECT_EQ(ReadIni("Account1", "Caption", ""), "");
    EXPECT_FALSE(home.settingsFileExists());
}

// The limit of 254 characters also applies to a default that is returned.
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
    // The line is rewritten with the key spelled as the caller gave it, as the file text checked
    // below shows.
    ASSERT_TRUE(WriteIni("account1", "CAPTION", "Goods"));          // replaced in place
    // The new key goes after the last key line of account2, just before the next header. Its
    // blanks are written as given, though a read trims them.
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

// A first write creates a file holding only that section and key, with LF line ends.
TEST(IniStore, FirstWriteCreatesTheFileWithOnlyThatKey)
{
    test::TestHome home;
    ASSERT_TRUE(WriteIni("Transparency", "Value", "200"));
    EXPECT_EQ(fileText(home.settingsFile()), "[Transparency]\nValue=200\n");
}

TEST(IniStore, LineBreaksInAValueCannotBreakTheFile)
{
    test::TestHome home;
    // The CR and LF in the value each become a blank, so the value reads back as "two  lines" with
    // two blanks. The next key is still its own line.
    ASSERT_TRUE(WriteIni("Data1", "Caption1", "two\r\nlines"));
    ASSERT_TRUE(WriteIni("Data1", "Caption2", "next"));
    EXPECT_EQ(ReadIni("Data1", "Caption1", ""), "two  lines");
    EXPECT_EQ(ReadIni("Data1", "Caption2", ""), "next");
}

TEST(IniStore, SeveralKeysAreOneReplacement)
{
    test::TestHome home;
    // A single call writes all three entries, and the sections appear in the order they are first
    // named.
    ASSERT_TRUE(WriteIni({{"Currency1", "Value1", "3"}, {"Currency1", "Value2", "Euro"}, {"Currency2", "Value1", "0"}}));
    EXPECT_EQ(fileText(home.settingsFile()), "[Currency1]\nValue1=3\nValue2=Euro\n[Currency2]\nValue1=0\n");
}

TEST(IniStore, KeepsWindowsLineEndingsAndUnicode)
{
    test::TestHome home;
    // Existing CRLF line ends are kept on the replaced line, and non-ASCII text is written as
    // UTF-8.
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
    // The path is a folder. The write fails and the folder stays a folder, while the home's own
    // settings file keeps its value.
    const IniFile folder(home.root() + "/folder.ini");
    EXPECT_FALSE(folder.write("Account1", "Caption", "Lost"));
    EXPECT_TRUE(QFileInfo(home.root() + "/folder.ini").isDir());
    EXPECT_EQ(ReadIni("Account1", "Caption", ""), "Kept");
}

namespace {

// The kind of file at `path`, not through a link.
mode_t fileKind(const QString& path)
{
    // lstat does not follow links, so a link reports S_IFLNK. A path that does not exist gives 0.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// Puts at `path` a thing that is no regular file; the kind of file left there.
using NoFileMaker = mode_t (*)(const QString& path);

mode_t makePipe(const QString& path)
{
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return S_IFIFO;
}

mode_t makeLinkToDevZero(const QString& path)
{
    EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    return S_IFLNK;
}

// Binding a Unix stream socket creates a socket file at the path. The name must be shorter than
// sun_path, and since address starts zeroed, the copied name stays terminated.
mode_t makeSocket(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    EXPECT_LT(std::size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(s);  // the socket file stays
    return S_IFSOCK;
}

}  // namespace

// A named pipe would keep a read waiting for a writer and /dev/zero would fill
// memory: neither is read, and none of them is replaced by a save.
TEST(IniStore, APathHoldingNoRegularFileReadsAsMissingAndIsNotReplaced)
{
    const struct {
        const char* what;
        NoFileMaker make;
    } cases[] = {{"a named pipe", makePipe}, {"a link to /dev/zero", makeLinkToDevZero}, {"a socket", makeSocket}};
    // A read that blocked on the pipe would stall the test, so the whole loop runs under a time
    // limit, and each case passes a description of its step to doing().
    test::TimeLimit limit(std::chrono::seconds(20));
    for (const auto& c : cases) {
        limit.doing(std::string("reading and saving settings at ") + c.what);
        test::TestHome home;
        const QString path = home.settingsFile();
        QDir().mkpath(QFileInfo(path).absolutePath());
        const mode_t kind = c.make(path);
        {
            // A read inside a pass and a plain read must both give the default for each kind of
            // path.
            IniReadPass pass;
            EXPECT_EQ(ReadIni("Account1", "Caption", "Stock Account"), "Stock Account") << c.what;
        }
        EXPECT_EQ(ReadIni("Account1", "Caption", "Stock Account"), "Stock Account") << c.what;
        EXPECT_FALSE(WriteIni("Account1", "Caption", "Goods")) << c.what;
        EXPECT_EQ(fileKind(path), kind) << c.what;
        // The folder must hold only the settings path, so no temporary file remains after the
        // failed save.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"LDG.ini"})
            << c.what;
        EXPECT_FALSE(QFileInfo::exists("/dev/zero.ledgora-save")) << c.what;
    }
}

namespace {

// The open is not checked, so a missing file gives empty bytes.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Creates the parent folders and truncates, so the file holds exactly the given bytes.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

}  // namespace

TEST(IniStore, AWriteChangesOnlyTheBytesOfItsKey)
{
    struct Case {
        const char* what;
        QByteArray before;
        IniEntry entry;
        QByteArray after;
    } cases[] = {
        {"an 8-bit byte in another line", "[Data1]\r\nCaption1=M\xFCller\r\nCaption2=x\r\n", {"Data1", "Caption2", "y"},
         "[Data1]\r\nCaption1=M\xFCller\r\nCaption2=y\r\n"},
        {"mixed line ends", "[A]\nK=1\r\n[B]\r\nL=2\n", {"A", "K", "9"}, "[A]\nK=9\r\n[B]\r\nL=2\n"},
        {"a byte order mark", "\xEF\xBB\xBF[A]\r\nK=1\r\n", {"a", "k", "2"}, "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
        {"lone CR line ends", "[A]\rK=1\rM=3\r", {"A", "K", "2"}, "[A]\rK=2\rM=3\r"},
        {"a key added among CR lines", "[A]\rK=1\r", {"A", "N", "3"}, "[A]\rK=1\rN=3\r"},
        {"a last line without its end", "[A]\nK=1", {"A", "N", "2"}, "[A]\nK=1\nN=2\n"},
        {"a section added to a CRLF file", "[A]\r\nK=1\r\n", {"B", "N", "2"}, "[A]\r\nK=1\r\n[B]\r\nN=2\r\n"},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        writeBytes(home.settingsFile(), c.before);
        ASSERT_TRUE(WriteIni(c.entry.section, c.entry.key, c.entry.value)) << c.what;
        EXPECT_EQ(fileBytes(home.settingsFile()), c.after) << c.what;
    }
}

// A save of several keys puts each where single writes one after the other would,
// and keeps every other byte.
TEST(IniStore, ASaveOfSeveralKeysChangesOnlyTheirLines)
{
    const struct {
        const char* what;
        QByteArray before;
        std::vector<IniEntry> entries;
        QByteArray after;
    } cases[] = {
        {"a key of a section named twice: only the first counts", "[Dup]\nA=1\n[Other]\nB=2\n[dup]\nC=3\nA=4\n",
         {{"DUP", "C", "9"}, {"Dup", "a", "5"}}, "[Dup]\na=5\nC=9\n[Other]\nB=2\n[dup]\nC=3\nA=4\n"},
        {"a last section without a final line end", "[A]\nK=1\n[B]\nL=2", {{"B", "M", "3"}, {"C", "N", "4"}},
         "[A]\nK=1\n[B]\nL=2\nM=3\n[C]\nN=4\n"},
        {"a new section first, then a key of the last one", "[A]\r\nK=1", {{"B", "N", "1"}, {"A", "M", "2"}},
         "[A]\r\nK=1\r\nM=2\r\n[B]\r\nN=1\r\n"},
        {"CRLF, added before the blank lines ending the section", "[A]\r\nK=1\r\n\r\n[B]\r\nL=2\r\n",
         {{"A", "N", "5"}, {"B", "L", "6"}}, "[A]\r\nK=1\r\nN=5\r\n\r\n[B]\r\nL=6\r\n"},
        {"a changed key, then an added key of its section", "[A]\nK=1\nM=2\n\n[B]\nX=1\n",
         {{"A", "K", "9"}, {"A", "N", "3"}}, "[A]\nK=9\nM=2\nN=3\n\n[B]\nX=1\n"},
        {"a changed last line without its end, then an added key", "[A]\nK=1", {{"A", "K", "2"}, {"A", "N", "3"}},
         "[A]\nK=2\nN=3\n"},
        {"one key twice: its last value in the first one's place", "[A]\nX=0\n",
         {{"A", "k", "1"}, {"A", "N", "2"}, {"a", "K", "3"}}, "[A]\nX=0\nK=3\nN=2\n"},
        {"a comment ends a section, a line of no-break spaces does not", "[A]\nK=1\n; note\n\xC2\xA0 \xA0\n[B]\n",
         {{"A", "N", "2"}}, "[A]\nK=1\n; note\nN=2\n\xC2\xA0 \xA0\n[B]\n"},
        {"a key before any section is no key of a section", "K=0\n[A]\nX=1\n", {{"A", "K", "1"}},
         "K=0\n[A]\nX=1\nK=1\n"},
        {"lines past the sections written stay", "[A]\nK=1\n[B]\nK=2\n[A]\nK=3\n[C]\rK=4", {{"a", "k", "9"}},
         "[A]\nk=9\n[B]\nK=2\n[A]\nK=3\n[C]\rK=4"},
        {"a byte order mark alone", "\xEF\xBB\xBF", {{"A", "K", "1"}}, "\xEF\xBB\xBF[A]\nK=1\n"},
        {"lines added at the end end as the last line does", "\r\n\n", {{"A", "K", "1"}}, "\r\n\n[A]\nK=1\n"},
    };
    for (const auto& c : cases) {
        test::TestHome home;
        writeBytes(home.settingsFile(), c.before);
        ASSERT_TRUE(WriteIni(c.entries)) << c.what;
        EXPECT_EQ(fileBytes(home.settingsFile()), c.after) << c.what;
    }
}

TEST(IniStore, ReadsAnyLineEndAndBytesThatAreNotUtf8AsLatin1)
{
    test::TestHome home;
    // Lines may end with CR, CRLF or LF. Within one value, valid UTF-8 sequences are decoded and
    // any other byte is read as Latin-1, and so is a sequence cut short at the end.
    writeBytes(home.settingsFile(), "\xEF\xBB\xBF[Data1]\rCaption1=M\xFCller\r\nCaption2=M\xC3\xBCller\nCaption3=\xC3\xBC\xFC\xC3\r"
                                    "[Account1]\rCaption=Stock\r");
    const ReadCase cases[] = {
        {"Latin-1 byte", "Data1", "Caption1", "", QString::fromUtf8("Müller")},
        {"UTF-8", "Data1", "Caption2", "", QString::fromUtf8("Müller")},
        {"both, and a cut-short sequence", "Data1", "Caption3", "", QString::fromUtf8("üüÃ")},
        {"a section after CR lines", "Account1", "Caption", "d", "Stock"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadIni(c.section, c.key, c.def), c.expected) << c.what;
}

TEST(IniStore, NamesTheFileCannotHoldAreRefusedAndNothingIsWritten)
{
    test::TestHome home;
    const QByteArray before = "[A]\nK=1\n";
    writeBytes(home.settingsFile(), before);
    // Refused names: a section that holds ']', '=' or a CR; a key that holds '=' or a line break;
    // an empty name; a key that starts with a blank, ';' or '['.
    const std::pair<QString, QString> names[] = {
        {"A]", "K"}, {"A", "K=1"}, {"A", "K\nX"}, {"A\r", "K"}, {"", "K"}, {"A", ""},
        {"A", " K"}, {"A", ";K"}, {"A", "[K"}, {"A=B", "K"},
    };
    for (const auto& [section, key] : names) {
        EXPECT_FALSE(WriteIni(section, key, "v")) << qPrintable(section) << " / " << qPrintable(key);
        // One bad entry refuses the whole save, so the good entry A/Good is not written either and
        // the bytes stay the same.
        EXPECT_FALSE(WriteIni({{"A", "Good", "v"}, {section, key, "v"}})) << qPrintable(key);
        EXPECT_EQ(fileBytes(home.settingsFile()), before);
    }
}

TEST(IniStore, ASaveRemovesOnlyTheTemporaryFileThatAnInterruptedSaveLeft)
{
    test::TestHome home;
    const QString folder = QFileInfo(home.settingsFile()).absolutePath();
    writeBytes(home.settingsFile(), "[A]\nK=1\n");
    const QString leftover = "LDG.ini.ledgora-save";
    // The user's own files, some named like the temporary files of other writers.
    const QStringList users = {"LDG.ini.backup", "LDG.ini.old123", "LDG.ini.AbCdEf", "LDG.ini.bak",
                               "LDG.ini.ledgora-save.keep", "Other.ini.AbCdEf", "notes.txt"};
    for (const QString& name : users + QStringList{leftover})
        writeBytes(folder + "/" + name, "the user's " + name.toUtf8());

    ASSERT_TRUE(WriteIni("A", "K", "2"));

    EXPECT_EQ(ReadIni("A", "K", ""), "2");
    QStringList expected = users + QStringList{"LDG.ini"};
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString& name : users)
        EXPECT_EQ(fileBytes(folder + "/" + name), "the user's " + name.toUtf8()) << qPrintable(name);
}

TEST(IniStore, ASaveReplacesTheFileALinkPointsToAndKeepsItsPermissions)
{
    test::TestHome home;
    // The settings path is a link into another folder, and the target is readable and writable by
    // its owner only.
    const QString target = home.root() + "/synced/settings.ini";
    writeBytes(target, "[A]\nK=1\n");
    const auto privateFile = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(target, privateFile));
    QDir().mkpath(QFileInfo(home.settingsFile()).absolutePath());
    ASSERT_TRUE(QFile::link(target, home.settingsFile()));

    ASSERT_TRUE(WriteIni("A", "K", "2"));

    // The link stays a link and the target gets the new bytes. Qt also reports the ReadUser and
    // WriteUser bits for a file of the current user, so those are masked off before the owner bits
    // are compared. No temporary file may remain beside the target.
    EXPECT_TRUE(QFileInfo(home.settingsFile()).isSymLink());
    EXPECT_EQ(fileBytes(target), "[A]\nK=2\n");
    EXPECT_EQ(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser), privateFile);
    EXPECT_EQ(QDir(home.root() + "/synced").entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

TEST(IniStore, AReadPassParsesTheFileOnceAndGivesWhatSingleReadsGive)
{
    test::TestHome home;
    home.writeSettings(kFile);
    const ReadCase cases[] = {
        {"plain value", "Account1", "Caption", "x", "Stock Account"},
        {"other case", "ACCOUNT2", "CAPTION", "x", "Padded Name"},
        {"present and empty", "Account2", "Empty", "default", ""},
        {"quotes", "Account2", "Quoted", "", "  quoted value "},
        {"missing key", "Account1", "Nothing", "the default", "the default"},
        {"missing section", "Account9", "Caption", "d", "d"},
        {"a key of another section", "Account1", "Empty", "d", "d"},
    };
    // fileReadCount counts reads of the file. Inside the pass, three rounds of seven reads must
    // cost exactly one.
    const int before = IniFile::fileReadCount();
    {
        IniReadPass pass;
        for (int round = 0; round < 3; ++round)
            for (const ReadCase& c : cases)
                EXPECT_EQ(ReadIni(c.section, c.key, c.def), c.expected) << c.what;
        EXPECT_EQ(IniFile::fileReadCount() - before, 1);
        // A write during the pass is seen by the reads after it.
        ASSERT_TRUE(WriteIni("Account1", "Caption", "Renamed"));
        EXPECT_EQ(ReadIni("Account1", "Caption", ""), "Renamed");
    }
    // After the pass every read goes to the file again.
    home.writeSettings("[Account1]\nCaption=Edited outside\n");
    EXPECT_EQ(ReadIni("Account1", "Caption", ""), "Edited outside");
}

TEST(IniStore, AWriteThatFailsMidwayLeavesTheFileAsItWas)
{
    test::TestHome home;
    const QByteArray before = "[Account1]\r\nCaption=Kept\r\n";
    writeBytes(home.settingsFile(), before);
    // The file size limit makes the new file's write fail partway.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = WriteIni("Account1", "Caption", QString(200, QLatin1Char('L')));
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(home.settingsFile()), before);
    EXPECT_EQ(ReadIni("Account1", "Caption", ""), "Kept");
}

// The mark that may open the file is no part of its text; a value that begins
// with U+FEFF keeps it, read and written.
TEST(IniStore, AValueThatBeginsWithU_FEFFKeepsIt)
{
    test::TestHome home;
    // The mark at the start of the file is no part of the text, but the one at the start of
    // Caption1's value is. The save keeps the file's mark and writes the value's mark as its UTF-8
    // bytes.
    writeBytes(home.settingsFile(), "\xEF\xBB\xBF[Data1]\nCaption1=\xEF\xBB\xBFx\nCaption2=y\n");
    EXPECT_EQ(ReadIni("Data1", "Caption1", ""), QStringView(u"\uFEFFx").toString());
    ASSERT_TRUE(WriteIni("Data1", "Caption2", QStringView(u"\uFEFFz").toString()));
    QFile file(home.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF[Data1]\nCaption1=\xEF\xBB\xBFx\nCaption2=\xEF\xBB\xBFz\n"));
    EXPECT_EQ(ReadIni("Data1", "Caption2", ""), QStringView(u"\uFEFFz").toString());
}

namespace {

// Bytes the heap holds now (AddressSanitizer keeps its own heap).
long long heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer, the sanitizer's own count of allocated bytes.
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    // uordblks counts bytes in use from the arena and hblkhd counts blocks mapped on their own.
    // Together they give the bytes handed out.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

// Sections "[Section0]" to "[Section49999]", each of one key "Key=value <n>".
QByteArray manySmallSections()
{
    QByteArray text;
    // Each section adds "[SectionN]\nKey=value N\n", so section 49999 is the last in the file.
    for (int i = 0; i < 50000; ++i)
        text += QByteArray("[Section") + QByteArray::number(i) + "]\nKey=value " + QByteArray::number(i) + "\n";
    return text;
}

}  // namespace

// Names found by their first non-blank character, blanks of any kind trimmed,
// compared by case folding; a section named twice is one section.
TEST(IniStore, FindsNamesWhateverTheirBlanksAndAnySectionNamedTwice)
{
    test::TestHome home;
    // The file covers a key before any section, a section named twice in different case and
    // padding, a tab before a header and text after its bracket, a comment line, a line without
    // '=', '=' inside a section name, a header without its bracket, no-break and ideographic
    // blanks, non-ASCII names, and empty names.
    writeBytes(home.settingsFile(),
               "K0=before any section\n"
               "[Dup]\nA=first\nA=second of the same section\n"
               "[Other]\nA=other\n"
               "[ dup ]\nA=third\nB=from the second Dup\n"
               "\t[Tabbed]  after the bracket\n  Key With Blanks  = v1 \n;Commented=x\nno equals sign\n"
               "[a=b]\nc=in a=b\n"
               "[NoClose  \nK=open\n"
               "\xC2\xA0[Nbsp]\n\xA0Key=after a Latin-1 no-break space\n"
               "[\xE3\x80\x80Ideo\xE3\x80\x80]\nK=ideographic blanks\n"
               "[M\xFCller]\n\xE2\x84\xAA=Kelvin sign\nSch\xC3\xB6n=UTF-8 name\n"
               "[Empty]\n=no name\n"
               "[]\nK=nameless section\n");
    // Within one name, the first of a key wins. A second header naming the same section only adds
    // keys. Text after ']' is ignored, while a header without ']' still names its section. Keys
    // before the first header belong to no section, not even the empty-named one.
    const ReadCase cases[] = {
        {"the first of a key wins", "Dup", "A", "", "first"},
        {"a section named twice", "DUP", "b", "", "from the second Dup"},
        {"another section", "other", "a", "", "other"},
        {"tab before a header, text after its bracket", "TABBED", "key with blanks", "", "v1"},
        {"a comment is no key", "Tabbed", ";Commented", "d", "d"},
        {"a line without '='", "Tabbed", "no equals sign", "d", "d"},
        {"'=' inside a section name", "A=B", "C", "", "in a=b"},
        {"a header without its bracket", "noclose", "k", "", "open"},
        {"no-break spaces", "NBSP", "KEY", "", "after a Latin-1 no-break space"},
        {"ideographic spaces", "ideo", "k", "", "ideographic blanks"},
        {"Latin-1 section, folded key", QString::fromUtf8("MÜLLER"), "k", "", "Kelvin sign"},
        {"UTF-8 key name", QString::fromUtf8("müller"), QString::fromUtf8("SCHÖN"), "", "UTF-8 name"},
        {"an empty key name", "empty", "", "d", "no name"},
        {"an empty section name", "", "K", "d", "nameless section"},
        {"keys before any section belong to none", "", "K0", "d", "d"},
    };
    // Every case runs once without a pass and once inside one, so both ways of reading must agree.
    for (const bool inPass : {false, true}) {
        std::optional<IniReadPass> pass;
        if (inPass)
            pass.emplace();
        for (const ReadCase& c : cases)
            EXPECT_EQ(ReadIni(c.section, c.key, c.def), c.expected) << c.what << (inPass ? " (in a pass)" : "");
    }
}

// A file of many small sections costs the reads about its own size in memory:
// no table is built per section.
TEST(IniStore, AFileOfManySectionsIsHeldAtAboutItsOwnSize)
{
    test::TestHome home;
    const QByteArray text = manySmallSections();
    writeBytes(home.settingsFile(), text);
    // Measured before the pass parses the file. The pass lives until the end of the test, so its
    // parse is still held when the heap is measured again.
    const long long before = heapInUse();
    IniReadPass pass;
    EXPECT_EQ(ReadIni("section49999", "KEY", ""), "value 49999");
    EXPECT_EQ(ReadIni("Section7", "Key", ""), "value 7");
    const long long held = heapInUse() - before;
    // The bound of three times the file size leaves room for the parse and the two values read.
    EXPECT_LT(held, 3 * text.size()) << "the file is " << text.size() << " bytes";
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The most the heap held above where it stood when a HeapPeak began, while it lived.
class HeapPeak {
public:
    // The hooks are installed only once, through a static local. The counters are static, so one
    // HeapPeak should watch at a time, and each new one resets them to 0.
    HeapPeak()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(allocated, released) != 0;
        EXPECT_TRUE(installed);
        held_ = peak_ = 0;
        watching_ = true;
    }
    ~HeapPeak() { watching_ = false; }
    long long bytes() const { return peak_; }

private:
    static void allocated(const volatile void*, std::size_t size)
    {
        if (!watching_)
            return;
        // held_ grows by the allocation. The loop raises peak_ to now unless peak_ is already at
        // least now. When compare_exchange_weak fails, it loads the current peak_ into peak and
        // the test repeats.
        const long long now = held_ += static_cast<long long>(size);
        for (long long peak = peak_; now > peak && !peak_.compare_exchange_weak(peak, now);) {
        }
    }
    static void released(const volatile void* p)
    {
        // The release hook gets no size, so the sanitizer is asked for it. Blocks allocated before
        // watching began are subtracted too, so held_ can drop below 0. The peak is measured from
        // where watching began.
        if (watching_)
            held_ -= static_cast<long long>(__sanitizer_get_allocated_size(p));
    }
    static inline std::atomic<bool> watching_{false};
    static inline std::atomic<long long> held_{0}, peak_{0};
};
#endif

}  // namespace

// A save of a file of many small sections costs about a copy of the file in
// memory: no table is built per line or per section.
TEST(IniStore, ASaveOfAFileOfManySectionsHoldsAboutTwoCopiesOfIt)
{
#if !defined(__SANITIZE_ADDRESS__)
    // Without AddressSanitizer there are no allocation hooks, so the test is skipped.
    GTEST_SKIP() << "the heap's peak is watched through AddressSanitizer's allocation hooks";
#else
    test::TestHome home;
    const QByteArray text = manySmallSections();
    writeBytes(home.settingsFile(), text);
    long long peak = 0;
    {
        HeapPeak heap;
        // The three entries change a key in the middle of the file, add a key to the last section
        // and add a new section. Section49999 is last, so its added key and the new section both
        // land at the end of the file.
        ASSERT_TRUE(WriteIni({{"Section25000", "Key", "changed"}, {"Section49999", "Added", "1"}, {"New", "Key", "2"}}));
        peak = heap.bytes();
    }
    // The old bytes, the new ones and little else.
    EXPECT_LT(peak, 3 * text.size()) << "the file is " << text.size() << " bytes";
    QByteArray expected = text;
    expected.replace("Key=value 25000\n", "Key=changed\n").append("Added=1\n[New]\nKey=2\n");
    EXPECT_EQ(fileBytes(home.settingsFile()), expected);
#endif
}
