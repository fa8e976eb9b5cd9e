#pragma once
// The ladder table against the local game server in the test process, the ladder screens it
// leaves to standing in as named empty screens.
#include <gtest/gtest.h>

#include "NetTableFixture.h"
#include "engine/Scheduler.h"
#include "frame/DialogNewScene.h"
#include "ladder/LadderServices.h"
#include "ladder/MatchGameScene.h"

namespace nettest {

inline std::string dialogText(DialogNewScene* d) {
    if (!d || !d->m_label1) return "";
    return d->m_label1->getString();
}

inline int dialogId(NetGameScene* t) {
    return t->gameDialog() ? t->gameDialog()->getDialogId() : 0;
}

// A screen the ladder leaves to, known by its name.
class Destination : public BaseScene {
  public:
    static Destination* make(const std::string& name) {
        auto* s = new Destination();
        s->name = name;
        if (!s->init(nullptr)) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    std::string name;
};

class MatchGameTest : public NetTableFixture {
  protected:
    void SetUp() override {
        NetTableFixture::SetUp();
        LadderServices::reset();
        LadderServices& s = LadderServices::get();
        s.createLadderMap = [] { return Destination::make("map"); };
        s.createRankUpShare = [] { return Destination::make("rankup"); };
        s.createLevelChange = [this](const MatchGameOverInfo& info) {
            levelChangeInfo = info;
            return Destination::make("levelchange");
        };
        loginMe();
        loginOpponent();
    }
    void TearDown() override {
        LadderServices::reset();
        NetTableFixture::TearDown();
    }

    // As the ladder map opens the table: the seat request, then the table.
    MatchGameScene* openLadder() {
        BaseGame::zoneID = 7;
        MsgSDK::Get()->requestSitTable(7);
        MatchGameScene* t = MatchGameScene::create();
        if (!t) return nullptr;
        if (director()->getRunningScene())
            director()->replaceScene(t);
        else
            director()->runWithScene(t);
        run(0.3f);
        return t;
    }
    // The opponent joins the ladder: the server pairs us and starts the game.
    MatchGameScene* paired() {
        MatchGameScene* t = openLadder();
        if (!t) return nullptr;
        gstest::SitDown(*opponent, 1, 7);
        if (!until([] { return BaseGame::isBeginGame; })) return nullptr;
        run(1.5f);
        return t;
    }
    std::string runningName() {
        auto* d = dynamic_cast<Destination*>(director()->getRunningScene());
        return d ? d->name : "";
    }
    bool seatedOnServer() { return zone->TableOf(LoginModel::Get()->getUin()).has_value(); }
    static int& myLevel() {
        return PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel;
    }

    MatchGameOverInfo levelChangeInfo;
};

}  // namespace nettest
