/*
 * Puts the shared models into the state of a finished game and feeds raw record bytes to a panel.
 * A test builds a record with common() or rating(), passes it to open(), which gives it to a new
 * panel before adding that to the running table scene, and then reads the panel's nodes by name or
 * the events the table scene received. Login, seats, moves and settings live in process-wide
 * singletons, so the teardown has to put them back, or one test would see the state of another.
 */
#pragma once
// The game-over panels' fixture: an off-screen 1400 x 800 director over the built pictures, a
// table where I sit in seat 0 against one opponent, a game record with moves, and byte
// fixtures of both record layouts.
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
#include "table/BaseGame.h"
#include "table/GameOverRecord.h"
#include "wire/ZorOdariZoneProto.h"
#include "xqengine/QiPuData.h"

namespace gameovertest {

using engine::ui::Widget;
using namespace GameOverLayout;

// The same number goes to the login model and to the first player of the sit-down reply; the two
// have to agree for the table to have a player who is me.
constexpr unsigned kMe = 1001;
constexpr unsigned kOther = 2002;

struct Record {
    // Bytes start at zero, so a field that a builder leaves out, such as the opponent's score,
    // reads as 0.
    explicit Record(int n) : bytes(static_cast<size_t>(n), 0) {}
    Record& i32(int at, int32_t v) {
        // Lowest byte first: 2600 is 0x0A28 and is stored as 28 0A 00 00.
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(uint32_t(v) >> (8 * k));
        return *this;
    }
    Record& i64(int at, int64_t v) {
        for (int k = 0; k < 8; ++k) bytes[at + k] = static_cast<uint8_t>(uint64_t(v) >> (8 * k));
        return *this;
    }
    Record& u8(int at, uint8_t v) {
        bytes[at] = v;
        return *this;
    }
    // The pointer goes into the vector, so the record has to outlive its use by the panel's
    // reader.
    const void* data() const { return bytes.data(); }
    int size() const { return static_cast<int>(bytes.size()); }
    std::vector<uint8_t> bytes;
};

// Layout A for my seat 0.
inline Record common(int reason, int winSeat, int sub, int score, int streak) {
    Record r(88);
    r.i32(A_END_REASON, reason).u8(A_WIN_SEAT, static_cast<uint8_t>(winSeat));
    r.i32(A_SCORE, score).i32(A_SUB_REASON, sub).i32(A_STREAK, streak);
    return r;
}

inline Record rating(int reason, int winSeat, int rankResult, int64_t points, int streak) {
    Record r(112);
    r.i32(B_END_REASON, reason).u8(B_WIN_SEAT, static_cast<uint8_t>(winSeat));
    // Four bytes past B_LEVEL is seat 1's level: the opponent gets 6, while my own level and both
    // sub-reasons stay 0.
    r.i32(B_LEVEL + 4, 6).u8(B_RANK_RESULT, static_cast<uint8_t>(rankResult));
    r.i64(B_POINTS, points).i32(B_STREAK, streak);
    return r;
}

class Panels : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char dir[] = "/tmp/zoro_gameover_XXXXXX";
        m_root = mkdtemp(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/"});
        files->setWritablePath(m_root + "/");
        // Dropped once the writable path has changed, so that the next use makes a new instance
        // and no setting of an earlier test is carried along.
        engine::UserDefault::destroyInstance();
        director()->startOffscreenRendering(1400, 800);
        SettingValues::effectSound = true;
        LoginModel::Get()->setUin(kMe);
        ZorOdariZoneProto::TResponseSitDown sit;
        sit.shSeatID = 0;
        ZorOdariCommProto::TPlayerInfo me, other;
        me.tUserID.uUin = kMe;
        me.sName = "我自己";
        me.iRank = 4;
        other.tUserID.uUin = kOther;
        other.sName = "对面的棋友";
        other.iRank = 9;
        sit.vecPlayers = {me, other};
        GameInfoModel::Get()->onResponseSitDown(sit);
        // Whatever has been queued up to here must not reach the panels under test.
        ManageMsg::Get()->removeMsgAll();
        QiPuData::qiPuVec.assign(3, QiPuMoveCmdStruct());
        BaseGame::myChessColor = 0;
        m_under = RecordingScene::make("table", &log);
        director()->runWithScene(m_under);
        frame();
    }
    void TearDown() override {
        QiPuData::qiPuVec.clear();
        GameInfoModel::Get()->clearMyAllInfo();
        GameInfoModel::Get()->friendShared = 0;
        GameInfoModel::Get()->circleShared = 0;
        LoginModel::Get()->setUin(0);
        FrameTest::TearDown();
        engine::UserDefault::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
        // The directory goes last, after the scenes and the settings object that could still write
        // into it.
        std::filesystem::remove_all(m_root);
    }
    template <typename T>
    T* open(const Record* record) {
        T* p = T::create();
        // ASSERT_NE returns without a value and cannot be used in a function that returns a
        // pointer, so a failed creation is reported here and passed on as null.
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->m_notifyTarget = m_under;
        // Clearing the history just before the result is set makes lastSound() tell of this panel
        // and not of an earlier one.
        engine::AudioService::getInstance()->clearHistory();
        // The result is set before the panel joins the scene, so it is already there when the
        // panel enters. A null record opens a panel without a result.
        if (record) p->setGameOverResult(record->data(), record->size(), "");
        m_under->addChild(p, 20);
        frame();
        return p;
    }
    // A missing node and a hidden one both give false, so a misspelt name would satisfy a test
    // that expects something hidden.
    static bool shown(BaseScene* s, const char* name) {
        Widget* w = s->getNodeByName(name);
        return w && w->isVisible();
    }
    static std::string text(BaseScene* s, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(s->getNodeByName(name));
        // The question mark tells a missing node, or one of another type, from a label that is
        // there but empty.
        return t ? t->getString() : "?";
    }
    static std::string picture(BaseScene* s, const char* name) {
        auto* v = dynamic_cast<engine::ui::ImageView*>(s->getNodeByName(name));
        return v ? v->getTextureFile() : "?";
    }
    static std::string lastSound() {
        const auto& played = engine::AudioService::getInstance()->getPlayedEffects();
        return played.empty() ? "" : std::filesystem::path(played.back().file).filename();
    }
    std::vector<int> events() const {
        std::vector<int> out;
        for (const auto& n : m_under->notified) out.push_back(n.eventId);
        return out;
    }
    std::string m_root;
    RecordingScene* m_under = nullptr;
};

}  // namespace gameovertest
