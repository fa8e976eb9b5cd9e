// xquci: the built-in engine behind a UCI front end, so that matches against other engines
// can be played by a script (tools/xquci/match.py). Squares are named as UCI xiangqi engines
// name them: files a..i from red's left, ranks 1..10 from red's back rank.
//
// Options: "Difficulty" (1..8, default 8) and "ThinkTime" (seconds, default 1): the game's own
// difficulty and think time. "go" searches at once, without the game's one-second minimum,
// and reports the depth reached, the nodes and the milliseconds it took.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "xqengine/CXQAI.h"
#include "xqengine/XqFen.h"

namespace {

using cf = constFunc;

std::string moveName(int mv) {
    auto square = [](int sq) {
        std::string s(1, static_cast<char>('a' + cf::FILE_X(sq) - 3));
        s += std::to_string(13 - cf::RANK_Y(sq));
        return s;
    };
    return square(cf::SRC(mv)) + square(cf::DST(mv));
}

// -1 when the text names no pair of squares on the board.
int parseMove(const std::string& text) {
    size_t at = 0;
    auto square = [&text, &at]() {
        if (at >= text.size() || text[at] < 'a' || text[at] > 'i') return -1;
        const int x = text[at++] - 'a' + 3;
        int rank = 0;
        size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 2) {
            rank = rank * 10 + (text[at++] - '0');
            ++digits;
        }
        if (digits == 0 || rank < 1 || rank > 10) return -1;
        return cf::COORD_XY(x, 13 - rank);
    };
    const int src = square();
    const int dst = square();
    if (src < 0 || dst < 0 || at != text.size()) return -1;
    return cf::MOVE(src, dst);
}

bool setPosition(std::istringstream& in) {
    std::string word;
    in >> word;
    std::string fen;
    if (word == "startpos") {
        fen = "startpos";
        in >> word;
    } else if (word == "fen") {
        while (in >> word && word != "moves") fen += (fen.empty() ? "" : " ") + word;
    } else {
        return false;
    }
    XqFenBoard board;
    std::string error;
    if (!ParseXqFen(fen, board, &error)) {
        std::printf("info string bad position: %s\n", error.c_str());
        return false;
    }
    unsigned char squares[256];
    board.ToMailbox(squares);
    CXQAI::AIStartByData(squares, board.blackToMove);
    if (word != "moves") return true;
    while (in >> word) {
        const int mv = parseMove(word);
        if (mv < 0 || !CXQAI::pos.LegalMove(mv) || !CXQAI::pos.MakeMove(mv)) {
            std::printf("info string illegal move %s\n", word.c_str());
            return false;
        }
    }
    return true;
}

void go() {
    const auto start = std::chrono::steady_clock::now();
    CXQAI::SearchMain(nullptr);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::printf("info depth %d nodes %lld time %lld\n", CXQAI::m_depthReached,
                static_cast<long long>(CXQAI::m_nodeCount), static_cast<long long>(ms));
    const int mv = CXQAI::Search.bestMove;
    if (mv != 0 && CXQAI::pos.LegalMove(mv)) {
        std::printf("bestmove %s\n", moveName(mv).c_str());
    } else {
        std::printf("bestmove (none)\n");
    }
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CXQAI::pos.InitZobrist();
    CXQAI::SetDifficulty(AI_DIFFICULTY_8);
    CXQAI::SetThinkOverTime(1);
    CXQAI::AIStart(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "uci") {
            std::printf("id name xquci\n");
            std::printf("option name Difficulty type spin default 8 min 1 max 8\n");
            std::printf("option name ThinkTime type spin default 1 min 1 max 60\n");
            std::printf("uciok\n");
        } else if (command == "isready") {
            std::printf("readyok\n");
        } else if (command == "setoption") {
            std::string word, name, value;
            in >> word >> name >> word >> value;  // name <name> value <value>
            if (name == "Difficulty") {
                CXQAI::SetDifficulty(static_cast<AIDIFFICULTY>(std::atoi(value.c_str())));
            } else if (name == "ThinkTime") {
                CXQAI::SetThinkOverTime(std::atoi(value.c_str()));
            }
        } else if (command == "position") {
            setPosition(in);
        } else if (command == "go") {
            go();
        } else if (command == "quit") {
            break;
        }
    }
    return 0;
}
