#include "support/WindowManagerDriver.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// Xlib comes last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

namespace ldg::test {
namespace {

Display* display()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

Atom atom(const char* name)
{
    return XInternAtom(display(), name, False);
}

QList<QByteArray> atomList(const QWidget& window, const char* property)
{
    QList<QByteArray> names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display(), window.winId(), atom(property), 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display(), atoms[i]);
            names << QByteArray(name);
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return names;
}

void pointerTo(QPoint at)
{
    XTestFakeMotionEvent(display(), -1, at.x(), at.y(), CurrentTime);
}

void button(bool down)
{
    XTestFakeButtonEvent(display(), 1, down ? True : False, CurrentTime);
}

// True while another client holds the pointer grabbed. The probe's grab carries
// a time long past, so the server refuses it with "invalid time" when the pointer
// is free: the probe never holds the pointer, nor moves the last grab's time,
// either of which would make the window manager's own grab fail.
bool pointerHeldByAnother()
{
    constexpr Time kLongAgo = 1;
    const int result = XGrabPointer(display(), DefaultRootWindow(display()), False, ButtonReleaseMask, GrabModeAsync,
                                    GrabModeAsync, 0, 0, kLongAgo);
    if (result == GrabSuccess)
        XUngrabPointer(display(), kLongAgo);
    return result == AlreadyGrabbed;
}

// As above, for the keyboard, which only the window manager's moves and resizes take.
bool keyboardGrabbedByAnother()
{
    constexpr Time kLongAgo = 1;
    const int result =
        XGrabKeyboard(display(), DefaultRootWindow(display()), False, GrabModeAsync, GrabModeAsync, kLongAgo);
    if (result == GrabSuccess)
        XUngrabKeyboard(display(), kLongAgo);
    return result == AlreadyGrabbed;
}

// Presses the left button at `from`, makes the first steps towards `to`, and
// makes the rest and releases once `takenUp` holds; a press it let pass (a busy
// window manager may) is released and made again.
bool dragOnceTakenUp(QPoint from, QPoint to, int timeoutMs, bool (*takenUp)())
{
    constexpr int kSteps = 8;
    constexpr int kAttemptMs = 3000;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!elapsed.hasExpired(timeoutMs)) {
        pointerTo(from);
        button(true);
        for (int step = 1; step <= 2; ++step)
            pointerTo(from + (to - from) * step / kSteps);
        XSync(display(), False);
        if (!QTest::qWaitFor(takenUp, kAttemptMs)) {
            pointerTo(from);
            button(false);
            XSync(display(), False);
            continue;
        }
        for (int step = 3; step <= kSteps; ++step)
            pointerTo(from + (to - from) * step / kSteps);
        button(false);
        XSync(display(), False);
        return true;
    }
    return false;
}

}  // namespace

bool WindowManagerDriver::available()
{
    int event = 0, error = 0, major = 0, minor = 0;
    return display() && XTestQueryExtension(display(), &event, &error, &major, &minor);
}

QMargins WindowManagerDriver::frameExtents(const QWidget& window) const
{
    QMargins extents;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display(), window.winId(), atom("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32 && count == 4) {
        const auto* value = reinterpret_cast<const long*>(data);
        extents = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    if (data)
        XFree(data);
    return extents;
}

QRect WindowManagerDriver::clientRect(const QWidget& window) const
{
    Window root = 0, child = 0;
    int x = 0, y = 0, onScreenX = 0, onScreenY = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display(), window.winId(), &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(display(), window.winId(), root, 0, 0, &onScreenX, &onScreenY, &child))
        return {};
    return QRect(onScreenX, onScreenY, int(width), int(height));
}

QRect WindowManagerDriver::frame(const QWidget& window) const
{
    return clientRect(window).marginsAdded(frameExtents(window));
}

bool WindowManagerDriver::doubleClickTitleBar(const QWidget& window, int timeoutMs)
{
    const auto maximised = [&] {
        const QList<QByteArray> held = states(window);
        return held.contains("_NET_WM_STATE_MAXIMIZED_VERT") && held.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
    };
    const bool wasMaximised = maximised();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!elapsed.hasExpired(timeoutMs)) {
        const QRect client = clientRect(window);
        pointerTo({client.center().x(), client.top() - frameExtents(window).top() / 2});
        for (int click = 0; click < 2; ++click) {
            button(true);
            button(false);
        }
        // The window manager has handled the clicks once it answers a request
        // sent after them.
        XSync(display(), False);
        if (!syncWithWindowManager(timeoutMs))
            return false;
        if (maximised() != wasMaximised)
            return true;
    }
    return false;
}

bool WindowManagerDriver::drag(QPoint from, QPoint to, int timeoutMs)
{
    // The first steps pass the window manager's drag threshold; it then grabs the
    // pointer for the drag, and only the moves after that count.
    return dragOnceTakenUp(from, to, timeoutMs, pointerHeldByAnother);
}

bool WindowManagerDriver::dragWindowThatMovesItself(QPoint from, QPoint to, int timeoutMs)
{
    // The pointer alone does not tell: the window manager also holds it for a
    // moment on every click, to focus the window.
    return dragOnceTakenUp(from, to, timeoutMs, [] { return pointerHeldByAnother() && keyboardGrabbedByAnother(); });
}

void WindowManagerDriver::typeKey(unsigned long keysym)
{
    const KeyCode key = XKeysymToKeycode(display(), KeySym(keysym));
    XTestFakeKeyEvent(display(), key, True, CurrentTime);
    XTestFakeKeyEvent(display(), key, False, CurrentTime);
    XSync(display(), False);
}

bool WindowManagerDriver::keyboardHeldByAnother() const
{
    return keyboardGrabbedByAnother();
}

bool WindowManagerDriver::syncWithWindowManager(int timeoutMs)
{
    // An unmapped window of our own, whose frame extents the window manager sets
    // when asked.
    const Window probe = XCreateSimpleWindow(display(), DefaultRootWindow(display()), 0, 0, 1, 1, 0, 0, 0);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(display(), DefaultRootWindow(display()), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XSync(display(), False);
    // Read again and again, a round trip each, without handling the program's
    // events meanwhile.
    QElapsedTimer elapsed;
    elapsed.start();
    bool answered = false;
    while (!answered && !elapsed.hasExpired(timeoutMs)) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display(), probe, atom("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data);
        if (data)
            XFree(data);
        answered = count == 4;
    }
    XDestroyWindow(display(), probe);
    XSync(display(), False);
    return answered;
}

namespace {

// Counts the notices of changes of one property of one window as the program
// handles them, from the program's own event stream.
class PropertyNoticeCounter : public QAbstractNativeEventFilter {
public:
    PropertyNoticeCounter(Window window, Atom property) : window_(window), property_(property) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
            if (notice->window == window_ && notice->atom == property_)
                ++count;
        }
        return false;
    }

    int count = 0;

private:
    Window window_;
    Atom property_;
};

}  // namespace

bool WindowManagerDriver::programHasCaughtUp(const QWidget& window, int timeoutMs)
{
    PropertyNoticeCounter notices(window.winId(), atom("_LEDGORA_TEST_MARK"));
    QCoreApplication::instance()->installNativeEventFilter(&notices);
    const long mark = 1;
    XChangeProperty(display(), window.winId(), atom("_LEDGORA_TEST_MARK"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&mark), 1);
    XSync(display(), False);
    const bool handled = QTest::qWaitFor([&] { return notices.count > 0; }, timeoutMs);
    QCoreApplication::instance()->removeNativeEventFilter(&notices);
    return handled;
}

void WindowManagerDriver::requestStates(const QWidget& window, bool add, const QList<QByteArray>& states)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window.winId();
    request.xclient.message_type = atom("_NET_WM_STATE");
    request.xclient.format = 32;
    request.xclient.data.l[0] = add ? 1 : 0;
    request.xclient.data.l[1] = states.size() > 0 ? long(atom(states[0].constData())) : 0;
    request.xclient.data.l[2] = states.size() > 1 ? long(atom(states[1].constData())) : 0;
    request.xclient.data.l[3] = 2;  // from a pager: the window manager does not second-guess it
    XSendEvent(display(), DefaultRootWindow(display()), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XSync(display(), False);
}

void WindowManagerDriver::setStatesAsWindowManager(const QWidget& window, const QList<QByteArray>& states)
{
    QList<Atom> atoms;
    for (const QByteArray& state : states)
        atoms << atom(state.constData());
    XChangeProperty(display(), window.winId(), atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.constData()), int(atoms.size()));
    XSync(display(), False);
}

QList<QByteArray> WindowManagerDriver::states(const QWidget& window) const
{
    return atomList(window, "_NET_WM_STATE");
}

QList<QByteArray> WindowManagerDriver::allowedActions(const QWidget& window) const
{
    return atomList(window, "_NET_WM_ALLOWED_ACTIONS");
}

}  // namespace ldg::test
