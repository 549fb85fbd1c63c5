/*
 * Shows a data source's records as a flat table of twenty columns, keeping its own row count in
 * step with the source's signals so that views get proper insert, remove and reset notices. Cells
 * are read lazily through the source's row view without waiting on a busy database. A row found
 * unreadable is remembered in a set, and every cell of it shows the unreadable text until the
 * single-shot retry timer clears the set and asks the views to repaint that span.
 */
#include "database/RecordTableModel.h"

#include <QTimer>

namespace ldg {
namespace {

// The start of a long field, never splitting a character in two.
QString shownText(const QString& value)
{
    if (value.size() <= RecordTableModel::kShownLength)
        return value;
    qsizetype n = RecordTableModel::kShownLength;
    // A cut that would end on the first half of a surrogate pair drops that half too: with a high
    // surrogate at index 1023, only 1023 characters are shown.
    if (value.at(n - 1).isHighSurrogate())
        --n;
    return value.left(n);
}

}  // namespace

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent), retryTimer_(new QTimer(this))
{
    retryTimer_->setSingleShot(true);
    retryTimer_->setInterval(kRetryMs);
    connect(retryTimer_, &QTimer::timeout, this, &RecordTableModel::retryUnreadableRows);
}

void RecordTableModel::retryUnreadableRows()
{
    retryTimer_->stop();
    if (unreadable_.empty())
        return;
    // One dataChanged over the span from the lowest to the highest remembered row repaints them
    // all; the set is cleared first so that the repaint reads them again.
    const int first = *unreadable_.begin(), last = *unreadable_.rbegin();
    unreadable_.clear();
    if (last < rows_)
        emit dataChanged(index(first, 0), index(last, kUserFieldCount - 1));
}

void RecordTableModel::setDataSource(DataSource* source)
{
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
    connect(source_, &DataSource::rowsAppended, this, [this](int first) {
        const int count = source_->loadedCount();
        // Only an append that starts at the current end and adds rows becomes an insert; any other
        // combination resets the whole model.
        if (first != rows_ || count <= rows_)
            return refresh();
        beginInsertRows({}, rows_, count - 1);
        rows_ = count;
        endInsertRows();
    });
    connect(source_, &DataSource::rowChanged, this, [this](int row) {
        unreadable_.erase(row);
        emit dataChanged(index(row, 0), index(row, kUserFieldCount - 1));
    });
    connect(source_, &DataSource::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        // Row numbers after the insert shift by one, so the remembered row numbers no longer name
        // the same records and are dropped.
        unreadable_.clear();
        ++rows_;
        endInsertRows();
    });
    connect(source_, &DataSource::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        unreadable_.clear();
        --rows_;
        endRemoveRows();
    });
}

void RecordTableModel::refresh()
{
    beginResetModel();
    unreadable_.clear();
    rows_ = source_ ? source_->loadedCount() : 0;
    endResetModel();
}

void RecordTableModel::setColumnCaption(int column, const QString& caption)
{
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
    // Checked against the source's loaded count rather than rows_, so a view asking between a
    // change in the source and its signal gets nothing.
    if (!source_ || !index.isValid() || index.row() >= source_->loadedCount())
        return {};
    if (role != Qt::DisplayRole)
        return {};
    return cellText(index.row(), index.column());
}

QString RecordTableModel::cellText(int row, int column) const
{
    // A remembered row is not read again, so painting its twenty cells touches the database once
    // per retry, not once per cell.
    if (unreadable_.count(row))
        return kUnreadableText;
    const RecordRow& record = source_->rowView(row, RowWait::NoWait);
    if (record.state == RowState::Unreadable) {
        unreadable_.insert(row);
        // The timer is started only when idle, so rows found unreadable later join the pending
        // retry instead of pushing it back.
        if (!retryTimer_->isActive())
            retryTimer_->start();
        return kUnreadableText;
    }
    return shownText(record.values[std::size_t(column)]);
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kUserFieldCount)
        return captions_[std::size_t(section)];
    return {};
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

}  // namespace ldg
