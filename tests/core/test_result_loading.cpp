// A result larger than the first screen: its first keys come at once, the rest
// is read on another connection, and every caller still sees the whole result in
// one fixed order.
#include "database/DataSource.h"
#include "database/Database.h"
#include "database/KeyLoader.h"
#include "database/RecordTableModel.h"
#include "sorting/SortStatements.h"
#include "support/CurrentRecord.h"
#include "support/HeldCommit.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>
#include <system_error>

using namespace ldg;

namespace {

constexpr int kRecords = 3 * DataSource::kFirstScreenRows;
// Enough records that the whole result is read beside the first screen from the start.
constexpr int kLargeRecords = int(DataSource::kEarlyLoadKeys) + DataSource::kFirstScreenRows;

// `records` records: a1 is "r<key>", a2 one of three values in mixed case, so a sort
// by a2 has long runs of equal values.
struct Fixture {
    test::TestHome home;
    std::shared_ptr<Database> db = std::make_shared<Database>(home.databaseFile());
    DataSource source{db, "table1"};

    explicit Fixture(int records = kRecords)
    {
        home.addRecords(1, {});
        home.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO table1 (a21, a1, a2) SELECT i, 'r' || i, "
                                    "CASE i % 3 WHEN 0 THEN 'beta' WHEN 1 THEN 'Alpha' ELSE 'ALPHA' END FROM n")
                         .arg(records));
    }

    // The a1 of every record, read through the data source.
    QStringList firstFields()
    {
        QStringList values;
        for (int i = 0; i < source.recordCount(); ++i)
            values << source.row(i).values[0];
        return values;
    }
};

// What the database orders, with equal values in record key order.
QStringList expectedOrder(SortType type, int records = kRecords)
{
    QStringList keys;
    const auto add = [&](int from, int to, int step) {
        for (int i = from; i != to; i += step)
            keys << QStringLiteral("r%1").arg(i);
    };
    if (type == SortType::Unsorted) {
        add(1, records + 1, 1);
        return keys;
    }
    QStringList alpha, beta;
    for (int i = 1; i <= records; ++i)
        (i % 3 == 0 ? beta : alpha) << QStringLiteral("r%1").arg(i);
    return type == SortType::AToZ ? alpha + beta : beta + alpha;
}

}  // namespace

TEST(ResultLoading, TheFirstScreenComesFirstAndTheWholeResultKeepsOneOrder)
{
    for (int records : {kRecords, kLargeRecords}) {
        for (SortType type : {SortType::Unsorted, SortType::AToZ, SortType::ZToA}) {
            SCOPED_TRACE(records);
            Fixture fx(records);
            fx.source.setRecordSource(sortQuery("table1", type, 2));
            QSignalSpy appended(&fx.source, &DataSource::rowsAppended);
            ASSERT_EQ(fx.source.refresh(), "");
            ASSERT_TRUE(fx.source.loading());
            EXPECT_GT(fx.source.loadedCount(), 0);
            EXPECT_LT(fx.source.loadedCount(), records);
            // The first screen reads, moves and stays current without waiting for the rest.
            EXPECT_EQ(fx.source.row(1).values[0], expectedOrder(type, records)[1]);
            EXPECT_TRUE(fx.source.moveNext());
            EXPECT_EQ(fx.source.currentRecord(), 1);
            EXPECT_TRUE(fx.source.loading());

            EXPECT_EQ(fx.source.recordCount(), records);  // waits for the rest
            EXPECT_FALSE(fx.source.loading());
            EXPECT_EQ(appended.count(), 1);
            EXPECT_EQ(fx.source.currentRecord(), 1);
            EXPECT_EQ(fx.firstFields(), expectedOrder(type, records)) << int(type);
        }
    }
}

TEST(ResultLoading, MovesAndWritesActOnTheWholeResult)
{
    Fixture fx;
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    ASSERT_TRUE(fx.source.loading());
    EXPECT_TRUE(fx.source.moveLast());
    EXPECT_EQ(fx.source.currentRecord(), kRecords - 1);
    EXPECT_EQ(fx.source.field("a1"), QStringLiteral("r%1").arg(kRecords));

    ASSERT_EQ(fx.source.refresh(), "");
    ASSERT_TRUE(fx.source.loading());
    RecordFields added;
    added[0] = "new";
    ASSERT_EQ(fx.source.addNew(added), "");  // joins the end of the whole result
    EXPECT_EQ(fx.source.recordCount(), kRecords + 1);
    EXPECT_EQ(fx.source.currentRecord(), kRecords);
    EXPECT_EQ(fx.source.field("a1"), "new");

    // A write elsewhere in the file while another result is read does not wait
    // out the busy timeout and fail on its read lock.
    ASSERT_EQ(fx.source.refresh(), "");
    ASSERT_TRUE(fx.source.loading());
    DataSource other(fx.db, "table2");
    other.setRecordSource(sortQuery("table2", SortType::Unsorted, 0));
    ASSERT_EQ(other.refresh(), "");
    EXPECT_EQ(other.addNew(added), "");
    EXPECT_FALSE(fx.source.loading());
    EXPECT_EQ(fx.source.recordCount(), kRecords + 1);
}

TEST(ResultLoading, TheRestArrivesThroughTheEventLoopAndANewerResultDropsIt)
{
    Fixture fx;
    RecordTableModel model;
    model.setDataSource(&fx.source);
    fx.source.setRecordSource(sortQuery("table1", SortType::AToZ, 2));
    ASSERT_EQ(fx.source.refresh(), "");
    EXPECT_EQ(model.rowCount(), fx.source.loadedCount());
    QSignalSpy ended(&fx.source, &DataSource::loadingEnded);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(ended.at(0).at(0).toBool(), true);
    EXPECT_EQ(model.rowCount(), kRecords);
    EXPECT_EQ(model.index(kRecords - 1, 0).data().toString(), expectedOrder(SortType::AToZ).last());

    // A refresh while the rest is read replaces it; the old rest never arrives.
    fx.source.setRecordSource(sortQuery("table1", SortType::ZToA, 2));
    ASSERT_EQ(fx.source.refresh(), "");
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    EXPECT_EQ(fx.source.recordCount(), kRecords);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), kRecords);
    EXPECT_EQ(fx.firstFields(), expectedOrder(SortType::Unsorted));
}

namespace {

// The a1 of the records whose field `field` holds `value`, in key order.
QStringList recordsWith(const test::TestHome& home, int field, const QString& value)
{
    QStringList found;
    const QStringList a1 = home.columnValues(1), values = home.columnValues(1, field);
    for (int i = 0; i < values.size(); ++i)
        if (values[i] == value)
            found << a1[i];
    return found;
}

}  // namespace

TEST(ResultLoading, AReplacedFirstScreenKeepsTheChosenRecordAndAWriteGoesToIt)
{
    struct Case {
        const char* what;
        QString otherProgram;  // commits while the rest is read
        QString currentAfter;  // a1 of the current record once the result is whole; "" none
        int rowAfter;
    };
    // Sorted A to Z by a2, r1, r2, r4, r5, r7, r8, ... come first: r8 is row 5.
    const Case cases[] = {
        {"a record now sorts first", "UPDATE table1 SET a2 = '0' WHERE a21 = 384", "r8", 6},
        {"a record before it is gone", "DELETE FROM table1 WHERE a21 = 2", "r8", 4},
        {"the chosen record is gone", "DELETE FROM table1 WHERE a21 = 8", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        ASSERT_EQ(fx.db->open(), "");
        test::HeldCommit other(*fx.db, c.otherProgram);
        ASSERT_TRUE(other.waiting());
        fx.source.setRecordSource(sortQuery("table1", SortType::AToZ, 2));
        ASSERT_EQ(fx.source.refresh(), "");
        ASSERT_TRUE(fx.source.loading());
        fx.source.setCurrentRecord(5);
        ASSERT_EQ(fx.source.field("a1"), "r8");
        other.commitOnWait(fx.source);
        QSignalSpy current(&fx.source, &DataSource::currentChanged);

        // The write waits for the whole result and goes to the record chosen before.
        const QString error = test::updateCurrentField(fx.source, 3, "chosen");
        EXPECT_EQ(error.isEmpty(), !c.currentAfter.isEmpty()) << error.toStdString();
        EXPECT_EQ(recordsWith(fx.home, 3, "chosen"), c.currentAfter.isEmpty() ? QStringList() : QStringList{"r8"});
        EXPECT_FALSE(fx.source.loading());
        EXPECT_EQ(fx.source.currentRecord(), c.rowAfter);
        EXPECT_EQ(fx.source.field("a1"), c.currentAfter);
        ASSERT_FALSE(current.isEmpty());
        EXPECT_EQ(current.last().at(0).toInt(), c.rowAfter);
    }
}

// What the editor's opening does with the chosen row (forget it, read it again)
// stays on the loaded rows the user sees: nothing waits for a rest that may
// replace them.
TEST(ResultLoading, TheChosenLoadedRowIsReadWithoutWaitingForTheRest)
{
    Fixture fx;
    ASSERT_EQ(fx.db->open(), "");
    test::HeldCommit other(*fx.db, "UPDATE table1 SET a2 = '0' WHERE a21 = 384");
    ASSERT_TRUE(other.waiting());
    fx.source.setRecordSource(sortQuery("table1", SortType::AToZ, 2));
    ASSERT_EQ(fx.source.refresh(), "");
    fx.source.setCurrentRecord(5);
    other.commitOnWait(fx.source);
    QSignalSpy waits(&fx.source, &DataSource::waitStarted);

    fx.source.forgetRow(fx.source.currentRecord());
    EXPECT_EQ(fx.source.recordKey(5), 8);
    EXPECT_EQ(fx.source.row(5).values[0], "r8");
    EXPECT_EQ(waits.count(), 0);
    EXPECT_TRUE(fx.source.loading());

    // The editor's delete then goes to that record, wherever the whole result puts it.
    EXPECT_EQ(test::deleteCurrent(fx.source), "");
    EXPECT_EQ(waits.count(), 1);
    EXPECT_FALSE(fx.home.columnValues(1).contains("r8"));
    EXPECT_EQ(fx.home.columnValues(1).size(), kRecords - 1);
    EXPECT_EQ(fx.source.recordCount(), kRecords - 1);
    EXPECT_EQ(fx.source.field("a1"), "r10");  // the next record becomes current
}

TEST(ResultLoading, ARestThatCannotBeReadBringsThePreviousStatementAndResultBack)
{
    for (bool reportedByCaller : {true, false}) {
        SCOPED_TRACE(reportedByCaller);
        Fixture fx;
        fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
        ASSERT_EQ(fx.source.refresh(), "");
        ASSERT_EQ(fx.source.recordCount(), kRecords);
        fx.source.setCurrentRecord(3);
        const QString previous = fx.source.recordSourceText();

        // Another program's write keeps its lock: the rest and its retry both fail.
        std::optional<test::HeldCommit> other(std::in_place, *fx.db, "UPDATE table1 SET a3 = 'x'");
        ASSERT_TRUE(other->waiting());
        fx.source.setRecordSource(sortQuery("table1", SortType::ZToA, 2));
        ASSERT_EQ(fx.source.refresh(), "");
        ASSERT_TRUE(fx.source.loading());
        fx.source.setCurrentRecord(4);  // the user's choice in the new result: r15
        ASSERT_EQ(fx.source.field("a1"), "r15");
        other->releaseReadOnWait(fx.source);
        QSignalSpy started(&fx.source, &DataSource::waitStarted), ended(&fx.source, &DataSource::waitEnded),
            failed(&fx.source, &DataSource::loadFailed);
        if (reportedByCaller) {
            const DataSource::Resolved found = fx.source.resolve(test::currentKey(fx.source));
            EXPECT_NE(found.error, "");
            EXPECT_EQ(found.row, -1);
            EXPECT_EQ(failed.count(), 0);  // the command reports it
        } else {
            fx.source.fetchRest();
            EXPECT_EQ(failed.count(), 1);
        }
        EXPECT_EQ(started.count(), 1);
        EXPECT_EQ(ended.count(), 1);
        EXPECT_FALSE(fx.source.loading());
        EXPECT_EQ(fx.source.recordSourceText(), previous);
        // The record the user chose stays current in the previous result.
        EXPECT_EQ(fx.source.currentRecord(), 14);
        other.reset();  // the other program gives up its write: the records can be read
        EXPECT_EQ(fx.source.field("a1"), "r15");
        EXPECT_EQ(fx.source.recordCount(), kRecords);
        EXPECT_EQ(fx.firstFields(), expectedOrder(SortType::Unsorted));
    }
}

namespace {

// A data source on a system that has no thread to give.
class NoThreadDataSource : public DataSource {
public:
    using DataSource::DataSource;

protected:
    std::unique_ptr<KeyLoader> newLoader(const RecordQuery&, KeyList) override
    {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
};

}  // namespace

TEST(ResultLoading, WithoutAThreadTheWholeResultIsReadAtOnce)
{
    for (int records : {kRecords, kLargeRecords}) {
        SCOPED_TRACE(records);
        Fixture fx(records);
        NoThreadDataSource source(fx.db, "table1");
        source.setRecordSource(sortQuery("table1", SortType::AToZ, 2));
        QString error = "not run";
        EXPECT_NO_THROW(error = source.refresh());
        EXPECT_EQ(error, "");
        EXPECT_FALSE(source.loading());
        EXPECT_EQ(source.loadedCount(), records);
        EXPECT_EQ(source.row(records - 1).values[0], expectedOrder(SortType::AToZ, records).last());
    }
}

namespace {

// Another program's connection holding the database file locked while it lives.
struct ForeignLock {
    sqlite3* db = nullptr;
    explicit ForeignLock(const QString& path)
    {
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~ForeignLock() { sqlite3_close_v2(db); }
    bool held() const { return !sqlite3_get_autocommit(db); }
};

}  // namespace

// Under another program's lasting lock a refresh (Sort All, search, filter)
// answers after one busy timeout: the first read that is refused ends it.
TEST(ResultLoading, ALockedDatabaseRefusesARefreshAfterOneBusyWait)
{
    const std::pair<const char*, QString (DataSource::*)()> refreshes[] = {
        {"refresh", &DataSource::refresh},
        {"whole", &DataSource::refreshWhole},
    };
    for (const auto& [what, refresh] : refreshes) {
        SCOPED_TRACE(what);
        Fixture fx;
        ASSERT_EQ(fx.db->open(), "");
        // Counts each statement that meets the lock, and gives up at once
        // where the program would wait out its busy timeout.
        int busyWaits = 0;
        sqlite3_busy_handler(
            fx.db->handle(),
            [](void* waits, int tries) {
                *static_cast<int*>(waits) += tries == 0;
                return 0;
            },
            &busyWaits);
        fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
        ForeignLock lock(fx.home.databaseFile());
        ASSERT_TRUE(lock.held());

        EXPECT_NE((fx.source.*refresh)(), "");
        EXPECT_EQ(busyWaits, 1);
        EXPECT_FALSE(fx.source.hasResult());
    }
}

TEST(KeyLoader, AStopEndsAWaitForABusyDatabaseAtOnce)
{
    Fixture fx;
    ForeignLock lock(fx.home.databaseFile());
    ASSERT_TRUE(lock.held());
    KeyLoader loader(fx.home.databaseFile(), "SELECT a21 FROM table1", {}, {}, [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.busyWaits() > 0; }, 20000));
    const int waitsBefore = loader.busyWaits();
    loader.stop();
    // The busy wait ended at the stop, not at the busy timeout: the lock is still
    // held and the loader gave up at its next look at the lock, if any.
    EXPECT_TRUE(lock.held());
    EXPECT_LE(loader.busyWaits(), waitsBefore + 1);
    EXPECT_TRUE(loader.done());
    EXPECT_NE(loader.error(), "");
    EXPECT_EQ(loader.keys().size(), 0u);
}

TEST(KeyLoader, AStopBeforeTheReadStartsEndsItUnread)
{
    Fixture fx;
    ASSERT_EQ(fx.db->open(), "");
    KeyList keys;
    std::atomic<bool> stopped = true;
    EXPECT_EQ(readKeys(fx.db->handle(), "SELECT a21 FROM table1", {}, keys, &stopped), "interrupted");
    EXPECT_TRUE(keys.empty());
}

namespace {

// A data source whose loader has read its whole result before `afterLoaderRead`
// runs: what another program commits then is newer than the loader's read.
class LoaderReadFirst : public DataSource {
public:
    using DataSource::DataSource;
    std::function<void()> afterLoaderRead;

protected:
    std::unique_ptr<KeyLoader> newLoader(const RecordQuery& query, KeyList spare) override
    {
        auto loader = DataSource::newLoader(query, std::move(spare));
        loader->wait();
        if (afterLoaderRead)
            afterLoaderRead();
        return loader;
    }
};

}  // namespace

// In write-ahead-log mode every read sees the file as of its start: the whole
// result is read no earlier than the first screen, so it never misses a record
// the first screen showed.
TEST(ResultLoading, TheWholeResultNeverMissesARecordTheFirstScreenShowed)
{
    test::TestHome home;
    home.addRecords(1, {});
    home.execute("PRAGMA journal_mode = WAL");
    home.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO table1 (a1, a2) SELECT 'r' || i, 'name' FROM n")
                     .arg(kLargeRecords));
    auto db = std::make_shared<Database>(home.databaseFile());
    LoaderReadFirst source(db, "table1");
    source.afterLoaderRead = [&] { home.execute("INSERT INTO table1 (a1, a2) VALUES ('newcomer', '0')"); };
    source.setRecordSource(sortQuery("table1", SortType::AToZ, 2));
    ASSERT_EQ(source.refresh(), "");
    std::vector<long long> firstScreen;
    for (int i = 0; i < source.loadedCount(); ++i)
        firstScreen.push_back(source.recordKey(i));

    const int count = source.recordCount();
    std::vector<long long> whole;
    for (int i = 0; i < count; ++i)
        whole.push_back(source.recordKey(i));
    for (long long key : firstScreen)
        EXPECT_NE(std::find(whole.begin(), whole.end(), key), whole.end()) << key;
    EXPECT_EQ(count, kLargeRecords);
}

namespace {

// A data source whose next loader reads a statement that runs far longer than
// the test, until it is stopped. The loader holds the file's read lock from the
// statement's first step on; before that, its connection takes the lock only for
// moments, as it reads the schema to prepare the statement.
class EndlessLoad : public DataSource {
public:
    using DataSource::DataSource;
    bool endlessNext = false;

protected:
    std::unique_ptr<KeyLoader> newLoader(const RecordQuery& query, KeyList spare) override
    {
        if (!std::exchange(endlessNext, false))
            return DataSource::newLoader(query, std::move(spare));
        return std::make_unique<KeyLoader>(
            database().path(),
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT a21 FROM table1 "
            "WHERE (SELECT count(*) FROM (SELECT i FROM c LIMIT 200000000)) > 0",
            QStringList(), std::move(spare), [] {});
    }
};

}  // namespace

// A new result while the last one still loads, beside another program whose
// write waits for that load's read lock (rollback journal): the old read ends
// first, the write goes through, and the new result is read without a wait.
TEST(ResultLoading, ANewResultEndsTheOldLoadBeforeItsOwnRead)
{
    Fixture fx;
    auto db = fx.db;
    EndlessLoad source(db, "table1");
    source.endlessNext = true;
    source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(source.refresh(), "");
    ASSERT_TRUE(source.loading());

    // Another program's commit, once the loader holds its read lock, waits for
    // it, and still waits after a pause: the lock is the loader's lasting read,
    // not the passing one of its statement's preparation, which lets a commit
    // through before the new result is read.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db->path().toUtf8().constData(), &other), SQLITE_OK);
    int commit = SQLITE_OK;
    for (int tries = 0; commit == SQLITE_OK && tries < 20000; ++tries) {
        QThread::yieldCurrentThread();
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE table1 SET a9 = 'x'", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        if (sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            continue;
        QThread::msleep(100);
        commit = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    }
    ASSERT_EQ(commit, SQLITE_BUSY);
    std::thread writer([other, &commit] {
        sqlite3_busy_timeout(other, 20000);
        commit = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });

    source.setRecordSource(sortQuery("table1", SortType::ZToA, 2));
    EXPECT_EQ(source.refresh(), "");
    writer.join();
    sqlite3_close(other);
    EXPECT_EQ(commit, SQLITE_OK);
    EXPECT_EQ(source.recordCount(), kRecords);
    QStringList order;
    for (int i = 0; i < kRecords; ++i)
        order << source.row(i).values[0];
    EXPECT_EQ(order, expectedOrder(SortType::ZToA));
}

// A flag set while the read runs (not only before it starts) ends it.
TEST(KeyLoader, AStopDuringTheReadEndsIt)
{
    Fixture fx(kLargeRecords);
    ASSERT_EQ(fx.db->open(), "");
    std::atomic<bool> stopped = false;
    sqlite3_create_function_v2(
        fx.db->handle(), "stopNow", 1, SQLITE_UTF8, &stopped,
        [](sqlite3_context* ctx, int, sqlite3_value** argv) {
            static_cast<std::atomic<bool>*>(sqlite3_user_data(ctx))->store(true);
            sqlite3_result_value(ctx, argv[0]);
        },
        nullptr, nullptr, nullptr);
    KeyList keys;
    EXPECT_EQ(readKeys(fx.db->handle(), "SELECT a21 FROM table1 WHERE stopNow(a21)", {}, keys, &stopped),
              "interrupted");
    EXPECT_LT(keys.size(), std::size_t(kLargeRecords));
}

// A retry of a rest that could not be read runs the statement being loaded, not
// a record source set after it.
TEST(ResultLoading, ARetryReadsTheStatementBeingLoaded)
{
    Fixture fx;
    ASSERT_EQ(fx.db->open(), "");
    test::HeldCommit other(*fx.db, "UPDATE table1 SET a9 = 'x'");
    ASSERT_TRUE(other.waiting());
    fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
    ASSERT_EQ(fx.source.refresh(), "");
    ASSERT_TRUE(fx.source.loading());
    fx.source.setRecordSource(sortQuery("table1", SortType::ZToA, 2));
    other.commitOnWait(fx.source);  // the retry, on the program's connection, can read

    QSignalSpy ended(&fx.source, &DataSource::loadingEnded);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(ended.at(0).at(0).toBool(), true);
    EXPECT_EQ(fx.firstFields(), expectedOrder(SortType::Unsorted));
}
