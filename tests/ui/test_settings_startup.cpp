// The settings pages as the load leaves them: the Account Settings lists, the
// Input - Output lists and the currency slots, from no file and from saved keys.
#include "settings_kit.h"

#include "widgets/DataGrid.h"
#include "widgets/TypingLimit.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"
#include "support/TimeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

namespace {

// Reads the account's kUserFieldCount grid captions, which the currency and input-output lists
// repeat after their first item.
QStringList captions(const Account& account)
{
    QStringList texts;
    for (int column = 0; column < kUserFieldCount; ++column)
        texts << account.grid->columnCaption(column);
    return texts;
}

// Checks that all three boxes are enabled. This is not the inverse of slotDisabled: a slot with
// mixed states fails both checks.
bool slotEnabled(const CurrencySlotBoxes& slot)
{
    return slot.title->isEnabled() && slot.rate->isEnabled() && slot.operation->isEnabled();
}

bool slotDisabled(const CurrencySlotBoxes& slot)
{
    return !slot.title->isEnabled() && !slot.rate->isEnabled() && !slot.operation->isEnabled();
}

// Creates a FIFO with owner read and write (0600) in place of the settings file. It returns false
// if one cannot be made, for example when the path already exists.
bool makePipe(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Makes the path a symbolic link to /dev/zero, which never reaches end of file when read.
bool makeLinkToDevZero(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

}  // namespace

TEST(SettingsStartup, WithoutASettingsFileEverySlotIsOffAndNoFileIsWritten)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    const QStringList kinds = {"Change Account Name", "Change Main Table Name", "Change Table Names",
                               "Change Table Lenghts"};
    for (Account& account : form.accounts()) {
        const AccountSettingsControls& s = account.settings;
        EXPECT_EQ(items(*s.kind), kinds);
        EXPECT_EQ(s.kind->text(), "Please Select a Setting !");
        // The table list always has 20 items, named "(n) ..." in order. At start it is hidden and
        // shows its prompt.
        EXPECT_EQ(s.column->count(), 20);
        EXPECT_EQ(s.column->itemText(0), "(1) First Table");
        EXPECT_EQ(s.column->itemText(11), "(12) Twelfth Table");
        EXPECT_EQ(s.column->itemText(19), "(20) Twentieth Table");
        EXPECT_EQ(s.column->text(), "Please Select a Table !");
        EXPECT_FALSE(s.column->isVisibleTo(s.column->parentWidget()));
        // At start the name box and its save button are visible, while the width box and its save
        // button are hidden.
        EXPECT_TRUE(s.nameBox->isVisibleTo(s.nameBox->parentWidget()));
        EXPECT_FALSE(s.widthBox->isVisibleTo(s.widthBox->parentWidget()));
        EXPECT_TRUE(s.saveNames->isVisibleTo(s.saveNames->parentWidget()));
        EXPECT_FALSE(s.saveWidths->isVisibleTo(s.saveWidths->parentWidget()));
        EXPECT_EQ(typingLimit(s.nameBox), 20);
        EXPECT_EQ(typingLimit(s.widthBox), 10);

        // Item 0 is "No Input - Output", so item k is grid column k counted from 1.
        EXPECT_EQ(items(*account.inputOutput.list), QStringList("No Input - Output") + captions(account));
        EXPECT_EQ(account.inputOutput.list->currentIndex(), 0);
        for (const CurrencySlotBoxes& slot : account.currency.slot) {
            // Item 0 means off. An off slot has its title, rate and operation boxes disabled,
            // while its table list stays usable.
            EXPECT_EQ(items(*slot.table), QStringList("No Currency") + captions(account));
            EXPECT_EQ(slot.table->currentIndex(), 0);
            EXPECT_EQ(items(*slot.operation), QStringList({" * ", " / "}));
            EXPECT_EQ(slot.operation->currentIndex(), -1);
            EXPECT_EQ(slot.title->text(), "");
            EXPECT_EQ(slot.rate->text(), "");
            EXPECT_TRUE(slotDisabled(slot));
            EXPECT_TRUE(slot.table->isEnabled());
        }
        EXPECT_EQ(account.innerStrip->currentIndex(), SearchPage);
    }
    EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "Currency Disabled");
    EXPECT_EQ(panel(form, StatusBar::SecondCurrencyPanel), "Currency Disabled");
    // With every slot off, the timer stays stopped.
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_FALSE(home.settingsFileExists());
    EXPECT_TRUE(messages.shown().empty());
}

TEST(SettingsStartup, ControlsCarryTheirDesignNames)
{
    test::TestHome home;
    Form1 form;
    const char* names[] = {"Combo2", "Combo5", "Text46", "Text47", "Command3", "Command4", "Ino1", "Inob1",
                           "c1", "c2", "c3", "c4", "u1", "u2", "u3", "u4", "curbut",
                           "Combo11", "Combo12", "Text50", "Text51", "Command30", "Command6", "Ino3", "Inob3",
                           "c111", "c222", "c333", "c444", "u111", "u222", "u333", "u444", "curbuttt"};
    for (const char* name : names)
        EXPECT_NE(form.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // These checks tie design names to members: "c33" is account 2's first-slot rate box, and
    // "Command29" is account 2's name save button.
    EXPECT_EQ(form.findChild<QWidget*>("c33"), form.account(2).currency.slot[0].rate);
    EXPECT_EQ(form.findChild<QWidget*>("Command29"), form.account(2).settings.saveNames);
    const CurrencySlotBoxes& slot = form.account(3).currency.slot[1];
    EXPECT_EQ(slot.table->toolTip(), " Table Box ");
    EXPECT_EQ(slot.title->toolTip(), " Title Box ");
    EXPECT_EQ(slot.rate->toolTip(), " Currency Value Box ");
    EXPECT_EQ(slot.operation->toolTip(), " Mathematical Process Box ");
    EXPECT_EQ(typingLimit(slot.title), 15);
    EXPECT_EQ(typingLimit(slot.rate), 10);
    for (QWidget* box : {static_cast<QWidget*>(slot.table), static_cast<QWidget*>(slot.rate),
                         static_cast<QWidget*>(form.account(1).settings.nameBox)})
        EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus);  // no tab stops
}

struct StoredSlotCase {
    const char* what;
    QString value1, value2, value3, value4;  // "<none>": key absent
    int table, operation;
    QString title, rate;
    bool enabled;  // title, rate and operation boxes
    bool timer;
};

TEST(SettingsStartup, StoredSlotsComeBackAndUnusableIndexesCountAsDefaults)
{
    // value1 to value4 are written as Value5 to Value8 of [Currency2], which the checks read as
    // account 2's second slot. Because item 0 is "No Currency", a stored "3" selects the third
    // caption ("Price"). A column that is off, not a number, empty or past 20 reads as 0 and
    // clears the boxes. A bad operation only leaves the operation unset (-1).
    const StoredSlotCase cases[] = {
        {"column 3, comma rate", "3", "Euro", "1,5", "0", 3, 0, "Euro", "1,5", true, true},
        {"column 20, divide", "20", "x", "2", "1", 20, 1, "x", "2", true, true},
        {"no choice keeps the boxes", "-1", "T", "7", "-1", -1, -1, "T", "7", true, true},
        {"off: stored values not shown", "0", "Euro", "1,5", "1", 0, -1, "", "", false, false},
        {"column not a number", "abc", "Euro", "1", "0", 0, -1, "", "", false, false},
        {"column past the list", "21", "Euro", "1", "0", 0, -1, "", "", false, false},
        {"column empty", "", "Euro", "1", "0", 0, -1, "", "", false, false},
        {"operation outside its list", "2", "Euro", "1", "5", 2, -1, "Euro", "1", true, true},
        {"operation not a number", "2", "Euro", "1", "x", 2, -1, "Euro", "1", true, true},
    };
    for (const StoredSlotCase& c : cases) {
        test::TestHome home;
        home.writeSettings(QStringLiteral("[Data2]\nCaption3=Price\n[Currency2]\nValue5=%1\nValue6=%2\nValue7=%3\n"
                                          "Value8=%4\n")
                               .arg(c.value1, c.value2, c.value3, c.value4));
        Form1 form;
        const CurrencySlotBoxes& slot = form.account(2).currency.slot[1];
        EXPECT_EQ(slot.table->currentIndex(), c.table) << c.what;
        EXPECT_EQ(slot.operation->currentIndex(), c.operation) << c.what;
        EXPECT_EQ(slot.title->text(), c.title) << c.what;
        EXPECT_EQ(slot.rate->text(), c.rate) << c.what;
        // The expected state picks which check applies, so a slot in a mixed state fails in either
        // case.
        EXPECT_EQ(c.enabled ? slotEnabled(slot) : slotDisabled(slot), true) << c.what;
        EXPECT_EQ(form.Timer2->isActive(), c.timer) << c.what;
        if (c.table == 3) {
            EXPECT_EQ(slot.table->currentText(), "Price") << c.what;
        }
        // Slot 2 of accounts 1 and 3 is off: panel 3 reads "Currency Disabled".
        EXPECT_EQ(panel(form, StatusBar::SecondCurrencyPanel), "Currency Disabled") << c.what;
        // Account 2's first slot has no stored keys, so it must come up off.
        EXPECT_TRUE(slotDisabled(form.account(2).currency.slot[0])) << c.what;
    }
}

TEST(SettingsStartup, InputOutputListsShowTheStoredColumn)
{
    // A stored value from 1 to 20 selects that column, and spaces around it are ignored. A stored
    // -1 leaves no selection and empty text. Anything else, including 0, 21, -2, "x" and an empty
    // value, falls back to item 0.
    const struct {
        QString stored;
        int index;
        QString shown;
    } cases[] = {
        {"1", 1, "Stock Code"}, {"20", 20, "No Title13"}, {"-1", -1, ""}, {"0", 0, "No Input - Output"},
        {"21", 0, "No Input - Output"}, {"-2", 0, "No Input - Output"}, {"x", 0, "No Input - Output"},
        {"", 0, "No Input - Output"}, {" 7 ", 7, "Stock Sale Price"},
    };
    for (const auto& c : cases) {
        test::TestHome home;
        // Account 3's stored 2 shows its second caption. Account 2 has no key and stays at 0.
        home.writeSettings(QStringLiteral("[Input - Output1]\nIndex=%1\n[Input - Output3]\nIndex=2\n").arg(c.stored));
        Form1 form;
        EXPECT_EQ(form.account(1).inputOutput.list->currentIndex(), c.index) << qPrintable(c.stored);
        EXPECT_EQ(form.account(1).inputOutput.list->currentText(), c.shown) << qPrintable(c.stored);
        EXPECT_EQ(form.account(2).inputOutput.list->currentIndex(), 0);
        EXPECT_EQ(form.account(3).inputOutput.list->currentText(), "Customer's Name");
    }
}

// A named pipe as LDG.ini would keep the start waiting for a writer for good, and
// a link to /dev/zero would fill memory: the window comes up with the defaults.
TEST(SettingsStartup, ASettingsFileThatIsNoRegularFileStartsWithTheDefaults)
{
    const struct {
        const char* what;
        bool (*make)(const QString& path);
    } cases[] = {{"a named pipe", makePipe}, {"a link to /dev/zero", makeLinkToDevZero}};
    // The limit ends the test if a start or a save hangs, and doing() labels the step that was
    // running.
    test::TimeLimit limit(std::chrono::seconds(60));
    for (const auto& c : cases) {
        limit.doing(std::string("starting with LDG.ini ") + c.what);
        test::TestHome home;
        ASSERT_TRUE(c.make(home.settingsFile())) << c.what;
        test::MessageRecorder messages;
        Form1 form;
        showActive(form);
        EXPECT_TRUE(form.isVisible()) << c.what;
        EXPECT_EQ(form.accountName(form.account(1)), "Stock Account") << c.what;
        EXPECT_EQ(form.account(1).inputOutput.list->currentIndex(), 0) << c.what;
        EXPECT_EQ(panel(form, StatusBar::FirstCurrencyPanel), "Currency Disabled") << c.what;
        // The test checks that the file is still not a regular file, so the start did not replace
        // the pipe or link with a file of defaults.
        EXPECT_FALSE(QFileInfo(home.settingsFile()).isFile()) << c.what;
        EXPECT_TRUE(messages.shown().empty()) << c.what;
    }
}

// A pipe put in the file's place after the start is not waited on: the save ends
// with its warning and leaves the pipe to whoever put it there.
TEST(SettingsStartup, ASaveWhereAPipeTookTheFilesPlaceEndsWithItsWarning)
{
    test::TimeLimit limit(std::chrono::seconds(60));
    test::TestHome home;
    home.writeSettings("[Input - Output2]\nIndex=4\n");
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    Account& account = form.account(2);
    openPage(form, account, InputOutputPage);
    // Choose item 7 so the save has a changed value to write.
    choose(account.inputOutput.list, 7);
    // The settings file written by the start is replaced by a pipe, so the save meets a FIFO at
    // that path.
    ASSERT_TRUE(QFile::remove(home.settingsFile()));
    ASSERT_TRUE(makePipe(home.settingsFile()));

    limit.doing("saving the Input - Output page over a named pipe");
    QTest::mouseClick(account.inputOutput.save, Qt::LeftButton);

    EXPECT_EQ(messages.warnings(), QStringList{settingsWriteFailureText()});
    EXPECT_NE(panel(form, StatusBar::MessagePanel), " Input - Output Settings Saved !");
    // lstat is used so the check sees the path itself. The save must have left the FIFO in place.
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(home.settingsFile()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}
