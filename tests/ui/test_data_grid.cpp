// The data grid: its columns belong to it, its current row is the data source's
// current record, and it never edits or shows the record key.
#include "platform/DataGrid.h"
#include "platform/DataSource.h"
#include "platform/Database.h"
#include "platform/Twips.h"
#include "sorting/SortStatements.h"
#include "support/TestHome.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

struct Fixture {
    test::TestHome home;
    std::shared_ptr<Database> db;
    std::unique_ptr<DataSource> source;
    DataGrid grid;

    explicit Fixture(const std::vector<std::vector<QString>>& records)
    {
        home.addRecords(1, records);
        db = std::make_shared<Database>(home.databaseFile());
        source = std::make_unique<DataSource>(db, "table1");
        source->setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
        if (!source->refresh().isEmpty())
            throw std::runtime_error("refresh failed");
        grid.resize(900, 400);
        grid.show();
    }

    QPoint cellCenter(int row, int column) const
    {
        return grid.view()->visualRect(grid.view()->model()->index(row, column)).center();
    }
};

}  // namespace

TEST(DataGrid, ColumnsBelongToTheGridThroughBindingAndDetaching)
{
    Fixture fx({{"a"}});
    fx.grid.setCaption("Arvel's Hardware and Software Company");
    fx.grid.setColumnCaption(2, "Stock Piece");
    fx.grid.setColumnWidth(2, 350);
    for (DataSource* binding : {fx.source.get(), static_cast<DataSource*>(nullptr), fx.source.get()}) {
        fx.grid.setDataSource(binding);
        EXPECT_EQ(fx.grid.caption(), "Arvel's Hardware and Software Company");
        EXPECT_EQ(fx.grid.columnCaption(2), "Stock Piece");
        EXPECT_EQ(fx.grid.view()->model()->headerData(2, Qt::Horizontal).toString(), "Stock Piece");
        EXPECT_EQ(fx.grid.columnWidth(2), 350);
        EXPECT_EQ(fx.grid.view()->columnWidth(2), twipsToPixelsX(350));
        EXPECT_EQ(fx.grid.view()->model()->columnCount(), 20);  // a1..a20, never a21
    }
    fx.grid.setDataSource(nullptr);
    EXPECT_EQ(fx.grid.view()->model()->rowCount(), 0);
    EXPECT_EQ(fx.grid.row(), -1);
}

TEST(DataGrid, TheCurrentRowIsTheDataSourcesCurrentRecord)
{
    Fixture fx({{"first", "1"}, {"second", "2"}, {"third", "3"}});
    fx.grid.setDataSource(fx.source.get());
    EXPECT_EQ(fx.grid.row(), 0);

    // A click in the grid moves the data source...
    QTest::mouseClick(fx.grid.view()->viewport(), Qt::LeftButton, {}, fx.cellCenter(2, 1));
    EXPECT_EQ(fx.source->currentRecord(), 2);
    EXPECT_EQ(fx.grid.row(), 2);
    EXPECT_EQ(fx.grid.columnText(1), "3");

    // ...and a move of the data source moves the grid.
    fx.source->moveFirst();
    EXPECT_EQ(fx.grid.view()->currentIndex().row(), 0);
    EXPECT_EQ(fx.grid.columnText(0), "first");

    // Between records (before the first) there is no current row.
    fx.source->movePrevious();
    EXPECT_EQ(fx.grid.row(), -1);
    EXPECT_EQ(fx.grid.columnText(0), "");
}

TEST(DataGrid, RowsAreReadOnlyAndADoubleClickAnywhereIsTheRowGesture)
{
    Fixture fx({{"only"}});
    fx.grid.setDataSource(fx.source.get());
    QSignalSpy gesture(&fx.grid, &DataGrid::rowActivated);

    QTest::mouseDClick(fx.grid.view()->viewport(), Qt::LeftButton, {}, fx.cellCenter(0, 0));
    EXPECT_EQ(gesture.count(), 1);
    QTest::keyClick(fx.grid.view(), Qt::Key_F2);  // no editor opens on a cell
    EXPECT_EQ(fx.grid.view()->indexWidget(fx.grid.view()->currentIndex()), nullptr);
    EXPECT_EQ(fx.grid.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(fx.grid.view()->model()->flags(fx.grid.view()->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(fx.source->field("a1"), "only");

    // Below the last row, and on a detached grid, the gesture still comes.
    fx.grid.setDataSource(nullptr);
    QTest::mouseDClick(fx.grid.view()->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(gesture.count(), 2);
}

TEST(DataGrid, ShowsRecordsAddedAndRemovedThroughItsDataSource)
{
    Fixture fx({{"one"}, {"two"}});
    fx.grid.setDataSource(fx.source.get());
    RecordFields added;
    added[0] = "three";
    ASSERT_EQ(fx.source->addNew(added), "");
    EXPECT_EQ(fx.grid.view()->model()->rowCount(), 3);
    EXPECT_EQ(fx.grid.row(), 2);
    EXPECT_EQ(fx.grid.view()->currentIndex().row(), 2);
    ASSERT_EQ(fx.source->deleteCurrent(), "");
    EXPECT_EQ(fx.grid.view()->model()->rowCount(), 2);
    EXPECT_EQ(fx.grid.row(), 1);
    EXPECT_EQ(fx.grid.columnText(0), "two");
}
