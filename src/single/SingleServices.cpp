#include "single/SingleServices.h"

#include "xqengine/XqFen.h"
#include "xqengine/constFunc.h"

SingleServices& SingleServices::get() {
    static SingleServices services;
    return services;
}

namespace {
std::function<bool(unsigned char (&)[256])> fenStart(std::string_view fen) {
    XqFenBoard board;
    if (!ParseXqFen(fen, board)) return {};
    return [board](unsigned char(&squares)[256]) {
        // The table draws the engine's files turned (file 3 on the player's right), so the
        // a-file, the player's left in the notation, goes to file 11.
        unsigned char engineSide[256];
        board.ToMailbox(engineSide);
        for (int sq = 0; sq < 256; ++sq) squares[sq] = 0;
        for (int sq = 0; sq < 256; ++sq)
            if (engineSide[sq] != 0) squares[constFunc::MIRROR_SQUARE(sq)] = engineSide[sq];
        return true;
    };
}
}  // namespace

bool SingleServices::setStartFen(std::string_view fen) {
    auto start = fenStart(fen);
    if (!start) return false;
    get().startPosition = std::move(start);
    return true;
}

bool SingleServices::setCampaignStartFen(std::string_view fen) {
    auto start = fenStart(fen);
    if (!start) return false;
    get().campaignStartPosition = std::move(start);
    return true;
}
