/*
 * Sets up small point-board positions, plays moves on them and records the state for comparison.
 * placeMen gives a game that contains just the listed men, play makes a move on it through Go, and
 * two Snapshot objects taken before and after a call show whether it changed anything. The helpers
 * write the game's public fields directly, so the man list and the man map have to be kept in step
 * by hand.
 */
#pragma once
// Board fixtures for the point-board rules: a board holding only the listed men.

#include <initializer_list>
#include <utility>

#include "xqengine/CXQGame.h"

struct PlacedMan {
    int man;
    tagPOINT at;
};

inline void placeMen(CXQGame& g, std::initializer_list<PlacedMan> men, int sideToMove = 0) {
    g.InitGame();
    // Playable points start at (1,1), so (0,0) puts a man off the board.
    for (tagPOINT& p : g.m_men) p = {0, 0};
    for (const PlacedMan& m : men) g.m_men[m.man] = m.at;
    // Rebuilds the map from the man list; it must follow the last change to m_men, or moves would
    // be judged on the old layout.
    g.FixManMap(g.m_manMap, g.m_men);
    g.m_sideToMove = sideToMove;
}

// Plays a move that must be accepted.
inline int play(CXQGame& g, int man, tagPOINT to) {
    int result = -1;
    const int rc = g.Go(man, to, result);
    // Keeps the refusal code visible in a failed check: code 4 comes back as 104.
    return rc == 0 ? 0 : 100 + rc;
}

// The whole observable state, for "unchanged" checks.
struct Snapshot {
    explicit Snapshot(const CXQGame& g)
        : quiet(g.m_quietCount),
          redCount(g.m_redCheckCount),
          blackCount(g.m_blackCheckCount),
          side(g.m_sideToMove) {
        for (int i = 0; i < 32; ++i) men[i] = g.m_men[i];
        for (int x = 0; x < 11; ++x)
            for (int y = 0; y < 12; ++y) map[x][y] = g.m_manMap[x][y];
        for (int i = 0; i < 20; ++i) {
            redChecks[i] = g.m_redChecks[i];
            blackChecks[i] = g.m_blackChecks[i];
        }
        for (int r = 0; r < 2; ++r) records[r] = g.m_catchRecords[r];
    }
    bool operator==(const Snapshot& o) const {
        if (quiet != o.quiet || redCount != o.redCount || blackCount != o.blackCount ||
            side != o.side)
            return false;
        for (int i = 0; i < 32; ++i)
            if (!(men[i] == o.men[i])) return false;
        for (int x = 0; x < 11; ++x)
            for (int y = 0; y < 12; ++y)
                if (map[x][y] != o.map[x][y]) return false;
        // Entries at or beyond the count are not compared, as they carry no meaning; the bound of
        // 20 keeps the loop inside the array.
        for (int i = 0; i < redCount && i < 20; ++i)
            if (redChecks[i] != o.redChecks[i]) return false;
        for (int i = 0; i < blackCount && i < 20; ++i)
            if (blackChecks[i] != o.blackChecks[i]) return false;
        for (int r = 0; r < 2; ++r) {
            if (records[r].chaser != o.records[r].chaser) return false;
            for (int s = 0; s < 6; ++s)
                if (records[r].count[s] != o.records[r].count[s] ||
                    !(records[r].targetPoint[s] == o.records[r].targetPoint[s]))
                    return false;
        }
        return true;
    }
    int quiet, redCount, blackCount, side;
    tagPOINT men[32];
    int map[11][12];
    int redChecks[20], blackChecks[20];
    CatchRecord records[2];
};
