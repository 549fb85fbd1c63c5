#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace ldg {

// What a window manager of the X Window System holds for a top-level window, read
// from its own record (_NET_WM_STATE) rather than from the states Qt reports: a
// maximising along one axis only (Qt reports the window as normal then), and full
// screen. Qt reads the record when told it changed, so a full screen the window
// manager takes again just after ending it can reach Qt as no change at all.
// Read only when Qt runs on X (xcb): the offscreen platform may open an X
// connection of its own (for OpenGL), but its windows are none of the server's.
// On any other platform the window manager holds nothing.

struct HeldStates {
    bool partlyMaximised = false;  // maximised vertically or horizontally but not both
    bool fullScreen = false;
    bool maximised = false;  // along both axes (still, when Qt has asked to restore)
    bool any() const { return partlyMaximised || fullScreen || maximised; }
};
// The states the window manager holds for `window` now, read from its record at once.
HeldStates heldStates(const QWidget& window);
// Ask the window manager to end both one-axis maximisings, or full screen; it
// then gives the window back the size and place it had before.
void leavePartialMaximise(const QWidget& window);
void leaveFullScreen(const QWidget& window);

// The window's size and place on the screen as the X server holds them now. Qt's
// own record lags behind the server's and may hold half of a change (a new place
// with the old size) until all its events are in; off X it is all there is.
QRect heldGeometry(const QWidget& window);

// Calls `changed`, once the event at hand is done, whenever the window manager
// changes the states it holds for `window` (_NET_WM_STATE). A one-axis maximising
// that leaves the size and place as they were (xfwm4 keeps to the size steps)
// brings no other event. Lives as long as `window`, its parent.
class WindowManagerStateWatch : public QObject, public QAbstractNativeEventFilter {
public:
    WindowManagerStateWatch(QWidget& window, std::function<void()> changed);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void()> changed_;
    unsigned long stateAtom_ = 0;
};

}  // namespace ldg
