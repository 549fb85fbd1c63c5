#include "widgets/MessageBoxes.h"

#include "widgets/ButtonIcons.h"
#include "accessibility/ButtonAndLabelAccessible.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace ldg {
namespace {

MessageResponder& responder()
{
    static MessageResponder r;
    return r;
}

// A message box that fits the screen it opens on. Its text shows in a label as
// usual; a text that would make the box taller than the screen's free area
// scrolls in a read-only view in the label's place instead (a label cannot be
// taller than Qt's widget size limit, so a view also shows all of a longer text).
//
// A screen reader hears the text once, with the button that takes the focus, whose
// label it is: a box opened by a click may become the active window before the
// screen reader has handled the click, and is then taken for the window clicked in,
// unannounced; the focus on its button is heard whatever the order. The box itself
// is heard by its title alone.
//
// A screen reader asks again about the objects it was told of: each keeps the
// interface it was announced by while the box lives. The text and the button are
// linked before they are shown, through interfaces that report the link from the
// first (Qt announces a label or button already by its first text).
class MessageWindow : public QMessageBox {
public:
    explicit MessageWindow(QWidget* parent) : QMessageBox(parent) { reportLabelLinksIn(this); }

    void setVisible(bool visible) override
    {
        // Qt shows, and announces, the box's children before the box's own show event.
        if (visible && !isVisible())
            setAccessibleLabel(defaultButton(), textLabel());
        QMessageBox::setVisible(visible);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (event->spontaneous()) {
            QMessageBox::showEvent(event);
            return;
        }
        keepTitleWhole();
        QMessageBox::showEvent(event);  // sizes the box to its text and places it
        if (fitScreen(textLabel()))
            adjustPosition(parentWidget());
    }

private:
    // The size the box may take: the screen's free area less the window frame,
    // whose title bar is not known before the box is first framed.
    QSize room() const
    {
        const QSize frame = frameGeometry().size() - size();
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        return screen()->availableGeometry().size() - QSize(frame.width(), std::max(frame.height(), titleBar));
    }

    // The box is as wide as a window manager's title bar needs for the title: the
    // title in bold beside a window menu, three buttons and the margins, each
    // about as wide as the bar is high (Qt's own allowance leaves it cut). The
    // box sizes itself to its layout at every layout request, so the button row
    // holds the width.
    void keepTitleWhole()
    {
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        const int title = QFontMetrics(font).horizontalAdvance(windowTitle()) + 5 * bar;
        auto* buttons = findChild<QDialogButtonBox*>();
        if (buttons && layout()) {
            const QMargins margins = layout()->contentsMargins();
            buttons->setMinimumWidth(title - margins.left() - margins.right());
        }
    }

    // The view's width for the lines as wide as the label shows them.
    static int viewWidthFor(const QPlainTextEdit& view, int lineWidth)
    {
        const int margin = int(std::ceil(view.document()->documentMargin()));
        return lineWidth + 2 * (margin + view.frameWidth()) + view.verticalScrollBar()->sizeHint().width();
    }

    QLabel* textLabel() const
    {
        for (QLabel* label : findChildren<QLabel*>())
            if (label->text() == text())
                return label;
        return nullptr;
    }

    // The scrolling view that took the label's place, if the text needs one.
    QWidget* fitScreen(QLabel* label)
    {
        const QSize free = room();
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (height() <= free.height() || !grid || !label)
            return nullptr;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        auto* view = new QPlainTextEdit(this);
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view->setPlainText(text());
        view->setAccessibleName(windowTitle());
        setAccessibleLabel(defaultButton(), view);  // before the view is announced, and the label hidden
        const int lineWidth = label->width();
        label->hide();
        grid->addWidget(view, row, column, rows, columns);
        view->show();  // the box is showing: its layout counts only shown widgets
        // The box sizes itself to its layout's minimum again at every layout
        // request, so the view's minimum is what keeps the box in the room:
        // first the room around the view, then the view's own width for a line
        // as wide as the label showed it.
        QSize size(std::min(width(), free.width()), free.height());
        view->setMinimumSize(size);
        grid->invalidate();
        const QSize around = grid->totalMinimumSize() - size;
        size.setWidth(std::min(std::max(size.width(), viewWidthFor(*view, lineWidth) + around.width()), free.width()));
        view->setMinimumSize(size - around);
        setFixedSize(size);
        return view;
    }
};

struct KindLook {
    QMessageBox::Icon icon;
    const char* iconName;  // what a screen reader says of the icon
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

KindLook lookOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return {QMessageBox::Warning, "Warning", QMessageBox::Ok, QMessageBox::Ok};
    case MessageKind::Question:
        return {QMessageBox::Question, "Question", QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case MessageKind::Information:
        break;
    }
    return {QMessageBox::Information, "Information", QMessageBox::Ok, QMessageBox::Ok};
}

// The icon is a label with a picture and no text.
void nameIcon(QMessageBox& box, const QString& name)
{
    for (QLabel* label : box.findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            label->setAccessibleName(name);
}

bool show(QWidget* parent, const ShownMessage& message)
{
    if (responder())
        return responder()(message);

    MessageWindow box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(message.title);
    QString shown = message.text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));  // a two-part message shows on two lines
    box.setText(shown);
    const KindLook look = lookOf(message.kind);
    box.setIcon(look.icon);
    nameIcon(box, QString::fromLatin1(look.iconName));
    setStandardButtonsSharingIcons(box, look.buttons);
    // Enter answers with it also while the focus is in a scrolling text.
    box.setDefaultButton(look.defaultButton);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

void WarningBox(QWidget* parent, const QString& text)
{
    show(parent, {MessageKind::Warning, kProgramTitle, text});
}

bool ConfirmBox(QWidget* parent, const QString& text, const QString& title)
{
    return show(parent, {MessageKind::Question, title, text});
}

void InformationBox(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, {MessageKind::Information, title, text});
}

void setMessageResponder(MessageResponder r)
{
    responder() = std::move(r);
}

}  // namespace ldg
