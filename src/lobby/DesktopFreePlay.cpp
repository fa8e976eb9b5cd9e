// Scripted runs of the desktop host may start free play from a prepared position: the FEN in
// ZORO_FREEPLAY_FEN (red to move) replaces the standard start of every game.
#include <cstdlib>

#include "single/SingleServices.h"

namespace {

[[maybe_unused]] const bool g_installed = [] {
    const char* fen = std::getenv("ZORO_FREEPLAY_FEN");
    return fen && *fen && SingleServices::setStartFen(fen);
}();

}  // namespace
