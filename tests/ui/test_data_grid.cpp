// The data grid: its columns belong to it, its current row is the data source's
// current record, and it never edits or shows the record key.
#include "widgets/DataGrid.h"
#include "database/RecordTableModel.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "widgets/Twips.h"
#include "sorting/SortStatements.h"
#include "support/ControlDriver.h"
#include "support/HeldCommit.h"
#include "support/CurrentRecord.h"
#include "support/TestHome.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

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
        // The grid is sized and shown but left unbound, so each test decides when binding happens
        // and whether captions and widths are set before it.
        grid.resize(900, 400);
        grid.show();
    }

    // Centre of the cell's visual rect in viewport coordinates, which is what QTest clicks on the
    // viewport expect. It is only meaningful while the bound model has that row.
    QPoint cellCenter(int row, int column) const
    {
        return grid.view()->visualRect(grid.view()->model()->index(row, column)).center();
    }
};

}  // namespace

// Caption, column caption and width set before any binding must survive binding, detaching and
// binding again. Both the header data the view shows and the view's pixel width must follow the
// grid's own values.
TEST(DataGrid, ColumnsBelongToTheGridThroughBindingAndDetaching)
{
    Fixture fx({{"a"}});
    fx.grid.setCaption("Arvel's Hardware and Software Company");
    fx.grid.setColumnCaption(2, "Stock Piece");
    fx.grid.setColumnWidth(2, 350);
    // The middle pass, with a null source, checks the same values on a detached grid.
    for (DataSource* binding : {fx.source.get(), static_cast<DataSource*>(nullptr), fx.source.get()}) {
        fx.grid.setDataSource(binding);
        EXPECT_EQ(fx.grid.caption(), "Arvel's Hardware and Software Company");
        EXPECT_EQ(fx.grid.columnCaption(2), "Stock Piece");
        EXPECT_EQ(fx.grid.view()->model()->headerData(2, Qt::Horizontal).toString(), "Stock Piece");
        EXPECT_EQ(fx.grid.columnWidth(2), 350);
        // The grid keeps the width in twips: 350 twips reach the view only through twipsToPixelsX,
        // so the two widths differ by that conversion.
        EXPECT_EQ(fx.grid.view()->columnWidth(2), twipsToPixelsX(350));
        EXPECT_EQ(fx.grid.view()->model()->columnCount(), 20);  // a1..a20, never a21
    }
    fx.grid.setDataSource(nullptr);
    // Detaching empties the model, and row() reports -1, the same value it gives between records.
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
    Fixture fx({{QString("only"), QString("second")}});
    fx.grid.setDataSource(fx.source.get());
    // rowActivated is counted for both double clicks, one on a bound row and one on a detached
    // grid.
    QSignalSpy gesture(&fx.grid, &DataGrid::rowActivated);
    QTableView* view = fx.grid.view();

    test::doubleClick(view->viewport(), fx.cellCenter(0, 0));
    EXPECT_EQ(gesture.count(), 1);
    // None of the ways a table starts editing opens an editor on a cell.
    view->setFocus();
    // F2, a typed letter, Return and Delete are each a usual way for a table to start editing.
    // After all four, no editor widget may exist under the viewport.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_X, Qt::Key_Return, Qt::Key_Delete})
        QTest::keyClick(view, key);
    EXPECT_TRUE(view->viewport()->findChildren<QWidget*>().isEmpty());
    // A direct setData is refused. The model, the data source's field and the stored column all
    // still hold the original text, so the refusal reaches every level.
    EXPECT_FALSE(view->model()->setData(view->model()->index(0, 0), "changed"));
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "only");
    EXPECT_EQ(fx.source->field("a1"), "only");
    EXPECT_EQ(fx.home.columnValues(1), QStringList({"only"}));

    // Below the last row, and on a detached grid, the gesture still comes.
    fx.grid.setDataSource(nullptr);
    // With the source detached the model has no rows, so this point 200 pixels down lies below any
    // row.
    test::doubleClick(view->viewport(), QPoint(20, 200));
    EXPECT_EQ(gesture.count(), 2);
}

TEST(DataGrid, ARowTheDatabaseCannotGiveShowsAsNotReadableWithoutStallingAndIsReadAgain)
{
    Fixture fx({{"one", "1"}, {"two", "2"}, {"three", "3"}});
    fx.grid.setDataSource(fx.source.get());
    // The cast relies on the grid's model being a RecordTableModel, which is where the unreadable
    // text and the retry timer live.
    auto* model = static_cast<RecordTableModel*>(fx.grid.view()->model());
    ASSERT_EQ(fx.source->refresh(), "");  // nothing read yet

    sqlite3* other = nullptr;
    // A second connection takes an exclusive lock, so every read the program's connection attempts
    // fails as busy until the rollback.
    ASSERT_EQ(sqlite3_open(fx.home.databaseFile().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer paint;
    paint.start();
    // repaint() paints synchronously, so the visible cells ask for their data inside the timed
    // span.
    fx.grid.view()->viewport()->repaint();
    // Waiting out the busy timeout would take seconds per row.
    EXPECT_LT(paint.elapsed(), Database::kBusyTimeoutMs / 2);
    // All three rows show the unreadable text, and none of them holds an empty value.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model->index(row, 1).data().toString(), RecordTableModel::kUnreadableText) << row;
    // The retry timer is a child of the model and must already be running, so unreadable rows are
    // not left that way.
    auto* retry = model->findChild<QTimer*>();
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->isActive());

    // Once the lock is gone, the handler is called directly instead of waiting for the timer. It
    // must emit one dataChanged for the rows it read again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    model->retryUnreadableRows();  // the retry timer's handler
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), "one");
    EXPECT_EQ(model->index(2, 1).data().toString(), "3");
}

TEST(DataGrid, ACellShowsABoundedStartOfALongFieldAndTheWholeValueStaysReadable)
{
    const QString huge(1000000, QLatin1Char('w'));
    const QString surrogateAtTheCut = QString(RecordTableModel::kShownLength - 1, QLatin1Char('s')) +
                                      QString::fromUtf8("\xF0\x9F\x98\x80") + "tail";
    Fixture fx({{"a", huge}, {"b", surrogateAtTheCut}, {"c", "short"}});
    fx.grid.setDataSource(fx.source.get());
    QAbstractItemModel* model = fx.grid.view()->model();
    // One million characters are cut to the first kShownLength for display.
    EXPECT_EQ(model->index(0, 1).data().toString(), huge.left(RecordTableModel::kShownLength));
    EXPECT_EQ(model->index(1, 1).data().toString(), surrogateAtTheCut.left(RecordTableModel::kShownLength - 1));
    EXPECT_EQ(model->index(2, 1).data().toString(), "short");
    // Only the cell display is bounded: row 0 is current, and columnText gives its full value.
    EXPECT_EQ(fx.grid.columnText(1), huge);  // the current row's whole value
}

TEST(DataGrid, ShowsRecordsAddedAndRemovedThroughItsDataSource)
{
    Fixture fx({{"one"}, {"two"}});
    fx.grid.setDataSource(fx.source.get());
    // Only field 0 is given; the other fields of the new record are left out.
    RecordFields added;
    added[0] = "three";
    ASSERT_EQ(fx.source->addNew(added), "");
    // The added record is appended as row 2 and becomes current in the grid and in its view alike.
    EXPECT_EQ(fx.grid.view()->model()->rowCount(), 3);
    EXPECT_EQ(fx.grid.row(), 2);
    EXPECT_EQ(fx.grid.view()->currentIndex().row(), 2);
    // The deleted record is the last one, so the current row moves back to the new last row, 1,
    // whose text is "two".
    ASSERT_EQ(test::deleteCurrent(*fx.source), "");
    EXPECT_EQ(fx.grid.view()->model()->rowCount(), 2);
    EXPECT_EQ(fx.grid.row(), 1);
    EXPECT_EQ(fx.grid.columnText(0), "two");
}

namespace {

// The scroll bar's handle dragged with the mouse to the bar's far end.
void dragToTheEnd(QScrollBar& bar)
{
    // The style option mirrors the bar's range, position and steps, so subControlRect returns
    // where the style really draws the handle.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    const QPoint from =
        bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).center();
    // The target is 50 pixels past the bar's bottom edge, so the drag runs beyond the end and the
    // value stops at the maximum. The x coordinate is kept so the pointer stays over the handle's
    // track.
    const QPoint to(from.x(), bar.height() + 50);
    // sendEvent delivers the press, move and release synchronously. The move carries LeftButton as
    // held, which the bar needs in order to treat it as a drag.
    QMouseEvent press(QEvent::MouseButtonPress, from, bar.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    QMouseEvent move(QEvent::MouseMove, to, bar.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
}

}  // namespace

TEST(DataGrid, ItsOwnMovesToTheEndWaitForTheWholeResult)
{
    // Three times the first screen's rows, so the first read cannot hold the whole result.
    constexpr int kRecords = 3 * DataSource::kFirstScreenRows;
    enum class Move { CtrlEnd, PageDownPastTheLoadedRows, ScrollBarDraggedDown };
    struct Case {
        const char* what;
        Move move;
    };
    const Case cases[] = {
        {"Ctrl+End", Move::CtrlEnd},
        {"Page Down past the loaded rows", Move::PageDownPastTheLoadedRows},
        {"the scroll bar dragged to the bottom", Move::ScrollBarDraggedDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome home;
        // An empty record list first creates the table, then addNamedRecords fills it with
        // kRecords records.
        home.addRecords(1, {});
        test::addNamedRecords(home, 1, kRecords);
        auto db = std::make_shared<Database>(home.databaseFile());
        ASSERT_EQ(db->open(), "");
        DataSource source(db, "table1");
        // The rest of the result stays unread until the grid waits for it.
        test::HeldCommit other(*db, "UPDATE table1 SET a5 = 'x' WHERE a21 = 1");
        ASSERT_TRUE(other.waiting());
        source.setRecordSource(sortQuery("table1", SortType::Unsorted, 0));
        // refresh() returns an empty text on success, yet loading() stays true: only the first
        // screen has been read and the rest is still pending.
        ASSERT_EQ(source.refresh(), "");
        ASSERT_TRUE(source.loading());
        DataGrid grid;
        grid.resize(900, 400);
        grid.show();
        grid.setDataSource(&source);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));  // laid out, its scroll bar shown
        // commitOnWait is set up only after binding and exposure, so neither the setup nor the
        // first screen counts as a wait.
        other.commitOnWait(source);
        // The spies start after setup, so the counts below belong to the move alone.
        QSignalSpy waits(&source, &DataSource::waitStarted), waitEnds(&source, &DataSource::waitEnded);
        QTableView* view = grid.view();
        const QAbstractItemModel* model = view->model();
        // The loaded count is what the model shows before the move, and it must be below the full
        // result.
        const int loaded = model->rowCount();
        ASSERT_LT(loaded, kRecords);

        switch (c.move) {
        case Move::CtrlEnd:
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            break;
        case Move::PageDownPastTheLoadedRows:
            // Three rows above the last loaded row, Page Down lands beyond the loaded rows and so
            // needs the rest.
            view->setCurrentIndex(model->index(loaded - 3, 0));
            QTest::keyClick(view, Qt::Key_PageDown);
            break;
        case Move::ScrollBarDraggedDown:
            dragToTheEnd(*view->verticalScrollBar());
            break;
        }
        // Each move waits exactly once, and that wait ends before the key or mouse event returns.
        EXPECT_EQ(waits.count(), 1);  // under the busy cursor
        EXPECT_EQ(waitEnds.count(), 1);
        EXPECT_FALSE(source.loading());
        EXPECT_EQ(model->rowCount(), kRecords);
        switch (c.move) {
        case Move::CtrlEnd:
            EXPECT_EQ(view->currentIndex().row(), kRecords - 1);
            EXPECT_EQ(source.currentRecord(), kRecords - 1);
            break;
        case Move::PageDownPastTheLoadedRows:
            // Page Down lands somewhere past the first screen but short of the last record, and
            // the source follows the view's row.
            EXPECT_GE(view->currentIndex().row(), loaded);
            EXPECT_LT(view->currentIndex().row(), kRecords - 1);
            EXPECT_EQ(source.currentRecord(), view->currentIndex().row());
            break;
        case Move::ScrollBarDraggedDown:
            // After the drag, the bar sits at its new maximum, which covers all rows, and the last
            // record's row intersects the viewport.
            EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
            EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(model->index(kRecords - 1, 0))));
            break;
        }
    }
}
