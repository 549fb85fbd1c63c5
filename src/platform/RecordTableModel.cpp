/*
 * Presents a DataSource as a table of kUserFieldCount columns. rows_ follows the source's insert
 * and remove signals one row at a time, and a replaced result resets the whole model.
 * setDataSource disconnects the old source, connects the new one and resets.
 */
#include "platform/RecordTableModel.h"

namespace ldg {

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordTableModel::setDataSource(DataSource* source)
{
    // Without this, the old source's signals would keep changing rows_.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    connectSource();
    refresh();
}

void RecordTableModel::connectSource()
{
    if (!source_)
        return;
    connect(source_, &DataSource::resultReplaced, this, &RecordTableModel::refresh);
    connect(source_, &DataSource::rowChanged, this, [this](int row) {
        // A changed row repaints all of its columns.
        emit dataChanged(index(row, 0), index(row, kUserFieldCount - 1));
    });
    connect(source_, &DataSource::rowInserted, this, [this](int row) {
        // The view is told before rows_ changes and again after, so each row count it reads
        // matches the row count it was told.
        beginInsertRows({}, row, row);
        ++rows_;
        endInsertRows();
    });
    connect(source_, &DataSource::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        --rows_;
        endRemoveRows();
    });
}

void RecordTableModel::refresh()
{
    beginResetModel();
    rows_ = source_ ? source_->recordCount() : 0;
    endResetModel();
}

void RecordTableModel::setColumnCaption(int column, const QString& caption)
{
    // at() throws std::out_of_range for a column outside 0 to kUserFieldCount - 1, whereas
    // headerData answers such a column with an empty value.
    captions_.at(std::size_t(column)) = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString RecordTableModel::columnCaption(int column) const
{
    return captions_.at(std::size_t(column));
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kUserFieldCount;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    // Rows past the source's current record count give an empty value.
    if (role != Qt::DisplayRole || !source_ || !index.isValid() || index.row() >= source_->recordCount())
        return {};
    return source_->row(index.row()).values[std::size_t(index.column())];
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kUserFieldCount)
        return captions_[std::size_t(section)];
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const
{
    // Cells can be selected but not edited.
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

}  // namespace ldg
