// The main window under a window manager: it takes its design size in the normal
// state and the maximised size, nothing between, keeps its place through
// maximising and restoring, and the window manager still offers to maximise it;
// the amount dialog keeps the keyboard after it was dragged.
// These tests run on a private X display with openbox (run-with-window-manager);
// every wait is on a condition, as the window manager answers in its own time.
// The WindowStates cases run on screens smaller than the window as well (a ctest
// entry per size): maximised and full screen there may keep the design size and
// differ from the normal state by their place alone.
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "database/DataSource.h"
#include "desktop/WindowManagerState.h"
#include "posting/AmountDialog.h"
#include "posting/StockPosting.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"
#include "support/WindowManagerDriver.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPointer>
#include <QProcess>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Last: Xlib's macros clash with Qt's names.
#include <X11/keysym.h>

using namespace ldg;

void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}

namespace {

constexpr int kWindowManagerTimeout = 20000;  // ms; generous for a loaded machine

// Every size the window reports in the normal state, one per resize.
class NormalSizes : public QObject {
public:
    explicit NormalSizes(QWidget& window) { window.installEventFilter(this); }
    QList<QSize> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Resize && window->windowState() == Qt::WindowNoState)
            seen << static_cast<QResizeEvent*>(event)->size();
        return false;
    }
};

class WindowStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run through run-with-window-manager";
        ASSERT_TRUE(test::WindowManagerDriver::available());
        form.show();
        // Managed: framed by the window manager, shown and at its design size.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return form.isVisible() && wm.frameExtents(form).top() > 0 && form.size() == Form1::designSize() &&
                       !wm.allowedActions(form).isEmpty();
            },
            kWindowManagerTimeout));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kWindowManagerTimeout));
        place = wm.clientRect(form);
    }

    // Maximised, its frame at the top of the screen and the server's size and
    // place taken in (on a screen smaller than the window, the maximised size may
    // be the design size): the title bar is where the next click goes. Then every
    // word of the window manager's on it is handled: Qt reads its record of the
    // states when told of a change, and a change the test makes before that would
    // reach Qt as none.
    bool maximised()
    {
        const bool reached = QTest::qWaitFor(
            [&] {
                return form.isMaximized() && wm.frame(form).top() == 0 && form.geometry() == wm.clientRect(form);
            },
            kWindowManagerTimeout);
        if (!reached || !wm.syncWithWindowManager(kWindowManagerTimeout))
            return false;
        QCoreApplication::processEvents();
        return form.isMaximized();
    }
    // Normal, at the design size and in the place it had at the start, with no
    // state of the window manager's left.
    bool backInPlace()
    {
        return QTest::qWaitFor(
            [&] {
                return form.windowState() == Qt::WindowNoState && form.geometry() == place &&
                       wm.clientRect(form) == place && wm.states(form).isEmpty();
            },
            kWindowManagerTimeout);
    }
    QString where() const
    {
        const QRect now = wm.clientRect(form);
        return QStringLiteral("at %1,%2 %3x%4 (state %5), started at %6,%7")
            .arg(now.x()).arg(now.y()).arg(form.width()).arg(form.height()).arg(int(form.windowState()))
            .arg(place.x()).arg(place.y());
    }

    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    test::WindowManagerDriver wm;
    const QSize design = Form1::designSize();
    QRect place;
};

}  // namespace

TEST_F(WindowStates, RestoringComesBackToThePlaceAtTheDesignSize)
{
    // The race with the window manager's restoring lost most rounds: a few rounds
    // of each way of maximising and restoring catch it.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(wm.doubleClickTitleBar(form, kWindowManagerTimeout)) << "title bar, round " << round;
        ASSERT_TRUE(maximised()) << "title bar, round " << round << ": " << where().toStdString();
        ASSERT_TRUE(wm.doubleClickTitleBar(form, kWindowManagerTimeout)) << "title bar, round " << round;
        ASSERT_TRUE(backInPlace()) << "title bar, round " << round << ": " << where().toStdString();

        form.showMaximized();
        ASSERT_TRUE(maximised()) << "program, round " << round << ": " << where().toStdString();
        form.showNormal();
        ASSERT_TRUE(backInPlace()) << "program, round " << round << ": " << where().toStdString();
        // Qt's state is normal as soon as the program asks; the window manager's
        // word on it comes after. A maximising taken up before Qt has handled that
        // word is read with it, and reaches Qt as no change.
        ASSERT_TRUE(wm.programHasCaughtUp(form, kWindowManagerTimeout)) << "program, round " << round;
    }
}

TEST_F(WindowStates, DraggingTheBorderChangesNeitherSizeNorPlaceAndMaximisingStaysOffered)
{
    const QList<QByteArray> actions = wm.allowedActions(form);
    for (const char* offered : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_MOVE",
                                "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"})
        EXPECT_TRUE(actions.contains(offered)) << offered;

    NormalSizes sizes(form);
    // Out at the bottom right, out at the bottom left, in at the bottom right: on
    // the grips of the frame's bottom edge, a little inside its outer line.
    struct Drag {
        QPoint (QRect::*corner)() const;
        QPoint inside;
        QPoint by;
    } drags[] = {{&QRect::bottomRight, {-3, -2}, {60, 40}},
                 {&QRect::bottomLeft, {3, -2}, {-60, 40}},
                 {&QRect::bottomRight, {-3, -2}, {-60, -40}}};
    for (const Drag& d : drags) {
        const QPoint from = (wm.frame(form).*d.corner)() + d.inside;
        const QMargins extents = wm.frameExtents(form);
        EXPECT_TRUE(wm.drag(from, from + d.by, kWindowManagerTimeout))
            << "no drag taken up at " << from.x() << "," << from.y() << ", " << where().toStdString() << ", frame "
            << extents.left() << " " << extents.top() << " " << extents.right() << " " << extents.bottom();
    }
    // The window manager handles the request to maximise after the drags: once
    // the window is maximised, every resize of the drags has reached it.
    form.showMaximized();
    const bool wasMaximised = maximised();
    for (const QSize& size : sizes.seen)
        EXPECT_EQ(size, design) << "a size between, shown while dragging";
    ASSERT_TRUE(wasMaximised) << where().toStdString();

    form.showNormal();
    EXPECT_TRUE(backInPlace()) << where().toStdString();
}

TEST_F(WindowStates, AnyOtherStateOrSizeComesBackToTheDesignSizeInPlace)
{
    struct Case {
        const char* what;
        QList<QByteArray> states;  // asked of the window manager; none: a resize request
    } cases[] = {
        {"maximised vertically only", {"_NET_WM_STATE_MAXIMIZED_VERT"}},
        {"maximised horizontally only", {"_NET_WM_STATE_MAXIMIZED_HORZ"}},
        {"full screen", {"_NET_WM_STATE_FULLSCREEN"}},
        {"a resize request", {}},
    };
    for (const Case& c : cases) {
        if (c.states.isEmpty()) {
            form.resize(design + QSize(150, 80));
        } else {
            // Taken up before the window hears of it: a notice still to come from
            // the case before cannot stand for this one.
            wm.requestStates(form, true, c.states);
            ASSERT_TRUE(wm.syncWithWindowManager(kWindowManagerTimeout)) << c.what;
            ASSERT_TRUE(wm.states(form).contains(c.states[0])) << c.what;
        }
        EXPECT_TRUE(backInPlace()) << c.what << ": " << where().toStdString();
    }
}

// The window manager takes full screen, and a size the window asked for reaches
// it while it holds full screen: openbox hands full screen back at that size and
// a frame off the place. The window hears of both only then; it puts its design
// size and place back, whatever it had seen of the full screen (round to round,
// Qt may or may not report the state before the hand-back).
TEST_F(WindowStates, AFullScreenHandedBackAtAnotherSizeAndPlaceIsPutBack)
{
    for (int round = 0; round < 3; ++round) {
        wm.requestStates(form, true, {"_NET_WM_STATE_FULLSCREEN"});
        ASSERT_TRUE(wm.syncWithWindowManager(kWindowManagerTimeout));
        form.resize(design + QSize(150, 80));
        ASSERT_TRUE(wm.syncWithWindowManager(kWindowManagerTimeout));
        ASSERT_TRUE(wm.states(form).contains("_NET_WM_STATE_FULLSCREEN")) << "round " << round;
        ASSERT_TRUE(backInPlace()) << "round " << round << ": " << where().toStdString();
    }
}

// A window manager that keeps to the size steps maximises along one axis without
// a change of size or place (xfwm4 does so): the state alone is handed back, each
// time, and a maximising after it maximises.
TEST_F(WindowStates, AOneAxisMaximisingThatKeepsTheSizeIsHandedBack)
{
    for (const char* state : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}) {
        wm.setStatesAsWindowManager(form, {state});
        EXPECT_TRUE(backInPlace()) << state << ": " << where().toStdString();
    }
    form.showMaximized();
    EXPECT_TRUE(maximised()) << where().toStdString();
    form.showNormal();
    EXPECT_TRUE(backInPlace()) << where().toStdString();
}

// A full screen asked again just as the window hands the last one back: the
// window manager ends the first and takes the second before the window reads its
// states, so both reads find full screen and Qt reports no change (xfwm4 does so
// when asked at a fast pace). The window hands the second back as well.
TEST_F(WindowStates, AFullScreenTakenAgainAsTheLastIsHandedBackIsHandedBack)
{
    // On the window's hand-back: full screen asked again, and both requests handled
    // before the window goes on.
    struct AskAgain : QObject {
        AskAgain(test::WindowManagerDriver& wm, QWidget& window) : wm(wm), window(window) {}
        test::WindowManagerDriver& wm;
        QWidget& window;
        bool asked = false;
        bool handled = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (asked || event->type() != QEvent::WindowStateChange ||
                !(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen) ||
                (window.windowState() & Qt::WindowFullScreen))
                return false;
            asked = true;
            wm.requestStates(window, true, {"_NET_WM_STATE_FULLSCREEN"});
            handled = wm.syncWithWindowManager(kWindowManagerTimeout);
            return false;
        }
    };
    for (int round = 0; round < 2; ++round) {
        AskAgain again(wm, form);
        form.installEventFilter(&again);
        wm.requestStates(form, true, {"_NET_WM_STATE_FULLSCREEN"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return again.asked; }, kWindowManagerTimeout)) << "round " << round;
        EXPECT_TRUE(again.handled) << "round " << round;
        ASSERT_TRUE(backInPlace()) << "round " << round << ": " << where().toStdString() << ", window manager's states "
                                   << wm.states(form).join(' ').toStdString();
        // The next round starts from a window at rest: what the window had still
        // to do for this one could otherwise hand the next full screen back before
        // Qt reports it.
        ASSERT_TRUE(wm.syncWithWindowManager(kWindowManagerTimeout));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

// A window manager ends a maximising in two steps, its record first and the size
// after, and the window settles between them (as on a busy machine). It comes
// back to its design size in place, and the maximising after it reaches it with
// the maximised size.
TEST_F(WindowStates, AMaximisingEndedInTwoStepsLeavesTheNextOneSeen)
{
    const QList<QByteArray> maximisedStates = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};
    for (int round = 0; round < 2; ++round) {
        form.showMaximized();
        ASSERT_TRUE(maximised()) << "round " << round << ": " << where().toStdString();
        // The first step, and the window settles.
        wm.setStatesAsWindowManager(form, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowState() == Qt::WindowNoState; }, kWindowManagerTimeout));
        QCoreApplication::sendPostedEvents();
        // The second.
        wm.requestStates(form, false, maximisedStates);
        ASSERT_TRUE(backInPlace()) << "round " << round << ": " << where().toStdString();
    }
}

// The amount dialog asks the window manager to move it when dragged by its
// background. The window manager holds pointer and keyboard for the move; once the
// button is up both come back, and the keys typed next act in the amount box.
TEST(AmountDialogUnderWindowManager, AfterADragTheTypedAmountAndEnterPostAtOnce)
{
    constexpr int kStock = 3;  // a3, empty in the record
    test::TestHome home;
    home.addRecords(1, {{"first"}, {"second"}});
    test::MessageRecorder messages;
    Form1 form;
    test::WindowManagerDriver wm;
    ASSERT_TRUE(test::WindowManagerDriver::available());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kWindowManagerTimeout));
    form.account(1).source->setCurrentRecord(1);
    form.account(1).inputOutput.list->select(kStock);

    bool ran = false;
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        // Whatever the outcome, the dialog closes and the modal loop ends.
        const auto closeDialog = qScopeGuard([&] {
            if (dialog && dialog->isVisible())
                dialog->close();
        });
        auto* amount = qobject_cast<AmountDialog*>(dialog.data());
        ASSERT_TRUE(amount);
        ran = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return amount->isActiveWindow() && amount->Text1->hasFocus(); },
                                    kWindowManagerTimeout));
        const QRect before = wm.clientRect(*amount);
        // The background left of the box.
        const QPoint from = before.topLeft() + QPoint(4, before.height() / 2);
        ASSERT_TRUE(wm.dragWindowThatMovesItself(from, from + QPoint(80, 60), kWindowManagerTimeout));
        // Moved, the dialog has heard of its new place, and the window manager has
        // handled all the dialog asked of it since.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return wm.clientRect(*amount) != before && amount->geometry() == wm.clientRect(*amount); },
            kWindowManagerTimeout));
        ASSERT_TRUE(wm.syncWithWindowManager(kWindowManagerTimeout));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !wm.keyboardHeldByAnother() && amount->isActiveWindow() && amount->Text1->hasFocus(); },
            kWindowManagerTimeout))
            << "keyboard held by another: " << wm.keyboardHeldByAnother() << ", dialog active: "
            << amount->isActiveWindow();
        wm.typeKey(XK_4);
        wm.typeKey(XK_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, kWindowManagerTimeout))
            << "the box holds \"" << amount->Text1->text().toStdString() << "\"";
    });
    ShowAmountDialog(form, PostingDirection::Insert);
    EXPECT_TRUE(ran);
    EXPECT_EQ(home.records(1)[1][kStock - 1].toStdString(), "4");
}

// Qt on another platform beside a reachable X display: the offscreen platform
// opens an X connection of its own once an OpenGL context is made, but its window
// ids are none of the server's. The window manager's record is not read, nor asked
// to change: an X error would end the program. Run in a child on the offscreen
// platform, as this program's platform is fixed at its start.
TEST(WindowManagerStateOffX, AnotherPlatformBesideAnXDisplayReadsNothingAndLives)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OffscreenBesideXDisplay.*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

TEST(OffscreenBesideXDisplay, MainWindowHoldsNoStateOfAWindowManager)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "run by WindowManagerStateOffX, on the offscreen platform";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
    QOpenGLContext context;
    context.create();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 && x11->display()) << "no X connection opened: the case is not made";

    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Every way the window reads or asks the window manager: another size, full
    // screen and its hand-back.
    form.resize(Form1::designSize() + QSize(150, 80));
    form.showFullScreen();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return form.windowState() == Qt::WindowNoState && form.size() == Form1::designSize(); }));
    EXPECT_FALSE(heldStates(form).any());
    leavePartialMaximise(form);
    leaveFullScreen(form);
}
