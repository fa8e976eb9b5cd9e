/*
 * Maps rule set names to leaf counters and implements both counters. Each one expands the parsed
 * board into a 256-square mailbox, loads its own kind of position from it and runs that position's
 * perft. The position is built afresh on every call, so counts share no state through this code.
 */
#include "PerftRules.h"

#include <memory>

#include "xqengine/CXQGame.h"
#include "xqengine/MailboxPerft.h"
#include "xqengine/PositionStruct.h"

namespace {

// The first entry is the default.
const PerftRuleSet kRuleSets[] = {
    {"mailbox", &PerftMailbox},
    {"point", &PerftPoint},
};

}  // namespace

const PerftRuleSet* FindPerftRules(std::string_view name) {
    for (const PerftRuleSet& r : kRuleSets)
        if (name == r.name) return &r;
    return nullptr;
}

std::string PerftRuleNames() {
    std::string names;
    for (const PerftRuleSet& r : kRuleSets) {
        if (!names.empty()) names += '|';
        names += r.name;
    }
    return names;
}

bool PerftMailbox(const XqFenBoard& board, int depth, std::uint64_t& leaves, std::string&) {
    auto pos = std::make_unique<PositionStruct>();
    pos->InitZobrist();
    unsigned char squares[256];
    board.ToMailbox(squares);
    pos->StartupByData(squares);
    // StartupByData gets only the squares, so black's turn has to be set separately.
    if (board.blackToMove) {
        pos->ChangeSide();
        pos->SetIrrev();
    }
    leaves = MailboxPerft(*pos, depth);
    return true;
}

bool PerftPoint(const XqFenBoard& board, int depth, std::uint64_t& leaves, std::string& error) {
    unsigned char squares[256];
    board.ToMailbox(squares);
    CXQGame game;
    // Only this counter can refuse a board; it then sets the reason and leaves the count
    // untouched.
    if (!xqpoint::SetupFromMailbox(game, squares, board.blackToMove ? 1 : 0)) {
        error = "the point board holds at most the men of a start position";
        return false;
    }
    leaves = xqpoint::Perft(game, depth);
    return true;
}
