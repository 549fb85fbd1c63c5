#pragma once
#include "database/DataSource.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <array>

class QKeyEvent;
class QLabel;
class QTableView;

namespace ldg {

class RecordTableModel;

// A read-only grid of twenty columns under a caption bar, bound to a data source
// or detached. Column captions and widths (in twips) belong to the grid and stay
// through binding and detaching. The grid's current row is the data source's
// current record (-1 when none, always so while detached); a selection in the
// grid moves the data source. The record key a21 is never shown. The grid's own
// moves to the end of its rows (Ctrl+End, Page Down past the loaded rows, the
// scroll bar taken to its end) wait for a result still being read and land on
// its real end.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;

    void setColumnCaption(int column, const QString& caption);
    QString columnCaption(int column) const;
    void setColumnWidth(int column, double twips);
    double columnWidth(int column) const;

    void setDataSource(DataSource* source);  // nullptr detaches
    DataSource* dataSource() const;
    // Shows the rows of the bound data source again (none while detached).
    void refresh();

    int row() const;  // current row, -1 when none
    // The key of the record in the current row, taken without waiting: what a
    // command names as the user's choice. 0 when there is no current row.
    long long selectedKey() const;
    // The text that column `column` holds in the current row ("" when none).
    QString columnText(int column) const;

    // The cells' font; the column headers keep their own (MS Sans Serif 8.25 pt
    // unless set), plain whatever the cells take.
    void setGridFont(const QFont& font);
    QFont gridFont() const;
    void setHeaderFont(const QString& family, double points);
    void setForeColor(const QColor& color);
    QColor foreColor() const { return foreColor_; }
    void setBackColor(const QColor& color);
    QColor backColor() const { return backColor_; }

    QTableView* view() const { return view_; }

signals:
    // The row gesture: a double click anywhere on the rows area, once its button
    // is released.
    void rowActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool rowGesture(const QEvent& event);
    bool loadingRows() const;
    bool passesTheLoadedRows(const QKeyEvent& key) const;
    void scrolled(int action);
    void showCurrentRecord();
    void applyRowHeight();
    void applyColors();

    QLabel* captionBar_;
    QTableView* view_;
    RecordTableModel* model_;
    std::array<double, kUserFieldCount> widths_{};
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    bool syncing_ = false;
    bool doubleClicked_ = false;  // a double click whose button is still down
};

}  // namespace ldg
