// A result larger than the first screen: its first keys come at once, the rest
// is read on another connection, and every caller still sees the whole result in
// one fixed order.
#include "platform/DataSource.h"
#include "platform/Database.h"
#include "platform/RecordTableModel.h"
#include "sorting/SortStatements.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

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
