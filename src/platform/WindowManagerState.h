#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QWidget;

namespace ldg {

// What a window manager of the X Window System knows about a top-level window
// beyond the states Qt reports: a maximising along one axis only (Qt reports the
// window as normal then). On any other platform nothing is ever partly maximised.

// True while the window manager holds `window` maximised vertically or
// horizontally but not both.
bool partlyMaximised(const QWidget& window);
// Asks the window manager to end both one-axis maximisings; it then gives the
// window back the size and place it had before.
void leavePartialMaximise(const QWidget& window);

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
