/*
 * Draws one line of plain text inside a sunken panel and keeps three things in step with that
 * text: the layout size, a tooltip that holds the whole text, and accessibility name events.
 * setText, resizeEvent and changeEvent all re-check through offerWholeText whether the text fits
 * textRoom. paintEvent cuts the text to that same room with an ellipsis when it does not fit.
 */
#include "widgets/StatusPanel.h"

#include <QAccessible>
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
    // The hint is taken before text_ changes, so the layout is asked to redo the bar only when the
    // new text needs a different size.
    const QSize hint = sizeHint();
    text_ = text;
    if (sizeHint() != hint)
        updateGeometry();
    offerWholeText();
    update(contentsRect());
    // An explicitly set accessible name wins over the text, so a new text changes the name only
    // when none is set.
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
    // With no minimum width, 2000 px serves as the measuring width. The result never drops below
    // minimumSize. Example: an 80 px text, a 7 px "x" and 1 px margins gives a width of 80 + 7 + 2
    // = 89.
    const int room = (minimumWidth() > 0 ? minimumWidth() : 2000) - indent - margins.left() - margins.right();
    const QRect text = metrics.boundingRect(0, 0, room, 2000, int(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)), text_);
    return QSize(text.width() + indent + margins.left() + margins.right(),
                 text.height() + margins.top() + margins.bottom())
        .expandedTo(minimumSize());
}

QSize StatusPanel::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout does not plan for less than the whole text.
    return sizeHint();
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = textRoom();
    // Uses the same room and measure as textFits, so an ellipsis appears exactly when the tooltip
    // does.
    const QString shown = textFits() ? text_ : fontMetrics().elidedText(text_, Qt::ElideRight, room.width());
    // The drawing direction is forced from the text's own direction, so it matches
    // visualAlignment.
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
    // Only half an "x" is taken here, while sizeHint adds a whole one, which leaves spare width.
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
    // An empty tip removes the tooltip. Comparing first avoids resetting an unchanged tip on every
    // resize.
    const QString tip = textFits() ? QString() : text_;
    if (toolTip() != tip)
        setToolTip(tip);
}

Qt::LayoutDirection StatusPanel::textDirection() const
{
    // Decided by the text itself, not by the widget's layout direction.
    return text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

Qt::Alignment StatusPanel::visualAlignment() const
{
    return QStyle::visualAlignment(textDirection(), alignment_);
}

}  // namespace ldg
