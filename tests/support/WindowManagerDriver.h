#pragma once
#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace ldg::test {

// Drives the window manager of the X display the test runs on, as the user's mouse
// and other programs do: pointer input faked through the XTEST extension (the
// window manager cannot tell it from a real mouse), and the requests and
// properties of the freedesktop window-manager hints.
class WindowManagerDriver {
public:
    // True on an X display with the XTEST extension.
    static bool available();

    // The window's rectangle on the screen as the X server has it (Qt's own
    // record of the place may lag behind the window manager's moves), the frame
    // the window manager puts around it (_NET_FRAME_EXTENTS), and the two together.
    QRect clientRect(const QWidget& window) const;
    QMargins frameExtents(const QWidget& window) const;
    QRect frame(const QWidget& window) const;
    // A double click in the middle of the window's title bar, made again until the
    // window manager maximises the window or ends its maximising. A busy window
    // manager may take the clicks for two single ones. False when it did neither
    // within `timeoutMs`.
    bool doubleClickTitleBar(const QWidget& window, int timeoutMs);
    // Presses the left button at `from` (screen coordinates), moves in steps to
    // `to` and releases it there. False when the window manager took up no drag
    // within `timeoutMs`.
    bool drag(QPoint from, QPoint to, int timeoutMs);
    // The same on a window that asks the window manager to move it
    // (_NET_WM_MOVERESIZE): the moves after the first steps wait until the window
    // manager holds the keyboard as well as the pointer for its move.
    bool dragWindowThatMovesItself(QPoint from, QPoint to, int timeoutMs);
    // A key pressed and released on the keyboard (an X keysym: XK_4, XK_Return).
    void typeKey(unsigned long keysym);
    // True while another client, the window manager in a move, holds the keyboard.
    bool keyboardHeldByAnother() const;
    // Waits until the window manager has handled every request sent before: it
    // answers one of its own (_NET_REQUEST_FRAME_EXTENTS) in order. The program
    // handles none of its events meanwhile. False when no answer came within
    // `timeoutMs`.
    bool syncWithWindowManager(int timeoutMs);
    // Waits until the program has handled every event the X server sent it before
    // this call: a property of the window changes, and the program handles the
    // notice of that change after every earlier one (Qt reads a window manager's
    // state when it handles the notice, so one handled late may find the next
    // state already and miss the change between). False when the notice was not
    // handled within `timeoutMs`.
    bool programHasCaughtUp(const QWidget& window, int timeoutMs);

    // Asks the window manager to add or remove the named _NET_WM_STATE states, as
    // a pager or a key binding does.
    void requestStates(const QWidget& window, bool add, const QList<QByteArray>& states);
    // Writes the window's _NET_WM_STATE as a window manager does when it takes up
    // such a request but changes neither size nor place (xfwm4, kept to the size
    // steps, maximising along one axis).
    void setStatesAsWindowManager(const QWidget& window, const QList<QByteArray>& states);
    // The window's _NET_WM_STATE and _NET_WM_ALLOWED_ACTIONS, by name.
    QList<QByteArray> states(const QWidget& window) const;
    QList<QByteArray> allowedActions(const QWidget& window) const;
};

}  // namespace ldg::test
