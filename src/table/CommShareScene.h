#pragma once
// The result share cards of table play, mirroring the three game-over panels as a picture to
// send: the timed-room card, the friend-table card and the rating card.
#include <cstdint>
#include <string>

#include "table/ShareBaseScene.h"

// What the three cards answer alike: messages, the back key, the buttons, the share look.
class ShareCardScene : public ShareBaseScene {
  public:
    ~ShareCardScene() override;
    int execute(Msg* msg) override;
    int onKeyBackReleased() override;
    void onBtnEventCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void updateScreen(bool hide) override;
};

class CommShareScene : public ShareCardScene {
  public:
    static CommShareScene* create();
    ~CommShareScene() override;
    using ShareCardScene::init;
    bool init() override;

    void SetShareInfo(const std::string& picture, int score, int streak, int result,
                      const std::string& text);
};

class FriShareScene : public ShareCardScene {
  public:
    static FriShareScene* create();
    ~FriShareScene() override;
    using ShareCardScene::init;
    bool init() override;

    void SetShareInfo(int result, const std::string& myNick, const std::string& otherNick,
                      const std::string& myHead, const std::string& otherHead);
};

class QiLiShareScene : public ShareCardScene {
  public:
    static QiLiShareScene* create();
    ~QiLiShareScene() override;
    using ShareCardScene::init;
    bool init() override;

    void SetShareInfo(int64_t points, int result, int rankResult, int streak);
};
