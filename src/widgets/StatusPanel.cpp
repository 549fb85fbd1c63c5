#include "widgets/StatusPanel.h"

#include "accessibility/TextSegments.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

namespace ldg {
namespace {

// What a screen reader gets of a panel, as of a label: static text named by the
// text it shows, also offered as a read-only text.
class StatusPanelAccessible : public QAccessibleWidget, public SegmentingText {
public:
    explicit StatusPanelAccessible(StatusPanel* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && !widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        if (kind == QAccessible::Name || kind == QAccessible::Value)
            return shown();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // The text interface: the whole text, with no caret and no selection.
    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString shown() const { return static_cast<const StatusPanel*>(object())->text(); }
};

QAccessibleInterface* statusPanelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(StatusPanel::staticMetaObject.className()))
        return new StatusPanelAccessible(static_cast<StatusPanel*>(object));
    return nullptr;
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent)
{
    static const bool registered = (QAccessible::installFactory(statusPanelAccessible), true);
    Q_UNUSED(registered);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void StatusPanel::setText(const QString& text)
{
    if (text == text_)
        return;
    const QSize hint = sizeHint();
    text_ = text;
    if (sizeHint() != hint)
        updateGeometry();
    offerWholeText();
    update(contentsRect());
    if (accessibleName().isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void StatusPanel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    updateGeometry();
    update();
}

// A label's measure: the text's extent plus the width of an "x" on the aligned
// side and the frame.
QSize StatusPanel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const Qt::Alignment align = visualAlignment();
    int indent = 0;
    if (align & (Qt::AlignLeft | Qt::AlignRight))
        indent = metrics.horizontalAdvance(QLatin1Char('x'));
    const QMargins margins = contentsMargins();
    const int room = (minimumWidth() > 0 ? minimumWidth() : 2000) - indent - margins.left() - margins.right();
    const QRect text = metrics.boundingRect(0, 0, room, 2000, int(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)), text_);
    return QSize(text.width() + indent + margins.left() + margins.right(),
                 text.height() + margins.top() + margins.bottom())
        .expandedTo(minimumSize());
}

QSize StatusPanel::minimumSizeHint() const
{
    return sizeHint();
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = textRoom();
    const QString shown = textFits() ? text_ : fontMetrics().elidedText(text_, Qt::ElideRight, room.width());
    const int direction = textDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft;
    style()->drawItemText(&painter, room, int(visualAlignment()) | direction, palette(), isEnabled(), shown,
                          foregroundRole());
}

void StatusPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    offerWholeText();
}

void StatusPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        offerWholeText();
}

QRect StatusPanel::textRoom() const
{
    const Qt::Alignment align = visualAlignment();
    QRect room = contentsRect();
    const int indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (align & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight)
        room.setRight(room.right() - indent);
    return room;
}

bool StatusPanel::textFits() const
{
    return fontMetrics().horizontalAdvance(text_) <= textRoom().width();
}

// A cut text's whole is one hover away; a text shown whole needs no tooltip.
void StatusPanel::offerWholeText()
{
    const QString tip = textFits() ? QString() : text_;
    if (toolTip() != tip)
        setToolTip(tip);
}

Qt::LayoutDirection StatusPanel::textDirection() const
{
    return text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

Qt::Alignment StatusPanel::visualAlignment() const
{
    return QStyle::visualAlignment(textDirection(), alignment_);
}

}  // namespace ldg
