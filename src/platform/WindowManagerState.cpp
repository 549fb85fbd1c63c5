/*
 * Reads and clears the one-axis maximising states that an X window manager keeps in a window's
 * _NET_WM_STATE property, and watches that property for changes. The free functions reach Xlib
 * through Qt's X11 native interface and do nothing when there is none. The watch filters every
 * native XCB event of the application; when its own window's state property changes, it queues the
 * callback so the callback runs after the event at hand.
 */
#include "platform/WindowManagerState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

// Xlib comes last: its macros (Bool, None, Status, KeyPress) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ldg {
namespace {

// Null when no Qt application exists or it does not run on X11, so every function here returns
// early.
Display* x11Display()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// False for only_if_exists: the server creates the atom if it does not know it yet.
Atom atom(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

}  // namespace

bool partlyMaximised(const QWidget& window)
{
    Display* display = x11Display();
    if (!display || !window.internalWinId())
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Reads up to 64 32-bit items from offset 0 without deleting the property, and asks only for
    // atom-typed data.
    if (XGetWindowProperty(display, window.internalWinId(), atom(display, "_NET_WM_STATE"), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &remaining, &data) != Success)
        return false;
    const Atom vertical = atom(display, "_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom horizontal = atom(display, "_NET_WM_STATE_MAXIMIZED_HORZ");
    bool verticalOn = false, horizontalOn = false;
    // A missing property leaves data null. Items are read only in 32-bit format, which Xlib
    // returns as an array of longs that fits Atom.
    if (data && format == 32) {
        const auto* states = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            verticalOn = verticalOn || states[i] == vertical;
            horizontalOn = horizontalOn || states[i] == horizontal;
        }
    }
    if (data)
        XFree(data);
    // Both set means fully maximised and neither set means normal, so only one set gives true.
    return verticalOn != horizontalOn;
}

void leavePartialMaximise(const QWidget& window)
{
    Display* display = x11Display();
    if (!display || !window.internalWinId())
        return;
    // A request of the window-manager hints: remove (0) both states, from an
    // ordinary application (source 1).
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window.internalWinId();
    request.xclient.message_type = atom(display, "_NET_WM_STATE");
    request.xclient.format = 32;
    request.xclient.data.l[0] = 0;
    request.xclient.data.l[1] = long(atom(display, "_NET_WM_STATE_MAXIMIZED_VERT"));
    request.xclient.data.l[2] = long(atom(display, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    request.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

WindowManagerStateWatch::WindowManagerStateWatch(QWidget& window, std::function<void()> changed)
    : QObject(&window), window_(window), changed_(std::move(changed))
{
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
    // The top bit of response_type marks an event sent by another client; masking it lets those
    // notifications through too.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->atom == stateAtom_ && window_.internalWinId() && notify->window == window_.internalWinId())
        QMetaObject::invokeMethod(this, changed_, Qt::QueuedConnection);
    return false;
}

}  // namespace ldg
