#pragma once
#include <functional>
#include <optional>

namespace ldg {

// The keyboard's Caps Lock and Num Lock states.
struct KeyboardLocks {
    bool capsLock = false;
    bool numLock = false;
};

// Reads the lock states as they are now; nothing where they cannot be read.
using KeyboardLockReader = std::function<std::optional<KeyboardLocks>()>;

// The reader of the windowing system the program runs on: the keyboard's
// indicators on X11; on any other (Wayland, headless) a reader that reads nothing,
// for Qt offers no portable way.
KeyboardLockReader systemKeyboardLockReader();

}  // namespace ldg
