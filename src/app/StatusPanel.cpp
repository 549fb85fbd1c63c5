/*
 * A sunken, framed panel that shows a piece of text and sizes itself to that text. setText and
 * setAlignment store the state that sizeHint and paintEvent both read. The alignment is resolved
 * through the text's own direction, so for right-to-left text QStyle mirrors left and right. The
 * size hint reserves a whole "x" on the aligned side, while painting insets the text by only half
 * of one.
 */
#include "app/StatusPanel.h"

#include <QPainter>
#include <QStyle>

namespace ldg {

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

void StatusPanel::setText(const QString& text)
{
    if (text == text_)
        return;
    // The hint is taken before the text changes, so the layout is asked to recompute only when the
    // measured size really differs; a same-size change only repaints.
    const QSize hint = sizeHint();
    text_ = text;
    if (sizeHint() != hint)
        updateGeometry();
    // Only the contents are repainted, because the frame does not depend on the text.
    update(contentsRect());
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
    // With no minimum width the text is measured in a box 2000 pixels wide, less indent and side
    // margins; for example, an indent of 6 and margins of 1 give 1990.
    const int room = (minimumWidth() > 0 ? minimumWidth() : 2000) - indent - margins.left() - margins.right();
    // The centring bits are cleared before measuring, and only the width and height of the result
    // are used.
    const QRect text = metrics.boundingRect(0, 0, room, 2000, int(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)), text_);
    return QSize(text.width() + indent + margins.left() + margins.right(),
                 text.height() + margins.top() + margins.bottom())
        .expandedTo(minimumSize());
}

QSize StatusPanel::minimumSizeHint() const
{
    // Minimum equals preferred, so a layout never squeezes the panel below its text.
    return sizeHint();
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const Qt::Alignment align = visualAlignment();
    QRect room = contentsRect();
    const int indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (align & Qt::AlignLeft)
        room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight)
        room.setRight(room.right() - indent);
    // Drawing is forced into the text's own direction, which keeps it consistent with the mirrored
    // alignment from visualAlignment.
    const int direction = textDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft;
    style()->drawItemText(&painter, room, int(align) | direction, palette(), isEnabled(), text_, foregroundRole());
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
