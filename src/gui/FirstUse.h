#pragma once

#include <QPointer>

namespace kestrune {

/// The window held in `slot`, made by `make` when there is none: on first use, and again after
/// the window was discarded (its close box, or its parent going). The slot forgets a window
/// that is gone by itself, so nobody resets it by hand.
template <class Window, class Make> Window* onFirstUse(QPointer<Window>& slot, Make&& make) {
    if (!slot)
        slot = make();
    return slot.data();
}

} // namespace kestrune
