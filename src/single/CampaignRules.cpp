/*
 * Turns puzzle layouts into engine boards, books and scores finished games, and searches for a
 * forced mate by red. The bookkeeping functions work only on their arguments. The search does not:
 * redMatesWithin() and blackCannotEscape() call each other on the shared position CXQAI::pos,
 * which must be loaded beforehand. Each move that is made is also undone, so the position is
 * handed back as it was found.
 */
#include "single/CampaignRules.h"

#include <algorithm>

#include "xqengine/CXQAI.h"
#include "xqengine/PositionStruct.h"
#include "xqengine/constFunc.h"

namespace campaign {

int levelNumber(const ZorOdariClientConfig::TPVEConfig& config, int levelId) {
    const auto& levels = config.vecPVELevel;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].iID == levelId) return static_cast<int>(i) + 1;
    return levelId + 1;
}

namespace {
constexpr int kRedKing = 8;
constexpr int kBlackKing = 16;

// 15 lies between the two ranges and is no piece.
bool isPieceCode(int code) {
    return (code >= 8 && code <= 14) || (code >= 16 && code <= 22);
}

// Black has a legal reply to everything and red mates after each within `moves`.
bool blackCannotEscape(PositionStruct& pos, int moves) {
    int replies[128];
    int n = pos.GenerateMoves(replies, false);
    // Stays false when black has no legal reply; that case is left to the IsMate() test in
    // redMatesWithin().
    bool any = false;
    for (int i = 0; i < n; ++i) {
        // A refused move is skipped without an undo, since only an accepted one is to be taken
        // back.
        if (!pos.MakeMove(replies[i])) continue;
        any = true;
        bool mated = moves > 0 && redMatesWithin(moves);
        pos.UndoMakeMove();
        // One reply that avoids the mate is enough to refute red's move.
        if (!mated) return false;
    }
    return any;
}
}  // namespace

int puzzleSquare(int posx, int posy) {
    if (posx < 1 || posx > 9 || posy < 1 || posy > 10) return -1;
    // Position 1,1 gives 3 * 16 + 11 = 59 and 9,10 gives 12 * 16 + 3 = 195, so the grid fills
    // ranks 3 to 12 and files 3 to 11, with a margin around it.
    return (posy + 2) * 16 + (12 - posx);
}

// Stops at the first fault, and the board then keeps the men placed so far, so use it only after
// true.
bool buildPuzzleBoard(const ZorOdariClientConfig::TPiecesInfo& layout, unsigned char (&board)[256],
                      std::string* why) {
    std::fill(std::begin(board), std::end(board), 0);
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (layout.vecChessInfo.empty()) return refuse("no men in the layout");
    int kings[2] = {0, 0};
    for (const auto& man : layout.vecChessInfo) {
        const std::string at = " at " + std::to_string(man.posx) + "," + std::to_string(man.posy);
        if (!isPieceCode(man.id)) return refuse("no piece code " + std::to_string(man.id) + at);
        int square = puzzleSquare(man.posx, man.posy);
        // Checked before the square is used as an index, because -1 would fall outside the array.
        if (square < 0) return refuse("off the board" + at);
        if (board[square] != 0) return refuse("two men on one square" + at);
        board[square] = static_cast<unsigned char>(man.id);
        if (man.id == kRedKing) ++kings[0];
        if (man.id == kBlackKing) ++kings[1];
    }
    if (kings[0] != 1 || kings[1] != 1) return refuse("each side needs one king");
    return true;
}

int scoreChange(GAMEOVERSTATE state, int difficulty) {
    if (state == GAMEOVER_LOSE) return -5;
    if (state == GAMEOVER_DRAW) return 0;
    switch (difficulty) {
        case 1:
            return 5;
        case 2:
            return 10;
        case 3:
            return 15;
        default:
            return 20;
    }
}

// Sets level in every case; an unlisted think time shares code 100 with the lowest title but gets
// a blank name.
std::string recordTitle(int thinkSeconds, int& level) {
    switch (thinkSeconds) {
        case 1:
            level = 100;
            return "初级棋手";
        case 3:
            level = 101;
            return "中级棋手";
        case 4:
            level = 102;
            return "高级棋手";
        case 6:
            level = 103;
            return "特级大师";
        default:
            level = 100;
            return " ";
    }
}

ZorOdariZoneProto::TPVEGameResult report(GAMEOVERSTATE state, int level, int steps,
                                         long long thinkSeconds, long long endTime) {
    ZorOdariZoneProto::TPVEGameResult r;
    r.iTag0 = state == GAMEOVER_WIN ? 0 : 1;
    r.iTag1 = level;
    r.iTag2 = steps;
    r.lTag3 = thinkSeconds;
    r.lTime = endTime;
    return r;
}

Progress applyWin(ZorOdariCommProto::TPlayerPVEInfo& info, int level, int steps) {
    Progress p;
    auto entry = std::find_if(info.vecLevelInfo.begin(), info.vecLevelInfo.end(),
                              [level](const auto& e) { return e.iLevelID == level; });
    // With current level 5, a win of 5 in 30 steps makes 6 current and stores 30, even over a
    // smaller old count. A later win of 5 in 25 stores 25, and one in 35 changes nothing.
    if (level == info.iCurrentPVELevel) {
        info.iCurrentPVELevel = level + 1;
        p.advanced = true;
        if (entry == info.vecLevelInfo.end()) {
            ZorOdariCommProto::TPlayerPVELevelInfo e;
            e.iLevelID = level;
            e.iStepNum = steps;
            info.vecLevelInfo.push_back(e);
        } else {
            entry->iStepNum = steps;
        }
        p.stepsChanged = true;
    } else if (entry != info.vecLevelInfo.end() && steps < entry->iStepNum) {
        entry->iStepNum = steps;
        p.stepsChanged = true;
    }
    return p;
}

// Each level of the search takes one red move and all black replies. With moves = 2, red needs a
// move that mates at once, or one after which every legal reply allows a mate with moves = 1.
bool redMatesWithin(int moves) {
    PositionStruct& pos = CXQAI::pos;
    // Side 0 is red; the budget test also ends the recursion.
    if (moves <= 0 || pos.m_side != 0) return false;
    int tries[128];
    int n = pos.GenerateMoves(tries, false);
    for (int i = 0; i < n; ++i) {
        if (!pos.MakeMove(tries[i])) continue;
        bool mates = pos.IsMate() || blackCannotEscape(pos, moves - 1);
        // Undone before the result is looked at, so the early return leaves the position restored
        // too.
        pos.UndoMakeMove();
        if (mates) return true;
    }
    return false;
}

}  // namespace campaign
