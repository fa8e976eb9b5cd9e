/*
 * Runs table chat without a window or a server. A test hands encoded messages to the traffic
 * object, which asks the table scene for seats, names, mutes and positions and adds bubbles or
 * lines to it; what the chat panel sends the other way ends in a global list instead of on the
 * wire. Much of this state is global, so the fixture resets it before each test and undoes its own
 * hooks and paths afterwards. Time passes only when a test runs frames, so a check made right
 * after a call sees the state before any animation.
 */
#pragma once
// The chat fixture: an off-screen 1400 x 800 director over the built pictures, a plain table
// scene with the heads where the online table has them, a recorder of sent lines and the
// table's chat traffic.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "board/RemoteKey.h"
#include "engine/AudioService.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "env/SettingValues.h"
#include "frame/DialogNewScene.h"
#include "frame/MsgId.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "table/ChatDisplay.h"
#include "table/ChatScene.h"
#include "table/TableChatTraffic.h"
#include "wire/KroStream.h"
#include "wire/ZorOdariZoneProto.h"

struct Sent {
    std::string text, voice;
};
// Being inline, the list is one object for all sources that include this header. The fixture
// clears it before each test.
inline std::vector<Sent> g_sent;
inline void recordTalk(const std::string& text, const std::string& voice) {
    g_sent.push_back({text, voice});
}

// A table with the heads where the online table has them (mine lower right, the other's
// upper left), a looker list and a zone.
class ChatTable : public BaseScene, public TableChatHost {
  public:
    // The scene is autoreleased, so the caller has to give it to an owner; the fixture does so by
    // running it before the first frame.
    static ChatTable* make() {
        auto* t = new ChatTable();
        t->init(nullptr);
        t->autorelease();
        return t;
    }
    BaseScene* chatScene() override { return this; }
    unsigned int chatMyUin() const override { return 10001; }
    long long chatOpponentUin() const override { return 10002; }
    bool chatLookerMuted(long long uin) const override { return uin == mutedUin; }
    std::string chatLookerName(long long uin) const override {
        return "看客" + std::to_string(uin);
    }
    engine::Vec2 chatHeadPosition(int side) const override {
        // The fractions are deliberate test input: they show whether a bubble is placed from whole
        // pixels, here 180 and not 180.4.
        return side == 0 ? engine::Vec2(1250.6f, 180.4f) : engine::Vec2(150, 620);
    }
    int chatZone() const override { return zone; }

    // The default matches no sender used in the tests, so nobody is muted until a test sets it.
    long long mutedUin = -1;
    int zone = 1;
};

class ChatTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        // mkdtemp replaces the X characters in place, so the template must be a writable array and
        // not a string literal.
        char dir[] = "/tmp/zoro_chat_XXXXXX";
        m_root = mkdtemp(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(ZORO_BUILD_RESOURCES) + "/",
                               std::string(ZORO_SOURCE_DIR) + "/resources/"});
        files->setWritablePath(m_root + "/");
        // Dropped after the writable path has changed, so that the next use builds a store for
        // this test instead of keeping one from an earlier test.
        engine::UserDefault::destroyInstance();
        engine::GLView* view = engine::GLView::create("test");
        view->setFrameSize(1400, 800);
        view->setDesignResolutionSize(1400, 800, engine::ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
        director()->startOffscreenRendering(1400, 800);
        SettingValues::effectSound = true;
        // A new audio service starts a new list of played effects, so played() reports the clips
        // of this test alone.
        engine::AudioService::destroyInstance();
        GameInfoModel::Get()->setChatContent("");
        PlayerInfoModel::Get()->resetPlayerInfoData();
        g_sent.clear();
        ChatScene::s_requestTalk = &recordTalk;
        m_table = ChatTable::make();
        // The traffic is given a reference to the table, so the table has to be made first.
        m_traffic = std::make_unique<TableChatTraffic>(*m_table);
        director()->runWithScene(m_table);
        run(0.1f);
    }
    void TearDown() override {
        ChatScene::s_requestTalk = nullptr;
        // The traffic goes before the scene it refers to. The table pointer owns nothing and is
        // just cleared.
        m_traffic.reset();
        m_table = nullptr;
        FrameTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        engine::UserDefault::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({});
        files->setWritablePath("");
        std::filesystem::remove_all(m_root);
    }
    static void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame at 60 per second: 0.3 seconds give 18 frames even
        // if the float product falls just below 18.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) frame();
    }
    // A chat message as the session posts it: the undecoded body, and my uin for my own reply.
    template <typename Record>
    static std::vector<unsigned char> body(const Record& record) {
        nuv::KroOutput out;
        record.writeTo(out);
        // The bytes are copied here because the buffer belongs to the local stream.
        return {out.getBuffer(), out.getBuffer() + out.getLength()};
    }
    int deliver(const std::vector<unsigned char>& data, unsigned param = 0) {
        Msg msg;
        msg.id = MSG_TABLE_CHAT;
        msg.len = static_cast<int>(data.size());
        // The message borrows the caller's bytes, which is enough because showChatMsg runs to its
        // end before this method returns.
        msg.data = const_cast<unsigned char*>(data.data());
        msg.param = param;
        return m_traffic->showChatMsg(&msg);
    }
    int note(long long sender, const std::string& text, const std::string& voice = "") {
        ZorOdariZoneProto::TNotifyTalkOnTable n;
        n.lSenderUin = sender;
        n.sChatText = text;
        n.sVoiceFile = voice;
        return deliver(body(n));
    }
    std::vector<engine::Node*> lines() const {
        std::vector<engine::Node*> shown;
        for (engine::Node* child : m_table->getChildren())
            if (child->getTag() == TableChatTraffic::LINE_TAG) shown.push_back(child);
        return shown;
    }
    static std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const auto& e : engine::AudioService::getInstance()->getPlayedEffects())
            names.push_back(e.file);
        return names;
    }

    std::string m_root;
    ChatTable* m_table = nullptr;
    std::unique_ptr<TableChatTraffic> m_traffic;
};
