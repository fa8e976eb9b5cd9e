#pragma once
// What the single-player screens ask of the layers above them: the game-server notices of
// free play and the login screen. Installed at start-up; until then nothing is sent and no
// login screen can be made.
#include <functional>
#include <string_view>

class BaseScene;

struct SingleServices {
    std::function<void(unsigned level)> requestEnterPVE;
    std::function<void()> requestLeavePVE;
    // A start position of free play other than the standard one (scripted runs of the desktop
    // host); false keeps the standard start.
    std::function<bool(unsigned char (&board)[256])> startPosition;

    static SingleServices& get();
    // Installs a FEN (standard notation, red to move) as the start position of free play;
    // false, and nothing installed, when the text is no FEN.
    static bool setStartFen(std::string_view fen);
};
