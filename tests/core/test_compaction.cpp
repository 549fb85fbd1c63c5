// Compaction of the database file: the compact copy replaces the file only when it
// is complete; every failure leaves the file byte for byte as it was.
#include "commands/Compaction.h"
#include "database/Database.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

QByteArray fileBytes(const QString& path)
{
    // A file that cannot be opened reads as an empty array, so a missing database compares unequal
    // instead of stopping the test.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion in a void helper returns only from this helper; the calling test goes on
    // and reports the failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every record of the three tables, key included, one text per record.
QStringList allRecords(const QString& path)
{
    Database db(path);
    // A failed open is recorded but not fatal, so the comparison that follows fails instead of the
    // test aborting here.
    EXPECT_EQ(db.open(), "");
    QStringList records;
    for (int n = 1; n <= 3; ++n) {
        // Ordering by the key a21 makes the lists from before and after a compaction comparable
        // entry by entry.
        Statement st(db.handle(), QStringLiteral("SELECT * FROM table%1 ORDER BY a21").arg(n));
        while (st.step() == SQLITE_ROW) {
            // The table number leads each text, so equal fields in two tables still make two
            // distinct records.
            QStringList fields{QString::number(n)};
            for (int k = 0; k <= 20; ++k)
                fields << st.text(k);
            records << fields.join(QLatin1Char('|'));
        }
    }
    return records;
}

// A plain connection of another program, closed when it ends.
class Connection {
public:
    explicit Connection(const QString& path)
    {
        // Read-write without the create flag, so a missing file fails the open instead of making
        // an empty database.
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    // A temporary Connection therefore closes at the end of its statement, leaving its settings on
    // the file with no connection open.
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void run(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* db_ = nullptr;
};

// The names in a folder.
QStringList entries(const QString& folder)
{
    // Hidden and system names are listed too, so a leftover journal, log or shared-memory file
    // shows up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A database with records in all three tables, a third of the first table deleted,
// so that the file holds free pages.
class Compaction : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recursive count yields 1..%1, and one record is inserted per number; a2 gets 300 hex
        // digits from 150 random bytes, which gives each record its bulk.
        const char* fill =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO table%2 (a1, a2, a7) SELECT 'record ' || i, hex(randomblob(150)), i FROM n";
        home.execute(QString::fromLatin1(fill).arg(600).arg(1));
        home.execute(QString::fromLatin1(fill).arg(40).arg(2));
        home.execute(QString::fromLatin1(fill).arg(3).arg(3));
        // Of keys 1..600 this removes the 196 multiples of 3 up to 590 and all of 591..600, 206 in
        // all, leaving 394 records and free pages behind.
        home.execute(QStringLiteral("DELETE FROM table1 WHERE a21 % 3 = 0 OR a21 > 590"));
        database = home.databaseFile();
        temporary = temporaryDatabasePath(database);
    }

    test::TestHome home;
    QString database, temporary;
};

}  // namespace

TEST_F(Compaction, TheCompactCopyReplacesTheFileWithEveryRecordAndTheKeySequence)
{
    const QStringList before = allRecords(database);
    const qint64 sizeBefore = QFileInfo(database).size();
    ASSERT_EQ(before.size(), 394 + 40 + 3);  // 590 minus its 196 multiples of 3

    // An empty text is success; any other text is the reason for a failure.
    EXPECT_EQ(CompactData(database, temporary), "");

    EXPECT_EQ(allRecords(database), before);
    // A smaller file shows that the free pages left by the deletion are gone.
    EXPECT_LT(QFileInfo(database).size(), sizeBefore);
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(temporary + "-journal"));
    EXPECT_EQ(temporary, QFileInfo(database).dir().filePath("Temporary Database.db"));
    // Keys keep rising past the deleted ones.
    home.execute("INSERT INTO table1 (a1) VALUES ('new')");
    Database db(database);
    ASSERT_EQ(db.open(), "");
    Statement st(db.handle(), "SELECT a21 FROM table1 WHERE a1 = 'new'");
    ASSERT_EQ(st.step(), SQLITE_ROW);
    // The largest key still present is 590, so a new key of 601 rather than 591 proves that the
    // highest key ever handed out survived the copy.
    EXPECT_EQ(st.integer(0), 601);
}

TEST_F(Compaction, AStaleTemporaryFileIsReplaced)
{
    // Files left by an earlier run, journal included, must not block compaction or survive it.
    writeFile(temporary, "left over by an earlier run");
    writeFile(temporary + "-journal", "and its journal");
    const QStringList before = allRecords(database);

    EXPECT_EQ(CompactData(database, temporary), "");
    EXPECT_EQ(allRecords(database), before);
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_FALSE(QFileInfo::exists(temporary + "-journal"));
}

TEST_F(Compaction, AFailureAtAnyStepLeavesTheDatabaseAsItWasAndNoCopy)
{
    // The steps in the order the compaction reaches them; each pass of the loop fails at one of
    // them.
    const CompactionStep steps[] = {CompactionStep::RemoveStale, CompactionStep::Copy, CompactionStep::Check,
                                    CompactionStep::Sync, CompactionStep::Replace};
    const QByteArray original = fileBytes(database);
    for (const CompactionStep failing : steps) {
        SCOPED_TRACE(int(failing));
        std::vector<CompactionStep> reached;
        // The hook sees each step as it is reached; a non-empty text makes that step fail with
        // that text.
        const QString error = CompactData(database, temporary, [&](CompactionStep step) {
            reached.push_back(step);
            return step == failing ? QStringLiteral("disk full") : QString();
        });
        EXPECT_EQ(error, "disk full");
        // The failing step is the last one reached, so nothing runs after a failure.
        EXPECT_EQ(reached.back(), failing);
        // Even a failure at Replace leaves the original bytes.
        EXPECT_EQ(fileBytes(database), original);
        EXPECT_FALSE(QFileInfo::exists(temporary));
        EXPECT_FALSE(QFileInfo::exists(temporary + "-journal"));
    }
    // Nothing is left that blocks the next run.
    EXPECT_EQ(CompactData(database, temporary), "");
}

TEST_F(Compaction, ItRefusesWhatItCannotCopySafely)
{
    // Each case sets up a file state beside the database; the error must contain `reasonPart`.
    struct Case {
        const char* what;
        std::function<void(const QString& database, const QString& temporary)> arrange;
        const char* reasonPart;
    } cases[] = {
        {"an unfinished transaction's journal",
         [](const QString& db, const QString&) { writeFile(db + "-journal", QByteArray(512, 'j')); }, "-journal"},
        {"a write-ahead log", [](const QString& db, const QString&) { writeFile(db + "-wal", QByteArray(64, 'w')); },
         "-wal"},
        {"an empty write-ahead log another program keeps open",
         [](const QString& db, const QString&) { writeFile(db + "-wal", ""); }, "-wal"},
        {"a shared-memory file beside it", [](const QString& db, const QString&) { writeFile(db + "-shm", ""); },
         "-shm"},
        {"write-ahead log mode with nobody using it",
         [](const QString& db, const QString&) { Connection(db).run("PRAGMA journal_mode=WAL"); },
         "write-ahead log mode"},
        {"a folder in the temporary file's place",
         [](const QString&, const QString& tmp) {
             // A non-empty folder stands where the temporary file would be made.
             QDir().mkpath(tmp);
             writeFile(tmp + "/inside", "x");
         },
         "Temporary Database.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh home for each case keeps one case's leftovers away from the next.
        test::TestHome fresh;
        const QString db = fresh.databaseFile(), tmp = temporaryDatabasePath(db);
        fresh.addRecords(1, {{"kept"}});
        c.arrange(db, tmp);
        const QByteArray original = fileBytes(db);
        // Compared afterwards to show that the attempt created no log, shared memory or temporary
        // file.
        const QStringList folderBefore = entries(QFileInfo(db).path());
        const QString error = CompactData(db, tmp);
        EXPECT_TRUE(error.contains(c.reasonPart)) << error.toStdString();
        EXPECT_EQ(fileBytes(db), original);
        // isFile rather than exists, since the folder case leaves its folder in place.
        EXPECT_FALSE(QFileInfo(tmp).isFile());
        EXPECT_EQ(entries(QFileInfo(db).path()), folderBefore);  // no log or shared memory made
    }
}

TEST_F(Compaction, ADatabaseAnotherProgramKeepsOpenInWriteAheadLogModeIsLeftToIt)
{
    // This connection stays open for the whole test, as another program's would.
    Connection other(database);
    other.run("PRAGMA journal_mode=WAL");
    other.run("INSERT INTO table1 (a1) VALUES ('before')");
    other.run("PRAGMA wal_checkpoint(TRUNCATE)");  // the log is empty now, the file whole
    const QByteArray original = fileBytes(database);

    // Refused: the log file exists while the other connection keeps the database open, even though
    // the log is empty.
    EXPECT_TRUE(CompactData(database, temporary).contains("-wal"));

    EXPECT_EQ(fileBytes(database), original);
    EXPECT_FALSE(QFileInfo::exists(temporary));
    // The other program goes on, and every later connection reads a sound file.
    other.run("INSERT INTO table1 (a1) VALUES ('after')");
    Database later(database);
    ASSERT_EQ(later.open(), "");
    // The other program's write after the refusal must leave a file that passes SQLite's own
    // check.
    Statement check(later.handle(), "PRAGMA integrity_check");
    ASSERT_EQ(check.step(), SQLITE_ROW);
    EXPECT_EQ(check.text(0), "ok");
    Statement count(later.handle(), "SELECT count(*) FROM table1 WHERE a1 IN ('before', 'after')");
    ASSERT_EQ(count.step(), SQLITE_ROW);
    // Both the row written before the refusal and the one written after it are there.
    EXPECT_EQ(count.integer(0), 2);
}

TEST_F(Compaction, ALinkedDatabaseIsCompactedWhereItsFileLiesAndTheLinkStays)
{
    const QStringList before = allRecords(database);
    const QString elsewhere = home.root() + "/other disk";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + "/Books.db";
    // The database file moves to another folder, and a symbolic link to it takes its old path.
    ASSERT_TRUE(QFile::rename(database, target));
    ASSERT_TRUE(QFile::link(target, database));
    const qint64 sizeBefore = QFileInfo(target).size();
    const QStringList homeFolder = entries(QFileInfo(database).path());

    const QString linkedTemporary = temporaryDatabasePath(database);
    // The temporary path follows the link to its target's folder, not the link's folder.
    EXPECT_EQ(linkedTemporary, elsewhere + "/Temporary Database.db");
    EXPECT_EQ(CompactData(database, linkedTemporary), "");

    // The link still points at the target: the target file was replaced, not the link.
    EXPECT_EQ(QFileInfo(database).symLinkTarget(), target);
    EXPECT_LT(QFileInfo(target).size(), sizeBefore);
    EXPECT_EQ(allRecords(target), before);
    // Only the database remains beside the target: no temporary file or journal.
    EXPECT_EQ(entries(elsewhere), QStringList{"Books.db"});
    EXPECT_EQ(entries(QFileInfo(database).path()), homeFolder);
}

TEST_F(Compaction, AFileThatIsNoDatabaseOrIsMissingIsReported)
{
    // Bytes that are not an SQLite file: the compaction must fail and leave them untouched.
    writeFile(database, QByteArray(4096, 'x'));
    EXPECT_NE(CompactData(database, temporary), "");
    EXPECT_EQ(fileBytes(database), QByteArray(4096, 'x'));
    EXPECT_FALSE(QFileInfo::exists(temporary));

    QFile::remove(database);
    EXPECT_TRUE(CompactData(database, temporary).contains("does not exist"));
    // The attempt creates no database in place of the missing one.
    EXPECT_FALSE(QFileInfo::exists(database));
    EXPECT_FALSE(QFileInfo::exists(temporary));
}
