// The record writer and the data source's door, without windows: a write acts
// only on the record as the caller read it, and a key the user chose is found,
// gone, or refused with the previous result back.
#include "database/DataSource.h"
#include "database/Database.h"
#include "database/RecordWriter.h"
#include "sorting/SortStatements.h"
#include "support/HeldCommit.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

using namespace ldg;

namespace {

// Three records, "a1".."a20", "b1".."b20", "c1".."c20", keys 1, 2, 3.
struct Fixture {
    test::TestHome home;
    std::shared_ptr<Database> db = std::make_shared<Database>(home.databaseFile());
    RecordWriter writer{db, "table1"};

    Fixture()
    {
        std::vector<std::vector<QString>> records;
        for (const QString stem : {"a", "b", "c"}) {
            records.emplace_back();
            for (int k = 1; k <= kUserFieldCount; ++k)
                records.back().push_back(stem + QString::number(k));
        }
        home.addRecords(1, records);
        EXPECT_EQ(db->open(), "");
    }

    // Record `key` as stored now.
    StoredFields stored(long long key)
    {
        StoredFields fields;
        Statement st(db->handle(), QStringLiteral("SELECT ") + userFieldsList() + " FROM table1 WHERE a21 = ?");
        st.bind(1, key);
        EXPECT_EQ(st.step(), SQLITE_ROW);
        return storedFields(st.handle());
    }
};

RecordFields firstField(const QString& value)
{
    RecordFields values;
    values[0] = value;
    return values;
}

const std::bitset<kUserFieldCount> kFirstOnly(1);

}  // namespace

TEST(RecordWriter, UpdatesAndDeletesOnlyWhileTheRecordHoldsWhatWasRead)
{
    struct Case {
        const char* what;
        QString theirs;  // another program's change after the read; "" none
        QString refusal;
    };
    const Case cases[] = {
        {"unchanged", {}, {}},
        {"a field the write does not touch", "UPDATE table1 SET a9 = 'theirs' WHERE a21 = 2", kRecordChangedText},
        {"a change of case alone", "UPDATE table1 SET a4 = 'B4' WHERE a21 = 2", kRecordChangedText},
        {"no value where there was a text", "UPDATE table1 SET a5 = NULL WHERE a21 = 2", kRecordChangedText},
        {"a blob of the same bytes", "UPDATE table1 SET a6 = CAST('b6' AS BLOB) WHERE a21 = 2", kRecordChangedText},
        {"removed", "DELETE FROM table1 WHERE a21 = 2", kRecordGoneText},
    };
    for (bool deleting : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(deleting ? "delete: " : "update: ") + c.what);
            Fixture fx;
            const StoredFields read = fx.stored(2);
            if (!c.theirs.isEmpty())
                fx.home.execute(c.theirs);
            const auto before = fx.home.records(1);

            const QString error = deleting ? fx.writer.remove(2, &read) : fx.writer.update(2, firstField("mine"), kFirstOnly, &read);
            EXPECT_EQ(error, c.refusal);
            if (!c.refusal.isEmpty()) {
                EXPECT_EQ(fx.home.records(1), before);
            } else if (deleting) {
                EXPECT_EQ(fx.home.columnValues(1), QStringList({"a1", "c1"}));
            } else {
                EXPECT_EQ(fx.home.columnValues(1), QStringList({"a1", "mine", "c1"}));
                EXPECT_EQ(fx.home.records(1)[1].mid(1), before[1].mid(1));
            }
        }
    }
}

namespace {

// Runs `change` (another program's write) when the program's connection starts
// its next BEGIN IMMEDIATE, at the moment the write's transaction begins.
class ChangeAtBegin {
public:
    ChangeAtBegin(sqlite3* db, std::function<void()> change) : db_(db), change_(std::move(change))
    {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &ChangeAtBegin::traced, this);
    }
    ~ChangeAtBegin() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    bool landed() const { return landed_; }

private:
    static int traced(unsigned, void* self, void*, void* sql)
    {
        auto* at = static_cast<ChangeAtBegin*>(self);
        if (!at->landed_ && qstrcmp(static_cast<const char*>(sql), "BEGIN IMMEDIATE") == 0) {
            at->landed_ = true;
            at->change_();
        }
        return 0;
    }

    sqlite3* db_;
    std::function<void()> change_;
    bool landed_ = false;
};

}  // namespace

// The check that the record still holds what was read runs inside the write's
// own transaction: a change that lands just before it begins is seen.
TEST(RecordWriter, AChangeThatLandsAsTheWriteBeginsIsRefused)
{
    for (bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "update");
        Fixture fx;
        const StoredFields read = fx.stored(2);
        ChangeAtBegin other(fx.db->handle(), [&] { fx.home.execute("UPDATE table1 SET a9 = 'theirs' WHERE a21 = 2"); });

        const QString error = deleting ? fx.writer.remove(2, &read) : fx.writer.update(2, firstField("mine"), kFirstOnly, &read);
        EXPECT_TRUE(other.landed());
        EXPECT_EQ(error, kRecordChangedText);
        EXPECT_EQ(fx.home.columnValues(1), QStringList({"a1", "b1", "c1"}));
        EXPECT_EQ(fx.home.columnValues(1, 9), QStringList({"a9", "theirs", "c9"}));
    }
}

TEST(RecordWriter, AFieldChangeIsMadeOfTheStoredValueInOneWrite)
{
    Fixture fx;
    const auto appendX = [](const QString& stored, QString&) -> std::optional<QString> { return stored + "x"; };
    EXPECT_EQ(fx.writer.changeField(2, 3, appendX).error, "");
    EXPECT_EQ(fx.home.columnValues(1, 3), QStringList({"a3", "b3x", "c3"}));

    // A change that gives no value (with its reason, or none), and a record that
    // is gone, fail and leave every record as it was.
    const auto before = fx.home.records(1);
    for (const QString reason : {"no", ""}) {
        SCOPED_TRACE(reason.isEmpty() ? "no reason" : "a reason");
        const auto refuse = [&](const QString&, QString& refusal) -> std::optional<QString> {
            refusal = reason;
            return std::nullopt;
        };
        const RecordWriter::FieldWrite refused = fx.writer.changeField(2, 3, refuse);
        EXPECT_NE(refused.error, "");
        if (!reason.isEmpty())
            EXPECT_EQ(refused.error, reason);
        EXPECT_TRUE(refused.readable);
    }
    const RecordWriter::FieldWrite gone = fx.writer.changeField(9, 3, appendX);
    EXPECT_EQ(gone.error, kRecordGoneText);
    EXPECT_FALSE(gone.readable);
    EXPECT_EQ(fx.home.records(1), before);
}

namespace {

constexpr int kRecords = 600;

// A data source over kRecords named records, whose first result is complete.
struct DoorFixture {
    test::TestHome home;
    std::shared_ptr<Database> db = std::make_shared<Database>(home.databaseFile());
    DataSource source{db, "table1"};

    explicit DoorFixture(const RecordQuery& first)
    {
        home.addRecords(1, {});
        test::addNamedRecords(home, 1, kRecords);
        source.setRecordSource(first);
        EXPECT_EQ(source.refreshWhole(), "");
    }
};

}  // namespace

TEST(DataSourceDoor, AChosenKeyIsFoundAndMadeCurrentOrGone)
{
    DoorFixture fx(sortQuery("table1", SortType::ZToA, 2));
    QSignalSpy current(&fx.source, &DataSource::currentChanged);
    const DataSource::Resolved found = fx.source.resolve(7);
    EXPECT_EQ(found.error, "");
    EXPECT_EQ(found.row, kRecords - 7);
    EXPECT_EQ(fx.source.currentRecord(), kRecords - 7);
    EXPECT_EQ(current.count(), 1);

    fx.home.execute("DELETE FROM table1 WHERE a21 = 8");  // still in the result, gone from the file
    EXPECT_EQ(fx.source.readRecord(8).state, RowState::Missing);
    EXPECT_EQ(fx.source.resolve(9999).error, kRecordGoneText);
    EXPECT_EQ(fx.source.update(9999, RecordFields{}, {}), kRecordGoneText);
    EXPECT_EQ(fx.source.remove(9999), kRecordGoneText);
}

// The rest of a new result cannot be read: the previous result comes back with
// the chosen record current where it holds it, else with no current record, and
// the command is refused with the reason; nothing is written.
TEST(DataSourceDoor, AFailedLoadBringsThePreviousResultBackAndRefusesTheCommand)
{
    struct Case {
        const char* what;
        long long chosen;  // in the new result
        int currentAfter;  // in the previous result
    };
    // The previous result holds the records whose key ends in 0 to 4, in key order.
    const Case cases[] = {{"held by the previous result", 13, 7}, {"not held by it", 17, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorFixture fx(RecordQuery{"table1", "a21 % 10 < 5", {}, "a21"});
        fx.source.setCurrentRecord(2);
        std::optional<test::HeldCommit> other(std::in_place, *fx.db, "UPDATE table1 SET a9 = 'x'");
        ASSERT_TRUE(other->waiting());
        fx.source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
        ASSERT_EQ(fx.source.refresh(), "");
        ASSERT_TRUE(fx.source.loading());
        fx.source.setCurrentRecord(int(c.chosen - 1));
        other->releaseReadOnWait(fx.source);
        QSignalSpy failed(&fx.source, &DataSource::loadFailed);

        EXPECT_NE(fx.source.update(c.chosen, RecordFields{"written"}, kFirstOnly), "");
        EXPECT_EQ(failed.count(), 0);  // the command reports it
        EXPECT_FALSE(fx.source.loading());
        EXPECT_EQ(fx.source.currentRecord(), c.currentAfter);
        other.reset();
        EXPECT_EQ(fx.source.recordCount(), kRecords / 2);
        EXPECT_FALSE(fx.home.columnValues(1).contains("written"));
    }
}

// The same when the user chose no record in the new result: the record current
// before the refresh is current again, not the one the new result began with.
TEST(DataSourceDoor, AFailedLoadNobodyChoseInKeepsTheRecordCurrentBefore)
{
    struct Case {
        const char* what;
        std::function<void(DataSource&, test::HeldCommit&)> failLoad;
    };
    const Case cases[] = {
        {"the rest ends in the background",
         [](DataSource& source, test::HeldCommit&) {
             QSignalSpy ended(&source, &DataSource::loadingEnded);
             ASSERT_EQ(source.refresh(), "");
             ASSERT_TRUE(ended.wait(20000));
             EXPECT_FALSE(ended.at(0).at(0).toBool());
         }},
        {"the count waits for the rest",
         [](DataSource& source, test::HeldCommit&) {
             ASSERT_EQ(source.refresh(), "");
             source.recordCount();
         }},
        {"a refresh waits for its whole result", [](DataSource& source, test::HeldCommit&) { EXPECT_NE(source.refreshWhole(), ""); }},
        {"a newer refresh cannot read at all",
         [](DataSource& source, test::HeldCommit& other) {
             ASSERT_EQ(source.refresh(), "");
             other.releaseRead();
             EXPECT_NE(source.refresh(), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorFixture fx(sortQuery("table1", SortType::Unsorted, 0));
        fx.source.setCurrentRecord(42);
        const QString previous = fx.source.recordSourceText();
        std::optional<test::HeldCommit> other(std::in_place, *fx.db, "UPDATE table1 SET a9 = 'x'");
        ASSERT_TRUE(other->waiting());
        // Its first record is the previous result's record 0.
        fx.source.setRecordSource(RecordQuery{"table1", "a21 % 10 < 5", {}, "a21"});
        other->releaseReadOnWait(fx.source);

        c.failLoad(fx.source, *other);
        EXPECT_FALSE(fx.source.loading());
        EXPECT_EQ(fx.source.recordSourceText(), previous);
        EXPECT_EQ(fx.source.currentRecord(), 42);
        other.reset();
        EXPECT_EQ(fx.source.recordCount(), kRecords);
        EXPECT_EQ(fx.source.field("a1"), "r43");
    }
}

// A record the result shown does not hold but the file does is never called
// removed: each command acts on it by its key, and the result and its current
// record stay as they were. Only a record gone from the file is gone.
TEST(DataSourceDoor, ARecordMissingOnlyFromTheResultShownIsActedOnByItsKey)
{
    // The result holds the records whose key ends in 0 to 4; record 17 is only in the file.
    DoorFixture fx(RecordQuery{"table1", "a21 % 10 < 5", {}, "a21"});
    fx.source.setCurrentRecord(2);
    const auto appendX = [](const QString& stored, QString&) -> std::optional<QString> { return stored + "x"; };

    const DataSource::Resolved found = fx.source.resolve(17);
    EXPECT_EQ(found.error, "");
    EXPECT_EQ(found.row, -1);
    EXPECT_EQ(fx.source.readRecord(17).values[0], "r17");
    EXPECT_EQ(fx.source.update(17, RecordFields{"written"}, kFirstOnly), "");
    EXPECT_EQ(fx.source.changeField(17, 3, appendX).error, "");
    EXPECT_EQ(fx.home.columnValues(1)[16], "written");
    EXPECT_EQ(fx.home.columnValues(1, 3)[16], "0x");
    EXPECT_EQ(fx.source.remove(17), "");
    EXPECT_FALSE(fx.home.columnValues(1).contains("written"));
    EXPECT_EQ(fx.source.currentRecord(), 2);
    EXPECT_EQ(fx.source.recordCount(), kRecords / 2);

    // Gone from the file too: now it is gone.
    EXPECT_EQ(fx.source.resolve(17).error, kRecordGoneText);
    EXPECT_EQ(fx.source.readRecord(17).state, RowState::Missing);
    EXPECT_EQ(fx.source.update(17, RecordFields{"again"}, kFirstOnly), kRecordGoneText);
    EXPECT_EQ(fx.source.changeField(17, 3, appendX).error, kRecordGoneText);
    EXPECT_EQ(fx.source.remove(17), kRecordGoneText);
    EXPECT_EQ(int(fx.home.columnValues(1).size()), kRecords - 1);
}
