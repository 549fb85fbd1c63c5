#include "window/Form1.h"

#include "window/PageLook.h"
#include "app/QuitRequest.h"
#include "window/StatusBar.h"
#include "app/TabSwitch.h"
#include "app/Toolbar.h"
#include "app/VisualSettings.h"
#include "commands/MainCommands.h"
#include "account_settings/SettingsPages.h"
#include "advanced_search/QueryPage.h"
#include "currency/CurrencyTimer.h"
#include "currency/CurrencyDisplay.h"
#include "editor/RecordDetail.h"
#include "widgets/AccessibleInterfaces.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "settings/IniStore.h"
#include "database/Database.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Twips.h"
#include "desktop/WindowManagerState.h"
#include "sorting/SortingPage.h"
#include "search/SearchPage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace ldg {
namespace {

// Design size of the client area, and what the frame and caption bar add to it.
constexpr double kClientWidth = 13185, kClientHeight = 9255;
constexpr double kFrameWidth = 97, kFrameHeight = 405;
// The size step the window manager may resize the window by: beyond any screen.
constexpr int kSizeStep = 1 << 15;

template <class T>
struct Named {
    T* Form1::*member;
    const char* name;
};
#define LDG_NAMED(control) {&Form1::control, #control}

// The design names of each account's controls, one row per account.
struct AccountControlNames {
    Named<DataGrid> grid;
    Named<DataSource> source;
    Named<QTabWidget> innerStrip;
};

const AccountControlNames kAccountControls[3] = {
    {LDG_NAMED(DataGrid1), LDG_NAMED(Adodc1), LDG_NAMED(SSTab2)},
    {LDG_NAMED(DataGrid2), LDG_NAMED(Adodc2), LDG_NAMED(SSTab3)},
    {LDG_NAMED(DataGrid3), LDG_NAMED(Adodc3), LDG_NAMED(SSTab4)},
};

const char* const kInnerPageCaptions[] = {"Search Record", "Account Settings", "Input - Output Settings",
                                          "Record Sorting Settings", "Currency Settings"};

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    const IniReadPass settingsPass;  // the load's many reads share one parse of the file
    installAccessibleInterfaces();
    quitRequest_ = new QuitRequestWatch(this);
    new WindowManagerStateWatch(*this, [this] { windowManagerStateChanged(); });
    setWindowTitle(kApplicationTitle);
    buildControls();
    Form_Load();
    wireHandlers();
    resize(designSize());
    holdDesignSizeForWindowManager();
    centerOnScreen(this);
    place_ = geometry().topLeft();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFixedHeight(twipsToPixelsY(600));
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    BuildToolbar(*this);

    sb1 = new StatusBar(this);
    sb1->setObjectName(QStringLiteral("sb1"));
    setStatusBar(sb1);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setFocusPolicy(Qt::ClickFocus);
    for (std::size_t i = 0; i < accounts_.size(); ++i)
        SSTab1->addTab(buildAccountPage(i), QString());

    auto* advanced = new QWidget;
    DataGrid4 = new DataGrid(advanced);
    DataGrid4->setObjectName(QStringLiteral("DataGrid4"));
    BuildQueryPage(*this, advanced);
    SSTab1->addTab(advanced, QStringLiteral("Advanced Searching"));

    auto* visual = new QWidget;
    BuildVisualSettingsPage(*this, visual);
    SSTab1->addTab(visual, QStringLiteral("Visual Settings"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(2000);

    Timer2 = new CurrencyTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
}

QWidget* Form1::buildAccountPage(std::size_t index)
{
    const AccountControlNames& names = kAccountControls[index];
    Account& account = accounts_[index];
    account.spec = &accountSpecs()[index];
    account.number = int(index) + 1;
    account.mainTab = int(index);

    auto* page = new QWidget;
    account.grid = this->*names.grid.member = new DataGrid(page);
    account.grid->setObjectName(QLatin1String(names.grid.name));

    account.innerStrip = this->*names.innerStrip.member = new QTabWidget(page);
    account.innerStrip->setObjectName(QLatin1String(names.innerStrip.name));
    account.innerStrip->setFocusPolicy(Qt::ClickFocus);
    for (const char* caption : kInnerPageCaptions)
        account.innerStrip->addTab(new QWidget, QLatin1String(caption));
    BuildSearchPage(*this, account, account.innerStrip->widget(SearchPage));
    BuildSettingsPages(*this, account);
    BuildSortingPage(*this, account, account.innerStrip->widget(SortingPage));
    return page;
}

void Form1::wireHandlers()
{
    for (Account& account : accounts_) {
        // The name is read at each showing, so a renamed account shows its new name.
        connect(account.grid, &DataGrid::rowActivated, this, [this, &account] {
            ShowRecordDetails(this, *account.grid, accountName(account));
        });
    }
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(*this); });
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    WireCurrencyDisplay(*this);
    WireMainCommands(*this);
}

QString Form1::accountName(const Account& account) const
{
    return SSTab1->tabText(account.mainTab).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void Form1::setAccountName(const Account& account, const QString& name)
{
    SSTab1->setTabText(account.mainTab, QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void Form1::ShowStatusMessage(const QString& text)
{
    sb1->setPanelText(StatusBar::MessagePanel, text);
    Timer1->stop();
    Timer1->start();
}

void Form1::Timer1_Timer()
{
    sb1->setPanelText(StatusBar::MessagePanel, kStatusBanner);
    Timer1->stop();
}

void Form1::Form_Resize()
{
    if (isMinimized())
        return;
    // The layout rules work on the outer size, frame and caption bar included.
    const double W = pixelsToTwipsX(width()) + kFrameWidth;
    const double H = pixelsToTwipsY(height()) + kFrameHeight;
    auto atLeastZero = [](double v) { return v < 0 ? 0.0 : v; };

    placeTwips(SSTab1, 45, 38, atLeastZero(W - 187), atLeastZero(H - 1470));
    for (const Account& account : accounts_) {
        placeTwips(account.grid, 120, 427 - kTabsHeight, atLeastZero(W - 442), atLeastZero(H - 3065));
        placeTwips(account.innerStrip, 120, atLeastZero(H - 2572 - kTabsHeight), atLeastZero(W - 442), 964);
    }
    placeTwips(DataGrid4, 120, 3455 - kTabsHeight, atLeastZero(W - 442), atLeastZero(H - 5062));

    sb1->setPanelText(StatusBar::ResolutionPanel,
                      resolutionPanelText(isMaximized(), screenPixels().width(), screenPixels().height()));
}

QSize Form1::designSize()
{
    return {twipsToPixelsX(kClientWidth), twipsToPixelsY(kClientHeight)};
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    keepDesignSize();
    Form_Resize();
}

void Form1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Moved by the user, or placed by the window manager when shown.
    if (windowState() == Qt::WindowNoState && !restoring_ && size() == designSize() && !heldStates(*this).any())
        place_ = geometry().topLeft();
    keepDesignSize();
}

void Form1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto oldState = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        // Restored: the window manager's size and place for it may have yet to
        // come. Settling ends the restoring once the server holds the design ones.
        if (oldState & (Qt::WindowMaximized | Qt::WindowFullScreen))
            restoring_ = true;
        keepDesignSize();
        Form_Resize();
    }
}

void Form1::showEvent(QShowEvent* event)
{
    // The native window exists now: hand it the size hints (a window created
    // after they were set does not carry them all).
    holdDesignSizeForWindowManager();
    QMainWindow::showEvent(event);
}

// The border is fixed: in the normal state the window has its design size and no
// other. A window manager that may not resize a window offers no maximising
// either, so the window stays resizable, in steps larger than any screen from the
// design size: a drag of the border finds no other size to take, while maximising
// (which ignores the steps) still fills the screen.
void Form1::holdDesignSizeForWindowManager()
{
    const QSize design = designSize();
    setMinimumSize(design);
    setBaseSize(design);
    setSizeIncrement(kSizeStep, kSizeStep);
    // Only X11 window managers read the hints; other platforms would warn.
    QWindow* native = windowHandle();
    if (native && QGuiApplication::platformName() == QLatin1String("xcb")) {
        native->setMinimumSize(design);
        native->setBaseSize(design);
        native->setSizeIncrement(QSize(kSizeStep, kSizeStep));
    }
}

// Any other state, size or place ends at the design size, in the place the window
// had: full screen and a one-axis maximising are handed back to the window
// manager, which restores the normal size and place itself; another size or
// place is put back. The window manager may hand a state back at another size or
// place (a request of the window's reached it meanwhile): that is put back too.
void Form1::keepDesignSize()
{
    const Qt::WindowStates state = windowState();
    if (state & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    // The window manager's own record as well as Qt's: a full screen taken again
    // just after it was handed back reaches Qt as no change.
    const HeldStates held = heldStates(*this);
    if ((state & Qt::WindowFullScreen) || held.fullScreen) {
        QTimer::singleShot(0, this, [this] { handBackFullScreen(); });
        return;
    }
    // Before the size: a window manager that keeps to the size steps maximises
    // along one axis without a change of size. Asked again while restoring, too:
    // a new one-axis maximising may come before the last one's end was seen.
    if (held.partlyMaximised) {
        restoring_ = true;
        leavePartialMaximise(*this);
        return;
    }
    QTimer::singleShot(0, this, [this] { settleInNormalState(); });
}

// Once the event at hand is done, from the size and place the server holds: Qt
// reports a new size and a new place as two events, and its record may hold half
// of a change. Back at the design size in place, a restoring ends; any other
// size, or another place while restoring, is put back. The request names the
// design size and the place, never the window's size or place now: that may be
// one the window manager has left already (a maximised place), and it does
// whatever it still has to for earlier requests before this one.
void Form1::settleInNormalState()
{
    // A state Qt has asked to end but the window manager still holds: its end
    // brings a change of state or size, and this comes again.
    if (windowState() != Qt::WindowNoState || heldStates(*this).any())
        return;
    // A window manager ends a state in two steps, its record first and the size
    // and place after: between them the server still holds the state's, which is
    // put back like any other.
    const QRect held = heldGeometry(*this);
    if (held != designGeometry()) {
        if (restoring_ || held.size() != designSize())
            setGeometry(designGeometry());
        return;
    }
    restoring_ = false;
    // Qt's record of the window may still hold another size (a request of the
    // window's that the window manager turned down). Once Qt has taken in the
    // server's last word, it is told: asked while a word is still to come, Qt
    // would take that word for no change.
    const QWindow* native = windowHandle();
    if (geometry() != held && native && native->geometry() == held)
        setGeometry(held);
}

// Asked once the server holds the full-screen size and place, so that the way
// back to the design size in place is a change the window hears of, which ends
// the restoring. The place as well as the size: on a screen smaller than the
// window, full screen keeps the design size. The server's, not Qt's: a full
// screen taken while Qt's record lags may reach Qt as a change of state alone.
void Form1::handBackFullScreen()
{
    const bool known = windowState() & Qt::WindowFullScreen;
    if (heldGeometry(*this) == designGeometry() || !(known || heldStates(*this).fullScreen))
        return;
    restoring_ = true;
    if (known)
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        leaveFullScreen(*this);  // Qt holds the window normal already
}

void Form1::windowManagerStateChanged()
{
    // A one-axis maximising that kept the size ends without a resize to say so.
    keepDesignSize();
}

void Form1::closeByProgram()
{
    closingByProgram_ = true;
    close();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Only the user's own close asks; the program and the system (the session
    // ending) close the window without the question.
    if (closingByProgram_ || quitRequest_->active()) {
        event->accept();
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("Are You Sure You Want to Quit from Ledgora ? "), kApplicationTitle)) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

}  // namespace ldg
