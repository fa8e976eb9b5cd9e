// Scripted runs of the desktop host may start free play from a prepared position: the FEN in
// ZORO_FREEPLAY_FEN (red to move) replaces the standard start of every game.
#include <cstdlib>
#include <string>

#include "single/SingleServices.h"
#include "xqengine/XqFen.h"

namespace {

[[maybe_unused]] const bool g_installed = [] {
    const char* fen = std::getenv("ZORO_FREEPLAY_FEN");
    if (!fen || !*fen) return false;
    XqFenBoard board;
    if (!ParseXqFen(fen, board)) return false;
    SingleServices::get().startPosition = [board](unsigned char(&squares)[256]) {
        board.ToMailbox(squares);
        return true;
    };
    return true;
}();

}  // namespace
