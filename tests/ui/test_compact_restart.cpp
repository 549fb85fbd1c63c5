// " Compact and Repair Database ": the main window is unloaded, the database file
// compacted and the window loaded anew, under the owner that outlives it.
#include "app/Entry.h"
#include "window/Form1.h"
#include "window/MainWindowHost.h"
#include "window/StatusBar.h"
#include "commands/Compaction.h"
#include "commands/MainCommands.h"
#include "settings/AppPaths.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "widgets/MessageBoxes.h"
#include "desktop/SingleInstance.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

const QString kRestart = "Are You Sure Ledgora will Be Restarted ? ";
const QString kCompleted = "Database Maintenance Process is Completed ! ";

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A message as the user saw it, with what the main window showed at that moment.
struct Seen {
    ShownMessage message;
    bool windowShown = false;
    int account1Records = -1;  // records in account 1's grid; -1 when not loaded
};

class CompactRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        home.writeSettings("[Account1]\nCaption=Depot\n[RowType1]\nType=Sort Z to A The Records\n"
                           "[RowTypeTable1]\nTable=Stock Code\n");
        home.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                     "INSERT INTO table1 (a1, a2) SELECT printf('%03d', i), hex(randomblob(200)) FROM n");
        home.addRecords(2, {{"seller"}});
        home.execute("DELETE FROM table1 WHERE a21 > 100");
        database = home.databaseFile();
        setMessageResponder([this](const ShownMessage& m) {
            Form1* form = host ? host->form() : nullptr;
            seen.push_back({m, form && form->isVisible(),
                            form && form->DataGrid1->dataSource() ? form->Adodc1->recordCount() : -1});
            return answerYes;
        });
        host = std::make_unique<MainWindowHost>();
    }
    void TearDown() override
    {
        host.reset();
        setMessageResponder({});
    }

    // Clicks " Compact and Repair Database " and lets the work that follows the
    // click run.
    void clickCompact()
    {
        Toolbar1_ButtonClick(*host->form(), 19);
        QCoreApplication::sendPostedEvents(host.get(), QEvent::MetaCall);
    }

    test::TestHome home;
    QString database;
    std::vector<Seen> seen;
    bool answerYes = true;
    std::unique_ptr<MainWindowHost> host;
};

}  // namespace

TEST_F(CompactRestart, YesCompactsAndShowsANewlyLoadedWindowThenTheCompletion)
{
    SingleInstance lock(instanceLockPath());
    ASSERT_TRUE(lock.acquire());
    const qint64 sizeBefore = QFileInfo(database).size();
    QPointer<Form1> old = host->form();
    // Unsaved choices and a moved record, which the restart forgets.
    old->SSTab1->setCurrentIndex(1);
    old->p1->select(0);
    old->Adodc1->moveLast();

    clickCompact();

    EXPECT_TRUE(old.isNull());
    Form1* form = host->form();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->SSTab1->currentIndex(), 0);
    EXPECT_EQ(form->accountName(form->account(1)), "Depot");
    EXPECT_EQ(form->p1->text(), "Sort Z to A The Records");
    EXPECT_EQ(form->Adodc1->field("a1"), "100");  // reloaded in its saved order
    EXPECT_EQ(form->DataGrid2->dataSource(), nullptr);
    EXPECT_EQ(form->host, host.get());

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message.kind, MessageKind::Question);
    EXPECT_EQ(seen[0].message.text, kRestart);
    EXPECT_EQ(seen[0].message.title, "Ledgora");
    EXPECT_EQ(seen[1].message.kind, MessageKind::Warning);
    EXPECT_EQ(seen[1].message.text, kCompleted);
    EXPECT_TRUE(seen[1].windowShown);
    EXPECT_EQ(seen[1].account1Records, 100);

    EXPECT_LT(QFileInfo(database).size(), sizeBefore);
    EXPECT_FALSE(QFileInfo::exists(temporaryDatabasePath(database)));
    EXPECT_EQ(home.columnValues(1).size(), 100);
    EXPECT_EQ(home.columnValues(2), QStringList{"seller"});
    // The program kept its single-copy lock throughout.
    EXPECT_FALSE(SingleInstance(instanceLockPath()).acquire());
}

TEST_F(CompactRestart, NoChangesNothing)
{
    answerYes = false;
    const QByteArray original = fileBytes(database);
    QPointer<Form1> form = host->form();
    form->SSTab1->setCurrentIndex(2);
    seen.clear();  // the switch to an empty account's tab warns of it

    clickCompact();

    EXPECT_EQ(host->form(), form.data());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->SSTab1->currentIndex(), 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message.text, kRestart);
    EXPECT_EQ(fileBytes(database), original);
    EXPECT_FALSE(QFileInfo::exists(temporaryDatabasePath(database)));
}

TEST_F(CompactRestart, AFailureLeavesTheDatabaseAsItWasAndWarnsOverTheNewWindow)
{
    // A folder that cannot be removed stands where the temporary file goes.
    const QString temporary = temporaryDatabasePath(database);
    ASSERT_TRUE(QDir().mkpath(temporary));
    QFile blocker(temporary + "/keep");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray original = fileBytes(database);

    clickCompact();

    EXPECT_EQ(fileBytes(database), original);
    ASSERT_NE(host->form(), nullptr);
    EXPECT_TRUE(host->form()->isVisible());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].message.kind, MessageKind::Warning);
    EXPECT_NE(seen[1].message.text, kCompleted);
    EXPECT_TRUE(seen[1].message.text.startsWith("The Database Could Not Be Compacted ! \r" + database))
        << seen[1].message.text.toStdString();
    EXPECT_TRUE(seen[1].message.text.contains(temporary));
    EXPECT_TRUE(seen[1].windowShown);
    EXPECT_EQ(seen[1].account1Records, 100);
}

// A compaction killed midway leaves its temporary file, as large as the database,
// and may leave that file's journal: the next start removes both (beside the
// database, or beside the file a link to it points to) and nothing else, and only
// a copy that holds the lock does.
TEST(CompactionLeftover, TheNextStartRemovesTheTemporaryDatabaseAndNothingElse)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked database" : "plain database");
        test::TestHome home;
        home.addRecords(1, {{"kept"}});
        const QString database = home.databaseFile();
        QString fileFolder = QFileInfo(database).path();
        if (linked) {
            fileFolder = home.root() + "/other disk";
            QDir().mkpath(fileFolder);
            ASSERT_TRUE(QFile::rename(database, fileFolder + "/Books.db"));
            ASSERT_TRUE(QFile::link(fileFolder + "/Books.db", database));
        }
        QStringList leftovers;
        for (const QString& folder : {QFileInfo(database).path(), fileFolder})
            leftovers << folder + "/Temporary Database.db" << folder + "/Temporary Database.db-journal";
        const QStringList users = {fileFolder + "/Temporary Database.db.keep",
                                   fileFolder + "/temporary database.db",
                                   fileFolder + "/Database.db.bak",
                                   fileFolder + "/Temporary Database.db-journal.keep",
                                   fileFolder + "/temporary database.db-journal",
                                   fileFolder + "/Temporary Database.db-wal"};
        for (const QString& path : leftovers + users) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("copy cut short");
        }
        test::MessageRecorder messages;
        {
            // While another copy runs, it may be compacting: its file stays.
            SingleInstance running(instanceLockPath());
            ASSERT_TRUE(running.acquire());
            SingleInstance second(instanceLockPath());
            EXPECT_EQ(Main(second), nullptr);
            for (const QString& path : leftovers)
                EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
        }
        SingleInstance instance(instanceLockPath());
        const auto host = Main(instance);
        ASSERT_NE(host, nullptr);
        for (const QString& path : leftovers)
            EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
        for (const QString& path : users)
            EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
        EXPECT_EQ(host->form()->Adodc1->recordCount(), 1);
        EXPECT_EQ(QFileInfo(database).isSymLink(), linked);
    }
}

// Compaction writes plain files only: a link under a leftover's name is the user's,
// whether it leads to a file or nowhere, and the start leaves it and its file alone.
TEST(CompactionLeftover, TheStartLeavesLinksOfThoseNamesAlone)
{
    for (const bool journalDangles : {false, true}) {
        SCOPED_TRACE(journalDangles ? "journal name dangles" : "database name dangles");
        test::TestHome home;
        const QString folder = QFileInfo(home.databaseFile()).path();
        QDir().mkpath(folder);
        const QString target = home.root() + "/notes.db";
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
        file.close();
        const QString temporary = folder + "/Temporary Database.db";
        const QString journal = temporary + "-journal";
        const QString toFile = journalDangles ? temporary : journal;
        const QString dangling = journalDangles ? journal : temporary;
        ASSERT_TRUE(QFile::link(target, toFile));
        ASSERT_TRUE(QFile::link(home.root() + "/gone.db", dangling));

        SingleInstance instance(instanceLockPath());
        const auto host = Main(instance);
        ASSERT_NE(host, nullptr);
        for (const QString& link : {toFile, dangling})
            EXPECT_TRUE(QFileInfo(link).isSymLink()) << qPrintable(link);
        EXPECT_EQ(QFileInfo(toFile).symLinkTarget(), target);
        EXPECT_EQ(fileBytes(target), "the user's own");
    }
}
