#pragma once
#include <QFrame>
#include <QString>

namespace ldg {

// One panel of the status bar: a line of plain text in a sunken panel, drawn
// greyed while disabled. It looks and sizes like a framed QLabel, but a new text
// only repaints the panel itself; the bar is laid out again only when the room
// the text needs changes (a label asks for that on every text, which makes the
// status bar lay out and repaint all its panels, e.g. at every tick of the clock).
// A screen reader gets it as a label gives it: static text named by its text, and
// one name-changed event for every new text. A text wider than the panel shows
// cut with an ellipsis, and the whole text is the panel's tooltip.
class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The text is never read as markup.
    Qt::TextFormat textFormat() const { return Qt::PlainText; }

    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the text is drawn: inside the frame, less half an "x" on the aligned side.
    QRect textRoom() const;
    bool textFits() const;
    void offerWholeText();
    Qt::LayoutDirection textDirection() const;
    Qt::Alignment visualAlignment() const;

    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace ldg
