/*
 * Translates keys in two steps: remoteKeyCode turns an SDL key into a remote code, and
 * engineKeyCode turns that into an engine key. The host's key handler sits between the two, so a
 * replacement handler still gets plain remote codes. Keys without a mapping become REMOTE_NONE and
 * codes without one KEY_NONE, both of which the desktop host drops.
 */
#pragma once
// Desktop keys as the remote control's key codes (the codes the TV host hands to the game),
// and those codes as engine keys.
#include <SDL_keycode.h>

#include "engine/EventDispatcher.h"

namespace desktop {

enum RemoteKey {
    REMOTE_NONE = 0,
    REMOTE_BACK = 4,
    REMOTE_DPAD_UP = 19,
    REMOTE_DPAD_DOWN = 20,
    REMOTE_DPAD_LEFT = 21,
    REMOTE_DPAD_RIGHT = 22,
    REMOTE_DPAD_CENTER = 23,
    REMOTE_ENTER = 66,
};

inline int remoteKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return REMOTE_DPAD_UP;
        case SDLK_DOWN:
            return REMOTE_DPAD_DOWN;
        case SDLK_LEFT:
            return REMOTE_DPAD_LEFT;
        case SDLK_RIGHT:
            return REMOTE_DPAD_RIGHT;
        case SDLK_RETURN:
            return REMOTE_ENTER;
        // Return and the keypad's Enter give different codes, so a keyboard can produce both
        // confirm keys.
        case SDLK_KP_ENTER:
            return REMOTE_DPAD_CENTER;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return REMOTE_BACK;
        default:
            return REMOTE_NONE;
    }
}

inline engine::EventKeyboard::KeyCode engineKeyCode(int remote) {
    using K = engine::EventKeyboard::KeyCode;
    switch (remote) {
        case REMOTE_BACK:
            return K::KEY_BACK;
        case REMOTE_DPAD_UP:
            return K::KEY_UP_ARROW;
        case REMOTE_DPAD_DOWN:
            return K::KEY_DOWN_ARROW;
        case REMOTE_DPAD_LEFT:
            return K::KEY_LEFT_ARROW;
        case REMOTE_DPAD_RIGHT:
            return K::KEY_RIGHT_ARROW;
        case REMOTE_DPAD_CENTER:
            return K::KEY_DPAD_CENTER;
        case REMOTE_ENTER:
            return K::KEY_ENTER;
        default:
            return K::KEY_NONE;
    }
}

}  // namespace desktop
