// The record writer and the data source's door, without windows: a write acts
// only on the record as the caller read it, and a key the user chose is found,
// gone, or refused with the previous result back.
#include "platform/DataSource.h"
#include "platform/Database.h"
#include "platform/RecordWriter.h"
#include "sorting/SortStatements.h"
#include "support/HeldCommit.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sqlite3.h>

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

TEST(RecordWriter, AFieldChangeIsMadeOfTheStoredValueInOneWrite)
{
    Fixture fx;
    const auto appendX = [](const QString& stored, QString&) -> std::optional<QString> { return stored + "x"; };
    EXPECT_EQ(fx.writer.changeField(2, 3, appendX).error, "");
    EXPECT_EQ(fx.home.columnValues(1, 3), QStringList({"a3", "b3x", "c3"}));

    // A refusal of the change, and a record that is gone, leave every record as it was.
    const auto before = fx.home.records(1);
    const auto refuse = [](const QString&, QString& refusal) -> std::optional<QString> {
        refusal = "no";
        return std::nullopt;
    };
    const RecordWriter::FieldWrite refused = fx.writer.changeField(2, 3, refuse);
    EXPECT_EQ(refused.error, "no");
    EXPECT_TRUE(refused.readable);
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
