#pragma once
// The share card of one ladder game (no flow opens it): the board picture, the score, the
// result title with the streak, the reason, and my head, name and level on the picture; close
// and back hand the game-over panel its share flag back (1402).
#include <string>

#include "table/CommShareScene.h"

class MatchShareScene : public ShareCardScene {
  public:
    static MatchShareScene* create();
    ~MatchShareScene() override;
    using ShareCardScene::init;
    bool init() override;

    void SetShareInfo(const std::string& picture, int score, int streak, int result,
                      const std::string& text);
    // "+5分", "-5分", "0分".
    static std::string scoreLabel(int score);
};
