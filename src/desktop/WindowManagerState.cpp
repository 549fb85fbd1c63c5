/*
 * Reads and changes a top-level window's states as an X11 window manager records them, and watches
 * for changes to that record. All of it works only when Qt runs on xcb; elsewhere the reads find
 * no states, the requests send nothing and the geometry is Qt's own. The states are read from the
 * window's _NET_WM_STATE property and changed by client messages sent to the root window, while
 * the watch filters property notices for that property and calls back through the event loop.
 */
#include "desktop/WindowManagerState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <xcb/xcb.h>

// Xlib comes last: its macros (Bool, None, Status, KeyPress) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ldg {
namespace {

// The display Qt's windows are on; none on any other platform.
Display* x11Display()
{
    // Only the xcb platform has an X display; the native interface is asked only then.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

Atom atom(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

// The window manager's record of a window's states: none off X or when unreadable.
class StateRecord {
public:
    explicit StateRecord(const QWidget& window) : display_(x11Display())
    {
        if (!display_ || !window.internalWinId())
            return;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        // Asks for up to 64 32-bit items of the property, without deleting it; only a result of
        // format 32 is taken as a list of atoms.
        if (XGetWindowProperty(display_, window.internalWinId(), atom(display_, "_NET_WM_STATE"), 0, 64, False,
                               XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
            data && format == 32) {
            const auto* states = reinterpret_cast<const Atom*>(data);
            states_ = QList<Atom>(states, states + count);
        }
        if (data)
            XFree(data);
    }
    // An empty list answers without interning the state's name.
    bool contains(const char* state) const { return !states_.isEmpty() && states_.contains(atom(display_, state)); }

private:
    Display* display_;
    QList<Atom> states_;
};

// A request of the window-manager hints: remove (0) the states, from an ordinary
// application (source 1).
void askToRemove(const QWidget& window, const char* first, const char* second)
{
    Display* display = x11Display();
    if (!display || !window.internalWinId())
        return;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window.internalWinId();
    request.xclient.message_type = atom(display, "_NET_WM_STATE");
    request.xclient.format = 32;
    request.xclient.data.l[0] = 0;
    request.xclient.data.l[1] = long(atom(display, first));
    request.xclient.data.l[2] = second ? long(atom(display, second)) : 0;
    request.xclient.data.l[3] = 1;
    // Sent to the root window with the substructure masks, so that the window manager, which
    // listens there, receives the request.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

}  // namespace

HeldStates heldStates(const QWidget& window)
{
    const StateRecord record(window);
    const bool vertically = record.contains("_NET_WM_STATE_MAXIMIZED_VERT");
    const bool horizontally = record.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
    // The first value is true when exactly one of the two maximised states is held, the last when
    // both are, and the middle one when the window is full screen.
    return {vertically != horizontally, record.contains("_NET_WM_STATE_FULLSCREEN"), vertically && horizontally};
}

void leavePartialMaximise(const QWidget& window)
{
    askToRemove(window, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void leaveFullScreen(const QWidget& window)
{
    askToRemove(window, "_NET_WM_STATE_FULLSCREEN", nullptr);
}

QRect heldGeometry(const QWidget& window)
{
    Display* display = x11Display();
    Window root = 0, child = 0;
    int x = 0, y = 0, onScreenX = 0, onScreenY = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // Any failed call falls back to Qt's geometry of the window.
    if (!display || !window.internalWinId() ||
        !XGetGeometry(display, window.internalWinId(), &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(display, window.internalWinId(), root, 0, 0, &onScreenX, &onScreenY, &child))
        return window.geometry();
    // The server counts device pixels; the window, Qt's scaled ones.
    const qreal ratio = window.devicePixelRatioF();
    // The position comes from translating the window's origin to the root, not from XGetGeometry's
    // x and y, which are relative to the parent; with a ratio of 2, a window at 200,100 and 800
    // wide becomes 100,50 and 400 wide.
    return QRectF(onScreenX / ratio, onScreenY / ratio, width / ratio, height / ratio).toRect();
}

WindowManagerStateWatch::WindowManagerStateWatch(QWidget& window, std::function<void()> changed)
    : QObject(&window), window_(window), changed_(std::move(changed))
{
    // Off X the watch installs no filter and never calls back; as a child of the window it ends
    // with it.
    Display* display = x11Display();
    if (!display)
        return;
    stateAtom_ = atom(display, "_NET_WM_STATE");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowManagerStateWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Clearing the high bit lets a property notice sent by another client count as well as one
    // from the server.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    // The callback is queued to run after this event is handled, and the filter returns false so
    // that Qt still processes the event.
    if (notify->atom == stateAtom_ && window_.internalWinId() && notify->window == window_.internalWinId())
        QMetaObject::invokeMethod(this, changed_, Qt::QueuedConnection);
    return false;
}

}  // namespace ldg
