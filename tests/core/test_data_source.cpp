/*
 * Tests DataSource, a record set over one table of an SQLite database file, along with the
 * RecordTableModel that shows it and the KeyList that holds its keys. Each test builds a Fixture,
 * seeds records through the test home, sets a query with setRecordSource and calls refresh()
 * before it checks rows, moves or writes. refresh, addNew and the test write helpers return an
 * error text, and an empty text means success. Rows are fetched by index and cached. The tests
 * check the cache's limit, reads that fail while another connection locks the file, and that
 * damaged or foreign files keep every byte.
 */
#include "database/DataSource.h"
#include "database/Database.h"
#include "database/RecordTableModel.h"
#include "sorting/SortStatements.h"
#include "support/CurrentRecord.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ldg;

namespace {

// Members are built in declaration order, so the home exists before db is made on its database
// file, and db exists before source shares it. Constructing db does not create the file; the first
// test shows that refresh does.
struct Fixture {
    test::TestHome home;
    std::shared_ptr<Database> db = std::make_shared<Database>(home.databaseFile());
    DataSource source{db, "table1"};

    // Reads field a1 of every row by index through row(), so the list follows the order of the
    // current result.
    QStringList firstFields()
    {
        QStringList values;
        for (int i = 0; i < source.recordCount(); ++i)
            values << source.row(i).values[0];
        return values;
    }
};

// Only slots 0 and 1 are set. A missing second value is an empty QString, which the add test shows
// is stored as empty text rather than NULL.
RecordFields fields(const QString& first, const QString& second = {})
{
    RecordFields f;
    f[0] = first;
    f[1] = second;
    return f;
}

// The open result is not checked, so a file that cannot be read hashes as empty data. The tests
// compare hashes to show that a file is unchanged.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// An empty result puts the cursor at both bof and eof with current record -1. The loop then
// refreshes table2 and table3 on the same shared Database, so the created schema must hold all
// three tables.
TEST(DataSource, CreatesAMissingDatabaseWithTheSchema)
{
    Fixture fx;
    ASSERT_FALSE(QFile::exists(fx.home.databaseFile()));
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    EXPECT_TRUE(QFile::exists(fx.home.databaseFile()));
    EXPECT_EQ(fx.source.recordCount(), 0);
    EXPECT_TRUE(fx.source.bof());
    EXPECT_TRUE(fx.source.eof());
    EXPECT_EQ(fx.source.currentRecord(), -1);
    for (const char* table : {"table2", "table3"}) {
        DataSource other(fx.db, table);
        other.setRecordSource(sortQuery(table, SortType::AToZ, 20));
        EXPECT_EQ(other.refresh(), "") << table;
    }
}

TEST(DataSource, RefreshHoldsTheOrderedKeysAndReadsRowsOnDemand)
{
    Fixture fx;
    fx.home.addRecords(1, {{"b", "two"}, {"C", "three"}, {"a", "one"}});
    fx.home.execute("INSERT INTO table1 (a1, a21) VALUES ('hidden', 0)");  // a key of 0 never shows
    // Column index 1 selects a1, as the statement text checked below shows for the Z-to-A case.
    // "a", "b", "C" come out in that order, so the sort ignores case.
    fx.source.setRecordSource(sortQuery("table1", SortType::AToZ, 1));
    ASSERT_EQ(fx.source.refresh(), "");
    EXPECT_EQ(fx.firstFields(), QStringList({"a", "b", "C"}));
    // With records, refresh makes the first one current (index 0), unlike the -1 of an empty
    // result.
    EXPECT_EQ(fx.source.currentRecord(), 0);
    EXPECT_EQ(fx.source.field("a2"), "one");
    EXPECT_EQ(fx.source.field("a3"), "");  // NULL reads as empty text
    // The null flags are indexed from 0 like values: null[2] is a3, which was never given, and
    // null[1] is a2, which holds "one".
    EXPECT_TRUE(fx.source.row(0).null[2]);
    EXPECT_FALSE(fx.source.row(0).null[1]);

    fx.source.setRecordSource(sortQuery("table1", SortType::ZToA, 1));
    ASSERT_EQ(fx.source.refresh(), "");
    EXPECT_EQ(fx.firstFields(), QStringList({"C", "b", "a"}));
    // The condition "WHERE a21" drops the row whose key is 0, which is why the 'hidden' row is not
    // listed.
    EXPECT_EQ(fx.source.recordSourceText(),
              "SELECT a1,a2,a3,a4,a5,a6,a7,a8,a9,a10,a11,a12,a13,a14,a15,a16,a17,a18,a19,a20,a21 FROM table1 "
              "WHERE a21 ORDER BY a1 DESC");
}

TEST(DataSource, MovesFollowRecordSetRules)
{
    Fixture fx;
    fx.home.addRecords(1, {{"1"}, {"2"}, {"3"}});
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    // From the first record, movePrevious still succeeds and lands before it (bof, current -1).
    // Only a second step back is refused, and moveNext past the last record behaves the same way
    // at eof.
    EXPECT_TRUE(fx.source.movePrevious());
    EXPECT_TRUE(fx.source.bof());
    EXPECT_EQ(fx.source.currentRecord(), -1);
    EXPECT_FALSE(fx.source.movePrevious());  // refused before the first record
    EXPECT_TRUE(fx.source.moveLast());
    EXPECT_EQ(fx.source.field("a1"), "3");
    EXPECT_TRUE(fx.source.moveNext());
    EXPECT_TRUE(fx.source.eof());
    EXPECT_FALSE(fx.source.moveNext());
    EXPECT_TRUE(fx.source.moveFirst());
    EXPECT_EQ(fx.source.field("a1"), "1");
}

TEST(DataSource, AddUpdateDeleteWriteThroughAndKeepTheResultInStep)
{
    Fixture fx;
    fx.home.addRecords(1, {{"first"}, {"second"}, {"third"}});
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");

    // The text holds quotes, a percent sign, a statement separator, a comment marker and non-ASCII
    // letters. columnValues below shows that it is stored exactly as given.
    const QString tricky = QString::fromUtf8("it's 100% \"quoted\"; DROP TABLE table1; -- Écrou");
    ASSERT_EQ(fx.source.addNew(fields(tricky, "x")), "");
    // Three records existed, so the added one takes index 3.
    EXPECT_EQ(fx.source.currentRecord(), 3);  // the new record joins the end and is current
    EXPECT_EQ(fx.home.columnValues(1), QStringList({"first", "second", "third", tricky}));
    EXPECT_FALSE(fx.source.row(3).null[2]);  // an empty field is stored as empty text, not NULL
    fx.source.setCurrentRecord(1);
    ASSERT_EQ(test::updateCurrent(fx.source, fields("SECOND")), "");
    EXPECT_EQ(fx.home.columnValues(1), QStringList({"first", "SECOND", "third", tricky}));
    EXPECT_EQ(fx.source.field("a1"), "SECOND");

    // Deleting index 1 ("SECOND") keeps index 1 current, which now holds "third". The records left
    // are first, third and the tricky one, so index 2 below is the last record.
    ASSERT_EQ(test::deleteCurrent(fx.source), "");  // the next record becomes current
    EXPECT_EQ(fx.source.field("a1"), "third");
    fx.source.setCurrentRecord(2);
    ASSERT_EQ(test::deleteCurrent(fx.source), "");  // the last: the previous becomes current
    EXPECT_EQ(fx.source.field("a1"), "third");
    EXPECT_EQ(fx.home.columnValues(1), QStringList({"first", "third"}));
}

// The record is deleted behind the source's back. Its update and delete must both return an error,
// the other record must stay, and the source keeps its two keys, since no refresh has run.
TEST(DataSource, AnUpdateOrDeleteOfAVanishedRecordFailsAndChangesNothing)
{
    Fixture fx;
    fx.home.addRecords(1, {{"keep"}, {"gone"}});
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    fx.home.execute("DELETE FROM table1 WHERE a1 = 'gone'");
    fx.source.setCurrentRecord(1);
    EXPECT_NE(test::updateCurrent(fx.source, fields("changed")), "");
    EXPECT_NE(test::deleteCurrent(fx.source), "");
    EXPECT_EQ(fx.home.columnValues(1), QStringList({"keep"}));
    EXPECT_EQ(fx.source.recordCount(), 2);
}

TEST(DataSource, AFailedRefreshKeepsTheOldResult)
{
    Fixture fx;
    fx.home.addRecords(1, {{"one"}, {"two"}});
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    // The order names a column the table lacks, so the statement fails. The earlier result must
    // stay readable.
    fx.source.setRecordSource(RecordQuery{"table1", "a21", {}, "a99 ASC"});
    EXPECT_NE(fx.source.refresh(), "");
    EXPECT_EQ(fx.firstFields(), QStringList({"one", "two"}));
}

TEST(DataSource, DamagedOrForeignFilesAreReportedAndLeftUntouched)
{
    // Three cases: a text file, a file that opens with SQLite's header string followed by filler,
    // and a real SQLite file that lacks the account tables.
    struct Case {
        const char* what;
        QByteArray content;  // empty: a valid SQLite file without the account tables
    } cases[] = {
        {"not a database", QByteArray("this is a text file, not a database\n").repeated(200)},
        {"damaged header", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a')},
        {"foreign database", QByteArray()},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        QDir().mkpath(QFileInfo(home.databaseFile()).absolutePath());
        // The raw C API builds a valid database holding only an unrelated table, so Database meets
        // a well-formed file without its schema.
        if (c.content.isEmpty()) {
            sqlite3* raw = nullptr;
            sqlite3_open(home.databaseFile().toUtf8().constData(), &raw);
            sqlite3_exec(raw, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        } else {
            QFile f(home.databaseFile());
            f.open(QIODevice::WriteOnly);
            f.write(c.content);
        }
        // The hash is taken before any Database opens the file. The inner scope destroys db and
        // source before the second hash, so the comparison also covers anything written on close.
        const QByteArray before = fileHash(home.databaseFile());
        {
            auto db = std::make_shared<Database>(home.databaseFile());
            DataSource source(db, "table1");
            source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
            EXPECT_NE(source.refresh(), "") << c.what;
            // A failed refresh leaves no result, and addNew is refused as well.
            EXPECT_FALSE(source.hasResult()) << c.what;
            EXPECT_NE(source.addNew(fields("x")), "") << c.what;
        }
        EXPECT_EQ(fileHash(home.databaseFile()), before) << c.what;
    }
}

// The model follows adds and deletes on the bound source without another refresh. A caption set
// before binding outlives setDataSource(nullptr).
TEST(RecordTableModel, ShowsTheBoundSourceAndKeepsCaptionsWhenDetached)
{
    Fixture fx;
    fx.home.addRecords(1, {{"one", "1"}, {"two", "2"}});
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    RecordTableModel model;
    model.setColumnCaption(0, "Stock Code");
    model.setDataSource(&fx.source);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 20);  // a21 is never a column
    // Row 1 is the second record, and column 1 is its a2, which was given as "2".
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), "2");

    ASSERT_EQ(fx.source.addNew(fields("three")), "");
    EXPECT_EQ(model.rowCount(), 3);
    fx.source.setCurrentRecord(0);
    ASSERT_EQ(test::deleteCurrent(fx.source), "");
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "two");

    model.setDataSource(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Stock Code");
}

// The keys are 10, 20, …, 3000000. Erasing index 0 removes 10 and erasing the last index removes
// 3000000. Index 1000 then holds 20 + 1000*10 = 10020, and erasing it shifts 10030 down to index
// 1000. The last key left is (kCount - 1) * 10 = 2999990.
TEST(KeyList, GrowsErasesAndShrinksKeepingOrder)
{
    KeyList keys;
    constexpr long long kCount = 300000;  // several regrowths, past the allocator's mapping threshold
    for (long long k = 1; k <= kCount; ++k)
        keys.push_back(k * 10);
    keys.shrinkToFit();
    ASSERT_EQ(keys.size(), std::size_t(kCount));
    keys.erase(0);
    keys.erase(keys.size() - 1);
    keys.erase(1000);
    EXPECT_EQ(keys.size(), std::size_t(kCount - 3));
    EXPECT_EQ(keys[0], 20);
    EXPECT_EQ(keys[999], 10010);
    EXPECT_EQ(keys[1000], 10030);  // 10020 was erased
    EXPECT_EQ(keys[keys.size() - 1], (kCount - 1) * 10);
    KeyList moved = std::move(keys);
    EXPECT_EQ(moved.size(), std::size_t(kCount - 3));
    // The test requires a moved-from KeyList to be empty, and at() to throw std::out_of_range one
    // past the end.
    EXPECT_TRUE(keys.empty());
    EXPECT_THROW(moved.at(moved.size()), std::out_of_range);
}

namespace {

// Another program's connection holding the database file locked while it lives.
class ForeignLock {
public:
    // Opens its own connection and begins an exclusive transaction. ok_ records whether the lock
    // was taken, and the tests assert it before relying on the lock.
    explicit ForeignLock(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &db_);
        ok_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock() { release(); }
    bool ok() const { return ok_; }
    // db_ is reset to null, so an explicit release followed by the destructor rolls back and
    // closes only once.
    void release()
    {
        if (db_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

}  // namespace

// kept is a reference to row 0. Reading all 1100 rows (i runs 0..1099) pushes row 0 out of the
// cache, yet the reference must still hold its values. hex(zeroblob(100)) gives 200 '0'
// characters, which replace() turns into 200 'x'.
TEST(DataSource, ARowStaysValidAfterTheCacheMovesOn)
{
    Fixture fx;
    fx.home.addRecords(1, {});
    fx.home.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1099) "
                    "INSERT INTO table1 (a1, a2) SELECT 'record ' || i, replace(hex(zeroblob(100)), '0', 'x') "
                    "FROM n");  // more rows than the cache keeps
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    const RecordRow& kept = fx.source.row(0);
    for (int i = 1; i < fx.source.recordCount(); ++i)
        ASSERT_TRUE(fx.source.row(i).readable());
    EXPECT_EQ(kept.values[0], "record 0");
    EXPECT_EQ(kept.values[1], QString(200, QChar('x')));
}

// Reading rows 0..1024 fills the cache and forgets row 0, the oldest. Rows 1 and 1024 are checked
// before row 0 is read again, because that read makes the cache forget another row.
TEST(DataSource, AFullRowCacheForgetsItsOldestRowsOneAtATime)
{
    Fixture fx;
    fx.home.addRecords(1, {});
    fx.home.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1099) "
                    "INSERT INTO table1 (a1) SELECT 'record ' || i FROM n");
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    for (int i = 0; i <= 1024; ++i)  // one more than the cache keeps
        ASSERT_TRUE(fx.source.row(i).readable());
    // Another program changes every record: a row still kept shows what was read,
    // a row read again shows the change.
    fx.home.execute("UPDATE table1 SET a1 = 'changed'");
    EXPECT_EQ(fx.source.row(1).values[0], "record 1");
    EXPECT_EQ(fx.source.row(1024).values[0], "record 1024");
    EXPECT_EQ(fx.source.row(0).values[0], "changed");  // the oldest made room
    // A write of the program's own never leaves its old row kept.
    fx.source.setCurrentRecord(2);
    // The source's own update must drop or replace the cached row 2, so the new value shows
    // without a refresh.
    ASSERT_EQ(test::updateCurrentField(fx.source, 1, "mine"), "");
    EXPECT_EQ(fx.source.row(2).values[0], "mine");
}

// Missing covers both a key whose record was deleted and an index past the 3 rows. Unreadable
// means the database could not be read. gone is a copy, not a reference.
TEST(DataSource, TellsAGoneRecordFromAnUnreadableDatabaseAndKeepsNoFailedRead)
{
    Fixture fx;
    fx.home.addRecords(1, {{"first", "1"}, {"second", "2"}, {"gone"}});
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    fx.home.execute("DELETE FROM table1 WHERE a1 = 'gone'");

    const RecordRow gone = fx.source.row(2, RowWait::NoWait);
    EXPECT_EQ(gone.state, RowState::Missing);
    EXPECT_EQ(fx.source.row(7).state, RowState::Missing);  // no such row index

    ForeignLock lock(fx.home.databaseFile());
    ASSERT_TRUE(lock.ok());
    // Even a waiting read fails while the foreign lock is held. Its error names the lock, and its
    // values are empty.
    for (RowWait wait : {RowWait::NoWait, RowWait::Wait}) {
        const RecordRow locked = fx.source.row(0, wait);
        EXPECT_EQ(locked.state, RowState::Unreadable);
        EXPECT_FALSE(locked.readable());
        EXPECT_TRUE(locked.error.contains("locked")) << qPrintable(locked.error);
        EXPECT_EQ(locked.values[0], "");
    }
    lock.release();
    // The failed read was not kept: the record reads now.
    const RecordRow now = fx.source.row(0, RowWait::NoWait);
    EXPECT_EQ(now.state, RowState::Read);
    EXPECT_EQ(now.values[0], "first");
    EXPECT_EQ(now.values[1], "1");
}

// CREATE TABLE ... AS SELECT copies the columns but not the primary key, so a21 may repeat.
// Ordered by a1, the rows are "single" (a21 6), "twin one" and "twin two" (both a21 5), so index 1
// is "twin one". Writes to it touch two records and must be rolled back with the error shown.
TEST(DataSource, AWriteThatChangesMoreThanOneRecordIsRolledBack)
{
    Fixture fx;
    fx.home.addRecords(1, {{"x"}});
    // A table of the same fields whose a21 is no key: two records share a21 = 5.
    fx.home.execute("CREATE TABLE other AS SELECT * FROM table1 WHERE 0");
    fx.home.execute("INSERT INTO other (a1, a21) VALUES ('twin one', 5), ('twin two', 5), ('single', 6)");
    DataSource other(fx.db, "other");
    other.setRecordSource(RecordQuery{"other", "a21", {}, "a1 ASC"});
    ASSERT_EQ(other.refresh(), "");
    ASSERT_EQ(other.recordCount(), 3);
    const auto stored = [&] {
        QStringList rows;
        // Reads every row straight from the database handle as "a1:a2", with a NULL a2 read as
        // empty, so the check does not depend on the source's cache.
        Statement st(fx.db->handle(), "SELECT a1 || ':' || ifnull(a2, '') FROM other ORDER BY a1");
        while (st.step() == SQLITE_ROW)
            rows << st.text(0);
        return rows;
    };
    const QStringList before = stored();

    other.setCurrentRecord(1);  // "twin one"
    EXPECT_EQ(test::updateCurrent(other, fields("changed", "2")), "2 records were changed instead of one");
    EXPECT_EQ(test::deleteCurrent(other), "2 records were changed instead of one");
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(other.recordCount(), 3);

    // The connection is left with no transaction open: a good write still commits.
    other.setCurrentRecord(0);  // "single"
    EXPECT_EQ(test::updateCurrent(other, fields("single", "kept")), "");
    EXPECT_TRUE(stored().contains("single:kept"));
}

TEST(Database, OpensOnlyAFileWhoseAccountTablesHaveTheAccountFields)
{
    // Builds "a1 TEXT COLLATE NOCASE, ..., a20 TEXT COLLATE NOCASE". Each replace below hits
    // exactly one field, because "a2 TEXT" is no substring of "a12 TEXT" or "a20 TEXT". Removing
    // ", a20 ..." works because a20 is last in the joined list.
    const QString fields20 = [] {
        QStringList f;
        for (int k = 1; k <= 20; ++k)
            f << QString("a%1 TEXT COLLATE NOCASE").arg(k);
        return f.join(", ");
    }();
    struct Case {
        const char* what;
        QString table2;  // the definition of table2; table1 and table3 are the program's own
        bool opens;
    } cases[] = {
        {"the program's own schema", "(" + fields20 + ", a21 INTEGER PRIMARY KEY AUTOINCREMENT)", true},
        {"plain text types of an older file", "(" + QString(fields20).replace("TEXT COLLATE NOCASE", "VARCHAR(50)") +
                                                  ", a21 INTEGER PRIMARY KEY)", true},
        {"a blob field", "(" + QString(fields20).replace("a2 TEXT", "a2 BLOB") + ", a21 INTEGER PRIMARY KEY)", false},
        {"a number field", "(" + QString(fields20).replace("a7 TEXT", "a7 INT") + ", a21 INTEGER PRIMARY KEY)", false},
        {"a21 not the key", "(" + fields20 + ", a21 INTEGER)", false},
        {"a21 a text key", "(" + fields20 + ", a21 TEXT PRIMARY KEY)", false},
        {"a field missing", "(" + QString(fields20).remove(", a20 TEXT COLLATE NOCASE") + ", a21 INTEGER PRIMARY KEY)",
         false},
        {"a field more", "(" + fields20 + ", a21 INTEGER PRIMARY KEY, a22 TEXT)", false},
        {"no table2", "", false},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        // The program's schema is created first, then table2 is dropped and, unless the case has
        // no definition, recreated as the case gives it.
        home.addRecords(1, {{"one"}});  // the program's schema, then table2 replaced
        home.execute("DROP TABLE table2");
        if (!c.table2.isEmpty())
            home.execute("CREATE TABLE table2 " + c.table2);
        const QByteArray before = fileHash(home.databaseFile());
        auto db = std::make_shared<Database>(home.databaseFile());
        DataSource source(db, "table1");
        source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
        const QString error = source.refresh();
        // Opening and refreshing must succeed exactly when table2 has the account fields. Any
        // refusal names table2.
        EXPECT_EQ(error.isEmpty(), c.opens) << c.what << ": " << qPrintable(error);
        if (!c.opens) {
            EXPECT_TRUE(error.contains("table2")) << c.what << ": " << qPrintable(error);
        }
        // The file is closed before hashing, so accepted files are shown unchanged too.
        db->close();
        EXPECT_EQ(fileHash(home.databaseFile()), before) << c.what;
    }
}
