/*
 * Builds the state the ladder screens need before they open and takes it down again after each
 * test. SetUp fills the shared models, seats both players and runs a recording scene; a test then
 * puts a screen or panel on top, drives it with frames and keys, and reads the result back by node
 * name. End records are built as raw bytes and handed to the game-over panel by pointer and
 * length. The models are singletons that outlive a test, so TearDown has to put back what was
 * written to them.
 */
#pragma once
// The ladder screens' fixture: an off-screen 1400 x 800 director over the built pictures, me
// logged in at a ladder table in seat 0 against one opponent, a game record with moves, the
// session facade recording the requests, and byte fixtures of the ladder's end record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "engine/AudioService.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "env/SettingValues.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "models/RankInfoModel.h"
#include "table/BaseGame.h"
#include "table/TableServices.h"
#include "wire/InTableRecord.h"
#include "wire/ZorOdariZoneProto.h"
#include "xqengine/QiPuData.h"

namespace laddertest {

using engine::ui::Widget;
namespace L = intable::overladder;

constexpr unsigned kMe = 1001;
constexpr unsigned kOther = 2002;

// The ladder's end record (65 bytes) as the server writes it, for my seat 0.
struct Record {
    // A length other than the full one makes a truncated record. The first byte marks the kind of
    // message and is written only when there is room for it.
    explicit Record(int n = static_cast<int>(L::kSize)) : bytes(static_cast<size_t>(n), 0) {
        if (n > 0) bytes[0] = intable::kGameOverOther;
    }
    // A write that would run past the end is dropped: in 64 bytes, offset 60 still fits and 61
    // does not. Returning the record lets calls be chained.
    Record& i32(size_t at, int32_t v) {
        if (at + 4 <= bytes.size()) intable::put32(bytes.data(), at, static_cast<uint32_t>(v));
        return *this;
    }
    const void* data() const { return bytes.data(); }
    int size() const { return static_cast<int>(bytes.size()); }
    std::vector<uint8_t> bytes;
};

inline Record ladder(int reason, int winSeat, int sub, int streak, int myLevel = 5,
                     int myChange = 1, int otherLevel = 6, int otherChange = -1) {
    Record r;
    r.i32(L::kEndReason, reason);
    r.bytes[L::kWinner] = static_cast<uint8_t>(winSeat);
    r.i32(L::level(0), myLevel).i32(L::change(0), myChange);
    r.i32(L::level(1), otherLevel).i32(L::change(1), otherChange);
    r.i32(L::subReason(0), sub).i32(L::streak(0), streak);
    return r;
}

// The lobby this build would open.
class LobbyServices : public TableServices {
  public:
    BaseScene* createLobbyScene() override {
        ++lobbies;
        return RecordingScene::make("lobby", nullptr);
    }
    int lobbies = 0;
};

class Screens : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // mkdtemp replaces the X characters in place, so the name has to be a writable array.
        char dir[] = "/tmp/zoro_ladder_XXXXXX";
        m_root = mkdtemp(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/"});
        files->setWritablePath(m_root + "/");
        // Dropped once the new folder is set, so settings kept in memory by an earlier test do not
        // carry over.
        engine::UserDefault::destroyInstance();
        director()->startOffscreenRendering(1400, 800);
        SettingValues::effectSound = true;
        LoginModel::Get()->setUin(kMe);
        auto* me = PlayerInfoModel::Get()->getMyInfo();
        me->tUserID.uUin = kMe;
        me->sName = "我自己";
        ZorOdariZoneProto::TResponseSitDown sit;
        sit.shSeatID = 0;
        // Copied from my info, so the uin and name above must be set first.
        ZorOdariCommProto::TPlayerInfo mine = *me, other;
        other.tUserID.uUin = kOther;
        other.sName = "对面的棋友";
        sit.vecPlayers = {mine, other};
        GameInfoModel::Get()->onResponseSitDown(sit);
        // Empties the queue after the seat reply and before a scene runs, so no leftover message
        // reaches the screen under test.
        ManageMsg::Get()->removeMsgAll();
        // Three blank moves make the game count as played; with an empty list the game-over panel
        // offers only its close button.
        QiPuData::qiPuVec.assign(3, QiPuMoveCmdStruct());
        TableServices::install(&lobby);
        m_under = RecordingScene::make("under", &log);
        director()->runWithScene(m_under);
        frame();
    }
    void TearDown() override {
        // The installed services are a member of this fixture, so the pointer must be withdrawn
        // before the fixture is destroyed.
        TableServices::install(nullptr);
        QiPuData::qiPuVec.clear();
        GameInfoModel::Get()->clearMyAllInfo();
        GameInfoModel::Get()->friendShared = 0;
        GameInfoModel::Get()->circleShared = 0;
        *PlayerInfoModel::Get()->getMyInfo() = ZorOdariCommProto::TPlayerInfo();
        *RankInfoModel::Get()->getTodayMatchRank() = ZorOdariZoneProto::TResponseFriendsRank();
        *RankInfoModel::Get()->getFriMatchInfo() = ZorOdariZoneProto::TResponseFriendsRank();
        LoginModel::Get()->setUin(0);
        FrameTest::TearDown();
        // The settings object and the file paths let go of the temporary folder before it is
        // deleted.
        engine::UserDefault::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
        std::filesystem::remove_all(m_root);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    static void step(float seconds) {
        // Counts each frame as a sixtieth of a second: 0.5 runs about 30 frames, and 0 runs none.
        for (float t = 0; t < seconds; t += 1.0f / 60) frame();
    }
    // A missing node also gives false, so expecting false does not prove that the node exists.
    static bool shown(BaseScene* s, const char* name) {
        Widget* w = s->getNodeByName(name);
        return w && w->isVisible();
    }
    // Gives a question mark for a missing node or one of another type, which keeps that apart from
    // a label whose text is empty.
    static std::string text(BaseScene* s, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(s->getNodeByName(name));
        return t ? t->getString() : "?";
    }
    static std::string picture(BaseScene* s, const char* name) {
        auto* v = dynamic_cast<engine::ui::ImageView*>(s->getNodeByName(name));
        return v ? v->getTextureFile() : "?";
    }
    static ZorOdariZoneProto::TUserRankInfo entry(unsigned uin, const std::string& nick,
                                                  std::vector<long long> values) {
        ZorOdariZoneProto::TUserRankInfo e;
        e.tUserID.uUin = uin;
        e.stProfile.sNick = nick;
        e.vecValue = std::move(values);
        return e;
    }
    std::string m_root;
    RecordingScene* m_under = nullptr;
    LobbyServices lobby;
};

}  // namespace laddertest
