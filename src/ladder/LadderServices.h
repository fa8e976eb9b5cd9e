#pragma once
// The screens the ladder table leaves to or lays over itself, made through one place so that
// the table does not depend on which of them exist yet: the ladder map, the ladder game-over
// panel, the level-change screen and the top-of-ladder share. The ladder screens fill these
// entries (LadderServices.cpp); an empty entry makes nothing, and the table stays where it
// is, except the game-over panel, which falls back to the table's plain result card.
#include <functional>
#include <string>

class BaseScene;
struct MatchGameOverInfo;

struct LadderServices {
    // The ladder map (autoreleased), or null.
    std::function<BaseScene*()> createLadderMap;
    // The ladder game-over panel (autoreleased), or null.
    std::function<BaseScene*()> createGameOverPanel;
    // The level-change screen showing the last result (autoreleased), or null.
    std::function<BaseScene*(const MatchGameOverInfo&)> createLevelChange;
    // The top-of-ladder share (autoreleased), or null.
    std::function<BaseScene*()> createRankUpShare;

    static LadderServices& get();
    // Back to the entries of this build (tests start each case from here).
    static void reset();

    // The panel's side of a game-over panel, whatever made it: a GameOverScene or the table's
    // plain result card. The record goes in with its length; the path is the board picture.
    static void setGameOverResult(BaseScene* panel, const void* record, int length,
                                  const std::string& path);
    // The panel's end code (7 time, 9 mate; -1 none) and result (0 win, 1 loss, 2 draw,
    // 3 dissolved, -1 none).
    static int gameOverEndCode(BaseScene* panel);
    static int gameOverResult(BaseScene* panel);
};
