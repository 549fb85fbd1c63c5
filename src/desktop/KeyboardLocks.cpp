#include "desktop/KeyboardLocks.h"

#include <QGuiApplication>

// Xlib comes last: its macros (Bool, None, Status, KeyPress) clash with Qt's names.
#include <X11/XKBlib.h>

namespace ldg {
namespace {

std::optional<KeyboardLocks> readIndicators(Display* display, Atom capsLock, Atom numLock)
{
    Bool caps = False, num = False;
    if (!XkbGetNamedIndicator(display, capsLock, nullptr, &caps, nullptr, nullptr) ||
        !XkbGetNamedIndicator(display, numLock, nullptr, &num, nullptr, nullptr))
        return std::nullopt;
    return KeyboardLocks{caps != False, num != False};
}

}  // namespace

KeyboardLockReader systemKeyboardLockReader()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return [] { return std::optional<KeyboardLocks>(); };
    // The XKB names of the two indicators; the display lives as long as the application.
    const Atom capsLock = XInternAtom(display, "Caps Lock", False);
    const Atom numLock = XInternAtom(display, "Num Lock", False);
    return [display, capsLock, numLock] { return readIndicators(display, capsLock, numLock); };
}

}  // namespace ldg
