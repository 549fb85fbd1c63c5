#pragma once
#include "platform/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace ldg {

// What a data grid shows: twenty columns whose captions belong to the grid, and
// the rows of the data source it is bound to (none while detached). Rows are read
// from the data source only when the view asks for them.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(QObject* parent = nullptr);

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

private:
    void connectSource();

    QPointer<DataSource> source_;
    int rows_ = 0;  // the row count the views know; follows the data source's signals
    std::array<QString, kUserFieldCount> captions_;
};

}  // namespace ldg
