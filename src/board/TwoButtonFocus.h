#pragma once
// The focus of a panel's two buttons side by side (1 the left one, 2 the right one), as the
// game-over panels move it with the remote: left goes to the first, right to the second only
// while that one can be used, and nothing wraps around.
#include <functional>

#include "board/RemoteKey.h"

// Moves focus for a left or right key; show(button, visible) draws a button's focus frame.
// True when the focus moved.
inline bool moveTwoButtonFocus(int& focus, int keyCode, bool rightUsable,
                               const std::function<void(int button, bool visible)>& show) {
    int next = focus;
    if (keyCode == RemoteKey::Left) next = 1;
    if (keyCode == RemoteKey::Right && rightUsable) next = 2;
    if (next == focus) return false;
    if (show) show(focus, false);
    focus = next;
    if (show) show(focus, true);
    return true;
}
