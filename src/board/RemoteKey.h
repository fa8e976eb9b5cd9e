#pragma once
// The remote control's keys, as the host delivers them (Android key codes). Every screen
// compares against these names; the back key also reaches screens as the engine's key event,
// and both routes end in the scene's onKeyBackReleased.
namespace RemoteKey {
enum : int {
    Back = 4,
    Up = 19,
    Down = 20,
    Left = 21,
    Right = 22,
    Ok = 23,
    Enter = 66,
};

inline bool isConfirm(int keyCode) {
    return keyCode == Ok || keyCode == Enter;
}
}  // namespace RemoteKey
