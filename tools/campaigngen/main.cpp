// Writes the campaign configuration into a folder: PVEChapter.json and, per chapter,
// <n>_PVELevel.json and <n>_Pieces.json. Puzzles are drawn at random from a fixed seed and kept
// only when red, moving first, mates in exactly the chapter's number of moves.
//   campaigngen <folder>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "single/CampaignRules.h"
#include "xqengine/CXQAI.h"
#include "xqengine/constFunc.h"

namespace {

// Three chapters of thirty levels give level ids 0 to 89. The chapter names array is sized by this
// count, so both change together.
constexpr int kChapters = 3;
constexpr int kLevelsPerChapter = 30;
const char* const kChapterNames[kChapters] = {"初出茅庐", "渐入佳境", "炉火纯青"};
const char* const kHeroes[10] = {"小卒", "老兵", "书生", "游侠", "镖师",
                                 "军师", "将领", "隐士", "棋圣", "宗师"};
// Indexed by the number of moves to mate, which main sets to 1 or 2.
const char* const kMateWords[3] = {"", "一步杀", "两步杀"};

// posx runs from 1 to 9 and posy from 1 to 10, counted from black's back rank: code 8, red's, is
// placed in rows 8 to 10 and code 16 in rows 1 to 3.
struct Man {
    int code, posx, posy;
};

// A random square for a man of this code, within where the rules let it stand.
Man place(std::mt19937& rng, int code) {
    // Both bounds are included. In the braced returns below the column is drawn before the row,
    // because a braced list is evaluated left to right; another order would turn the same seed
    // into other puzzles.
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const int advisor[5][2] = {{4, 1}, {6, 1}, {5, 2}, {4, 3}, {6, 3}};
    static const int bishop[7][2] = {{3, 1}, {7, 1}, {1, 3}, {5, 3}, {9, 3}, {3, 5}, {7, 5}};
    switch (code) {
        case 8:
            return {code, pick(4, 6), pick(8, 10)};
        case 16:
            return {code, pick(4, 6), pick(1, 3)};
        case 17: {
            int i = pick(0, 4);
            return {code, advisor[i][0], advisor[i][1]};
        }
        case 18: {
            int i = pick(0, 6);
            return {code, bishop[i][0], bishop[i][1]};
        }
        // Rows 1 to 5 are black's half, so this man has already crossed the middle.
        case 14:
            return {code, pick(1, 9), pick(1, 5)};
        default:
            return {code, pick(1, 9), pick(1, 10)};
    }
}

// False means buildPuzzleBoard refused the layout; the caller then drops the draw without using
// the board.
bool startPosition(const std::vector<Man>& men, unsigned char (&board)[256]) {
    ZorOdariClientConfig::TPiecesInfo layout;
    for (const Man& m : men)
        layout.vecChessInfo.push_back(
            {m.code, static_cast<short>(m.posx), static_cast<short>(m.posy)});
    return campaign::buildPuzzleBoard(layout, board);
}

// Red to move, nobody in check, and a mate in exactly `moves` (none sooner).
bool goodPuzzle(const std::vector<Man>& men, int moves) {
    unsigned char board[256];
    if (!startPosition(men, board)) return false;
    // Checked looks at the side to move, so the board is loaded once for each side. Red comes
    // second because the mate tests below need red to move.
    CXQAI::AIStartByData(board, true);
    if (CXQAI::pos.Checked()) return false;  // black would stand in check
    CXQAI::AIStartByData(board, false);
    if (CXQAI::pos.Checked()) return false;
    // With moves at 1 the loop does not run. With 2 it throws out a mate in one, so the last test
    // passes only when both moves are needed.
    for (int m = 1; m < moves; ++m)
        if (campaign::redMatesWithin(m)) return false;
    return campaign::redMatesWithin(moves);
}

// Draws whole positions until goodPuzzle takes one, with no limit on the tries. Rejected draws use
// up random numbers too, so a change to the tests can alter the later puzzles as well.
std::vector<Man> puzzle(std::mt19937& rng, int chapter, int moves) {
    static const int attackers[] = {12, 11, 13, 14};
    // Repeats are weights: 17 and 18 each come up two times in seven, 19, 20 and 21 once in seven.
    static const int defenders[] = {17, 17, 18, 18, 19, 20, 21};
    for (;;) {
        std::vector<Man> men = {place(rng, 8), place(rng, 16)};
        int a = std::uniform_int_distribution<int>(moves, moves + 1)(rng);
        // The chapter counts from 0, giving 0 to 2, 1 to 3 and 2 to 4 defenders. This alone sets
        // the third chapter's puzzles apart from the second's, as both are mates in two.
        int d = std::uniform_int_distribution<int>(chapter, chapter + 2)(rng);
        for (int i = 0; i < a; ++i)
            men.push_back(place(rng, attackers[std::uniform_int_distribution<int>(0, 3)(rng)]));
        for (int i = 0; i < d; ++i)
            men.push_back(place(rng, defenders[std::uniform_int_distribution<int>(0, 6)(rng)]));
        if (goodPuzzle(men, moves)) return men;
    }
}

// Escapes nothing, so the text must hold no quotes or backslashes; the strings passed here have
// none.
std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: campaigngen <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    // One generator runs through all chapters. The standard fixes the output of mt19937 but not of
    // uniform_int_distribution, so another standard library may build other puzzles from this
    // seed.
    std::mt19937 rng(20261227);
    std::string chapters = "{\n \"pvechapterConfig\": [\n";
    // Neither counter restarts with a chapter: with 24 puzzles in each, the second chapter's
    // pieces ids are 25 to 48.
    int levelId = 0, piecesId = 0;
    for (int c = 0; c < kChapters; ++c) {
        chapters += "  {\"iID\": " + std::to_string(c + 1) +
                    ", \"sChapterName\": " + quote(kChapterNames[c]) +
                    ", \"iMapType\": " + std::to_string(c + 1) +
                    ", \"iLevelSum\": " + std::to_string(kLevelsPerChapter) + "}" +
                    (c + 1 < kChapters ? ",\n" : "\n");
        std::string levels = "{\n \"pvelvlConfig\": [\n";
        std::string pieces = "{\n";
        const int moves = c == 0 ? 1 : 2;
        // Level ids are the levels' places in the campaign, from 0 (the maps' points, the
        // server's current level); a player reads the id + 1.
        for (int i = 1; i <= kLevelsPerChapter; ++i, ++levelId) {
            // Every fifth level is a whole game from the standard start.
            const bool game = i % 5 == 0;
            const int hero = levelId % 10;
            std::string info, synopsis, details, prompt;
            // A puzzle's AI level rises by one after level 15, so the chapters use 1 and 2, 3 and
            // 4, 5 and 6. The pieces id stays 0 for a whole game.
            int ai = 1 + c * 2 + (i > 15 ? 1 : 0), pid = 0;
            if (game) {
                info = "红先，全局对弈";
                synopsis = "与" + std::string(kHeroes[hero]) + "下一盘完整的棋";
                details = "稳守中路，伺机进攻";
                prompt = "先出车马，再谋兵线";
                // Games 5 and 10 add 0, games 15 to 25 add 1 and game 30 adds 2, so a chapter
                // closes at the level the next one opens with: 1 + 0 + 2 = 3.
                ai = 1 + c * 2 + (i / 15);
            } else {
                pid = ++piecesId;
                info = std::string("红先，") + kMateWords[moves];
                synopsis = "残局练习";
                details = moves == 1 ? "一步将死对方" : "先将军，再将死";
                prompt = moves == 1 ? "找出直接将死的一步" : "先用将军逼走老将";
                std::vector<Man> men = puzzle(rng, c, moves);
                // The opening brace and newline are two characters; anything longer already holds
                // an entry that needs a comma.
                if (pieces.size() > 2) pieces += ",\n";
                pieces += " \"pieces" + std::to_string(pid) + "\": [\n";
                for (size_t k = 0; k < men.size(); ++k)
                    pieces += "  {\"id\": " + std::to_string(men[k].code) +
                              ", \"posx\": " + std::to_string(men[k].posx) +
                              ", \"posy\": " + std::to_string(men[k].posy) + "}" +
                              (k + 1 < men.size() ? ",\n" : "\n");
                pieces += " ]";
            }
            levels +=
                "  {\"iID\": " + std::to_string(levelId) +
                ", \"sLvlName\": " + quote("第" + std::to_string(levelId + 1) + "关") +
                ", \"sHeroName\": " + quote(kHeroes[hero]) + ", \"sResName\": " +
                quote("chess_gameover_common/RO_lv" + std::to_string(levelId + 1) + ".png") +
                ", \"iAILevel\": " + std::to_string(ai) +
                ", \"iBeginType\": 0, \"iUndoTimes\": 3, \"iPiecesID\": " + std::to_string(pid) +
                ", \"sLvlInfo\": " + quote(info) +
                ", \"iPhysicalVal\": 1, \"sSynopsis\": " + quote(synopsis) +
                ", \"sDetails\": " + quote(details) + ", \"sPrompt\": " + quote(prompt) +
                ", \"iPromptTimeOut\": 60}" + (i < kLevelsPerChapter ? ",\n" : "\n");
        }
        levels += " ]\n}\n";
        pieces += "\n}\n";
        auto write = [&dir](const std::string& name, const std::string& text) {
            FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
            if (!f) return false;
            bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
            // fclose runs even after a short write, and its result counts because buffered data
            // may fail only then.
            return std::fclose(f) == 0 && ok;
        };
        // File names count chapters from 0, while iID in the chapter list counts from 1.
        if (!write(std::to_string(c) + "_PVELevel.json", levels) ||
            !write(std::to_string(c) + "_Pieces.json", pieces)) {
            std::fprintf(stderr, "campaigngen: cannot write into %s\n", dir.c_str());
            return 1;
        }
    }
    chapters += " ]\n}\n";
    FILE* f = std::fopen((dir + "/PVEChapter.json").c_str(), "wb");
    if (!f || std::fwrite(chapters.data(), 1, chapters.size(), f) != chapters.size()) return 1;
    return std::fclose(f) == 0 ? 0 : 1;
}
