#include "widgets/DataGrid.h"

#include "database/RecordTableModel.h"
#include "widgets/Twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace ldg {
namespace {

// The headers' font, every part of it set on the header itself, so that the cell
// font set on the view does not reach it.
void pinHeaderFont(QHeaderView* header, const QString& family, double points)
{
    QFont own(family);
    own.setPointSizeF(points);
    own.setBold(false);
    own.setItalic(false);
    own.setUnderline(false);
    own.setStrikeOut(false);
    header->setFont(own);
}

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), captionBar_(new QLabel(this)), view_(new QTableView(this)), model_(new RecordTableModel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    captionBar_->setAlignment(Qt::AlignCenter);
    captionBar_->setTextFormat(Qt::PlainText);  // a saved name shows as typed, never as markup
    captionBar_->setFrameShape(QFrame::Panel);
    captionBar_->setFrameShadow(QFrame::Raised);
    layout->addWidget(captionBar_);
    layout->addWidget(view_, 1);

    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setTabKeyNavigation(false);
    view_->setFocusPolicy(Qt::ClickFocus);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsMovable(false);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setMinimumSectionSize(0);  // narrow saved widths are kept
    setHeaderFont(QStringLiteral("MS Sans Serif"), 8.25);
    view_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    connect(view_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &DataGrid::scrolled);

    widths_.fill(2000);
    for (int c = 0; c < kUserFieldCount; ++c)
        setColumnWidth(c, widths_[std::size_t(c)]);
    applyRowHeight();

    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (syncing_ || !dataSource())
                    return;
                dataSource()->setCurrentRecord(current.isValid() ? current.row() : -1);
            });
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::showCurrentRecord);
}

void DataGrid::setCaption(const QString& caption)
{
    captionBar_->setText(caption);
    // The caption bar is the grid's label: a screen reader names the grid by it.
    setAccessibleName(caption);
    view_->setAccessibleName(caption);
}

QString DataGrid::caption() const
{
    return captionBar_->text();
}

void DataGrid::setColumnCaption(int column, const QString& caption)
{
    model_->setColumnCaption(column, caption);
}

QString DataGrid::columnCaption(int column) const
{
    return model_->columnCaption(column);
}

void DataGrid::setColumnWidth(int column, double twips)
{
    widths_.at(std::size_t(column)) = twips;
    view_->setColumnWidth(column, twipsToPixelsX(twips));
}

double DataGrid::columnWidth(int column) const
{
    return widths_.at(std::size_t(column));
}

void DataGrid::setDataSource(DataSource* source)
{
    if (DataSource* old = dataSource())
        disconnect(old, &DataSource::currentChanged, this, nullptr);
    model_->setDataSource(source);
    if (source)
        connect(source, &DataSource::currentChanged, this, [this] { showCurrentRecord(); });
    showCurrentRecord();
}

DataSource* DataGrid::dataSource() const
{
    return model_->dataSource();
}

void DataGrid::refresh()
{
    model_->refresh();
}

// Puts the view's current row on the data source's current record.
void DataGrid::showCurrentRecord()
{
    const int current = row();
    const QModelIndex now = view_->currentIndex();
    if (current == (now.isValid() ? now.row() : -1))
        return;
    syncing_ = true;
    if (current < 0) {
        view_->selectionModel()->clear();
    } else {
        const QModelIndex target = model_->index(current, now.isValid() ? now.column() : 0);
        view_->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        view_->scrollTo(target);
    }
    syncing_ = false;
}

int DataGrid::row() const
{
    const DataSource* source = dataSource();
    if (!source)
        return -1;
    const int current = source->currentRecord();
    return current < model_->rowCount() ? current : -1;
}

long long DataGrid::selectedKey() const
{
    const int current = row();
    return current < 0 ? 0 : dataSource()->recordKey(current);
}

QString DataGrid::columnText(int column) const
{
    const int current = row();
    if (current < 0 || column < 0 || column >= kUserFieldCount)
        return {};
    return dataSource()->row(current).values[std::size_t(column)];
}

void DataGrid::setGridFont(const QFont& font)
{
    view_->setFont(font);  // the column headers keep their own font
    applyRowHeight();
}

void DataGrid::setHeaderFont(const QString& family, double points)
{
    pinHeaderFont(view_->horizontalHeader(), family, points);
}

QFont DataGrid::gridFont() const
{
    return view_->font();
}

void DataGrid::setForeColor(const QColor& color)
{
    foreColor_ = color;
    applyColors();
}

void DataGrid::setBackColor(const QColor& color)
{
    backColor_ = color;
    applyColors();
}

void DataGrid::applyColors()
{
    QPalette p = view_->palette();
    p.setColor(QPalette::Text, foreColor_);
    p.setColor(QPalette::Base, backColor_);
    p.setColor(QPalette::Window, backColor_);
    view_->setPalette(p);
}

void DataGrid::applyRowHeight()
{
    view_->verticalHeader()->setDefaultSectionSize(QFontMetrics(view_->font()).height() + 6);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && rowGesture(*event))
        return true;
    // The view moves on the whole result: a move past the loaded rows waits for it.
    if (watched == view_ && event->type() == QEvent::KeyPress && loadingRows() &&
        passesTheLoadedRows(*static_cast<QKeyEvent*>(event)))
        dataSource()->fetchRest();
    return QWidget::eventFilter(watched, event);
}

// The gesture ends with the release of the double click's second press, and the
// row event comes after that release. A window opened while the button is still
// down becomes active before a screen reader has handled the press, so the reader
// takes it for the window clicked in and never announces it. True for the events
// the grid keeps from the view.
bool DataGrid::rowGesture(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonDblClick:
        doubleClicked_ = true;
        return true;
    case QEvent::MouseButtonPress:  // a double click whose release never came is over
        doubleClicked_ = false;
        return false;
    case QEvent::MouseButtonRelease:
        if (std::exchange(doubleClicked_, false))
            QMetaObject::invokeMethod(this, &DataGrid::rowActivated, Qt::QueuedConnection);
        return false;  // the view ends its own press
    default:
        return false;
    }
}

bool DataGrid::loadingRows() const
{
    const DataSource* source = dataSource();
    return source && source->loading();
}

// Ctrl+End (End alone stays in its row), and a Page Down that would reach past
// the last loaded row.
bool DataGrid::passesTheLoadedRows(const QKeyEvent& key) const
{
    if (key.key() == Qt::Key_End)
        return key.modifiers().testFlag(Qt::ControlModifier);
    const QModelIndex current = view_->currentIndex();
    if (key.key() != Qt::Key_PageDown || !current.isValid())
        return false;
    const int below = view_->rowAt(view_->visualRect(current).top() + view_->viewport()->height());
    return below < 0 || below >= model_->rowCount() - 1;
}

// The scroll bar taken to its end shows the end of the whole result.
void DataGrid::scrolled(int action)
{
    const QScrollBar* bar = view_->verticalScrollBar();
    if (!loadingRows() || (action != QAbstractSlider::SliderToMaximum && bar->sliderPosition() < bar->maximum()))
        return;
    dataSource()->fetchRest();
    view_->scrollToBottom();  // lays the new rows out first
}

}  // namespace ldg
