#include "posting/AmountDialog.h"

#include "advanced_search/QueryPage.h"
#include "window/Form1.h"
#include "commands/ActiveAccount.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "widgets/DialogLook.h"
#include "widgets/MessageBoxes.h"
#include "text/NumberText.h"
#include "widgets/Twips.h"
#include "widgets/TypedCharacterFilter.h"
#include "desktop/WindowTransparency.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>

namespace ldg {
namespace {

constexpr double kClientWidth = 3840, kClientHeight = 630;

bool isEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// After a posting on an account's page: the account's search box, emptied, when
// its "Search Record" page shows.
void returnFocusToSearchBox(Form1& form, int page, Account& account)
{
    if (account.innerStrip->currentIndex() != SearchPage || form.SSTab1->currentIndex() != page ||
        !account.search.box)
        return;
    account.search.box->clear();
    account.search.box->setFocus(Qt::OtherFocusReason);
}

}  // namespace

std::optional<Amount> readAmount(const QString& text)
{
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const LeadingNumber read = valueOf(number);
    const bool hasDigit =
        read.value != 0 || read.overflow || std::any_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    if (!hasDigit)
        return std::nullopt;
    return Amount{read.value, read.overflow};
}

AmountDialog::AmountDialog(Form1& form, PostingDirection direction)
    : QDialog(&form, Qt::Dialog | Qt::FramelessWindowHint), form_(form), direction_(direction)
{
    setObjectName(direction == PostingDirection::Insert ? QStringLiteral("Form2") : QStringLiteral("Form3"));
    if (const ActiveTarget target = ActiveAccount(form))
        chosenKey_ = target.grid->selectedKey();
    setWindowIcon(form.windowIcon());
    setFixedSize(twipsToPixelsX(kClientWidth), twipsToPixelsY(kClientHeight));
    centerOnScreen(this);
    buildControls();
    // The window has no title and the box no label: a screen reader names both by
    // the command that opened them.
    const QString command = direction == PostingDirection::Insert ? QStringLiteral("Insert Multiple Values")
                                                                  : QStringLiteral("Remove Multiple Values");
    for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Text1)})
        part->setAccessibleName(command);
    installEventFilter(this);
    Form_Load();
    Text1->setFocus(Qt::OtherFocusReason);
}

void AmountDialog::buildControls()
{
    Frame1 = makeDialogFrame(this, QStringLiteral("Frame1"), QString());
    placeTwips(Frame1, 0, -100, 3855, 743);
    Frame1->installEventFilter(this);

    Text1 = makeDialogBox(Frame1, QStringLiteral("Text1"), kBoxLimit);
    placeTwips(Text1, 240, 280, 2055, 315);
    Text1->installEventFilter(new TypedCharacterFilter(QStringLiteral("0123456789,"), Text1));
    Text1->installEventFilter(this);  // installed last, so it sees the keys first

    OK = makeDialogButton(Frame1, QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral(" Enter "));
    placeTwips(OK, 2520, 285, 1095, 315);
    OK->installEventFilter(this);
    connect(OK, &QPushButton::clicked, this, &AmountDialog::OK_Click);
}

void AmountDialog::Form_Load()
{
    ApplyTransparencyLevel(this, form_.Combo18->tag());
}

bool AmountDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (Form_KeyDown(key))
            return true;
        if (watched == Text1 && Text1_KeyDown(key))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        if (watched == Frame1) {
            const auto& mouse = static_cast<const QMouseEvent&>(*event);
            if (event->type() == QEvent::MouseButtonPress) {
                dragFrom_ = mouse.globalPosition().toPoint();
                systemMoveAsked_ = false;
            } else {
                Frame1_MouseMove(mouse);
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool AmountDialog::Form_KeyDown(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Escape)
        return false;
    reject();  // whatever the modifiers: nothing is posted
    return true;
}

bool AmountDialog::Text1_KeyDown(const QKeyEvent& key)
{
    if (!isEnter(key))
        return false;
    OK_Click();
    return true;
}

void AmountDialog::Frame1_MouseMove(const QMouseEvent& event)
{
    if (event.buttons() != Qt::LeftButton)
        return;
    // The window system moves the window where it can; elsewhere it follows the
    // pointer. Asked once a press: the window manager takes the release, so the
    // first move after its move still reports the left button, and a second
    // request then starts a move with no button held, which keeps the keyboard
    // until the next click.
    if (systemMoveAsked_)
        return;
    if (windowHandle() && windowHandle()->startSystemMove()) {
        systemMoveAsked_ = true;
        return;
    }
    const QPoint now = event.globalPosition().toPoint();
    move(pos() + (now - dragFrom_));
    dragFrom_ = now;
}

void AmountDialog::OK_Click()
{
    const int page = form_.SSTab1->currentIndex();
    const ActiveTarget target = ActiveAccount(form_);
    if (!target)
        return;
    Account& account = *target.account;
    const int k = stockColumn(account);
    if (k >= 1 && k <= kUserFieldCount) {
        if (const auto amount = readAmount(Text1->text())) {
            if (amount->overflow) {
                WarningBox(this, QStringLiteral("The Amount is Out of Range ! "));
                return;
            }
            const double delta = direction_ == PostingDirection::Insert ? amount->value : -amount->value;
            const StockWriteOutcome posted = PostToStock(form_, this, account, chosenKey_, k, delta);
            if (posted == StockWriteOutcome::Gone)
                reject();  // nothing is left to try again on
            if (posted != StockWriteOutcome::Written)
                return;
        }
    }
    accept();
    if (page != Form1::AdvancedSearchingPage)
        returnFocusToSearchBox(form_, page, account);
    else if (QLineEdit* box = ActiveFilterBox(form_))
        box->setFocus(Qt::OtherFocusReason);  // its text stays
}

}  // namespace ldg
