#pragma once
#include "database/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <set>

class QTimer;

namespace ldg {

// What a data grid shows: twenty columns whose captions belong to the grid, and
// the rows of the data source it is bound to (none while detached). Rows are read
// from the data source only when the view asks for them, without waiting for a
// database that another program holds busy: such a row shows as not readable and
// is read again a moment later. A cell shows at most the first kShownLength
// characters of its field, so painting does not grow with a field's length.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr);

    static constexpr int kShownLength = 1024;
    static constexpr int kRetryMs = 1000;
    // What each cell of a row that could not be read shows.
    static inline const QString kUnreadableText = QStringLiteral("(not readable)");

    void setDataSource(DataSource* source);  // nullptr detaches
    DataSource* dataSource() const { return source_; }
    // Reads the row count and rows again from the data source.
    void refresh();

    void setColumnCaption(int column, const QString& caption);
    QString columnCaption(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Reads the rows that could not be read again (the retry timer's handler).
    void retryUnreadableRows();

private:
    void connectSource();
    QString cellText(int row, int column) const;

    QPointer<DataSource> source_;
    int rows_ = 0;  // the row count the views know; follows the data source's signals
    std::array<QString, kUserFieldCount> captions_;
    // Rows found unreadable since the last retry: not read again until then.
    mutable std::set<int> unreadable_;
    QTimer* retryTimer_;
};

}  // namespace ldg
