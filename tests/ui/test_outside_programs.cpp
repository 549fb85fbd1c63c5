// The text editor, the calculator and the home page from the toolbar.
#include "window/Form1.h"
#include "commands/MainCommands.h"
#include "commands/OutsidePrograms.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

// PATH points at a folder of the test's own while it lives.
class TestPath {
public:
    // Saves PATH before putting the temporary folder in its place alone, so while a TestPath lives
    // only programs added to that folder can be found; the destructor puts the saved value back,
    // so each loop case in the warning test starts again from the real PATH.
    TestPath() : old_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toUtf8()); }
    ~TestPath() { qputenv("PATH", old_); }

    // A stand-in program that appends its argument count to `log`.
    void addProgram(const QString& name, const QString& log, bool executable = true) const
    {
        // The script is written into the temporary folder under the name the program lookup should
        // find.
        QFile file(dir_.filePath(name));
        // An ASSERT in a void function returns from addProgram only; the calling test keeps
        // running.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each run appends one line of its name and $#, its argument count, so "gedit 0" means
        // gedit was started with no arguments; the log path is single-quoted so a path with spaces
        // stays one word.
        file.write(QStringLiteral("#!/bin/sh\necho \"%1 $#\" >> '%2'\n").arg(name, log).toUtf8());
        file.close();
        // Without the owner's execute bit the file sits on PATH but cannot be run, which the
        // warning test's second case needs.
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    QString folder() const { return dir_.path(); }

private:
    // QTemporaryDir removes the folder and its scripts when the TestPath is destroyed.
    QTemporaryDir dir_;
    QByteArray old_;
};

// A log that does not exist yet reads as no lines, so polling before any program has run is
// harmless.
QStringList logLines(const QString& log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Receives the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // setUrlHandler calls this slot by its name, "open".
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

TEST(OutsidePrograms, AFoundProgramIsStartedWithNoArgumentsEachClick)
{
    test::TestHome home;
    test::MessageRecorder messages;
    TestPath path;
    const QString log = QDir(home.root()).filePath("started.log");
    // The first of the known names found on the PATH is the one started.
    path.addProgram("kate", log);
    path.addProgram("gedit", log);
    path.addProgram("xcalc", log);
    Form1 form;
    form.SSTab1->setCurrentIndex(Form1::VisualSettingsPage);  // they work on every page

    // Two clicks on button 21 must give two separate starts, and 22 the calculator.
    Toolbar1_ButtonClick(form, 21);
    Toolbar1_ButtonClick(form, 21);
    Toolbar1_ButtonClick(form, 22);
    // The programs run on their own; wait until all three have written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logLines(log).size() == 3; }, 20000));
    QStringList lines = logLines(log);
    // Sorted because the processes can write in any order.
    lines.sort();
    EXPECT_EQ(lines, QStringList({"gedit 0", "gedit 0", "xcalc 0"}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST(OutsidePrograms, AProgramThatCannotBeStartedGivesItsWarning)
{
    struct Case {
        const char* what;
        bool standInPresent;
    } cases[] = {{"none on the PATH", false}, {"one that is not executable", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        test::MessageRecorder messages;
        TestPath path;
        const QString log = QDir(home.root()).filePath("started.log");
        if (c.standInPresent) {
            path.addProgram("gedit", log, false);
            path.addProgram("gnome-calculator", log, false);
        }
        Form1 form;
        Toolbar1_ButtonClick(form, 21);
        Toolbar1_ButtonClick(form, 22);
        // Each of the two clicks gives exactly one warning and nothing else.
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning);
        EXPECT_EQ(messages.shown()[0].title, "Ledgora");
        EXPECT_EQ(messages.shown()[0].text, "Notepad Application cannot Be Found ! ");
        EXPECT_EQ(messages.shown()[1].text, "Calculator Application cannot Be Found ! ");
        // A failed start leaves the window as it was, unlike the home page, which minimises it.
        EXPECT_FALSE(form.isMinimized());
        // No script ran: absent in the first case, not executable in the second.
        EXPECT_TRUE(logLines(log).isEmpty());
    }
}

TEST(OutsidePrograms, TheHomePageOpensAndTheWindowMinimises)
{
    test::TestHome home;
    test::MessageRecorder messages;
    UrlCatcher catcher;
    // With a handler for "https", QDesktopServices::openUrl hands such URLs to catcher.open
    // instead of the desktop's browser.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    Form1 form;
    // The window is shown first so that being minimised afterwards is a real state change.
    form.show();
    form.SSTab1->setCurrentIndex(Form1::AdvancedSearchingPage);

    Toolbar1_ButtonClick(form, 24);

    // Unset before the assertions so a failing ASSERT cannot leave the handler pointing at the
    // local catcher once it is gone.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(kHomePageAddress));
    EXPECT_TRUE(catcher.opened[0].isValid());
    EXPECT_TRUE(form.isMinimized());
    EXPECT_TRUE(messages.shown().empty());
}

#include "test_outside_programs.moc"
