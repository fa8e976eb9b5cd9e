/*
 * Steps the director and the message dispatcher by hand and records what reaches the handlers. The
 * global handler and the scenes that are given the fixture's log write to that one list, so a test
 * can compare the order in which they saw a message. FrameTest starts each test with no director
 * and an empty queue, and clears both again afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "frame/BaseScene.h"
#include "frame/ManageMsg.h"
#include "frame/Msg.h"
#include "frame/MsgDispatcher.h"
#include "frame/MsgHandle.h"

// What a handler saw of one message.
struct Seen {
    std::string who;
    int id;
    int len;
    std::string data;  // empty when data is null
    // Tells a null data pointer from a valid one with length 0, which both leave data empty.
    bool hasData;
    unsigned param;
    bool operator==(const Seen&) const = default;
};

// Copies the bytes by length, so zero bytes survive and the entry does not depend on the message
// staying alive.
inline Seen seen(const std::string& who, const Msg* m) {
    return {who,
            m->id,
            m->len,
            m->data
                ? std::string(reinterpret_cast<const char*>(m->data), static_cast<size_t>(m->len))
                : std::string(),
            m->data != nullptr,
            m->param};
}

// The global handler of the tests: records what it sees and can run a hook.
class RecordingHandle : public MsgHandle {
  public:
    int execute(Msg* msg) override {
        // log has no null check here and must be set before a message arrives; FrameTest::SetUp
        // does that.
        log->push_back(seen("global", msg));
        if (hook) hook(msg);
        return 0;
    }
    std::vector<Seen>* log = nullptr;
    std::function<void(Msg*)> hook;
};

// A screen that records messages and takes the ids it is told to.
class RecordingScene : public BaseScene {
  public:
    // Returns null if init fails. Otherwise the scene is autoreleased, so a caller that needs it
    // for longer must retain it or add it to a parent.
    static RecordingScene* make(const std::string& name, std::vector<Seen>* log,
                                const char* layout = nullptr) {
        auto* s = new RecordingScene();
        s->m_name = name;
        s->m_log = log;
        if (!s->init(layout)) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    // Answers 1 for an id listed in takes and 0 for others. The hook runs first, so it can still
    // change that list.
    int execute(Msg* msg) override {
        if (m_log) m_log->push_back(seen(m_name, msg));
        if (hook) hook(msg);
        for (int id : takes)
            if (id == msg->id) return 1;
        return 0;
    }
    void layoutAfterVisit(engine::EventCustom*) override { ++afterVisits; }
    int onKeyBackReleased() override {
        ++backKeys;
        // Scenes given the same list show in which order they were asked.
        if (backOrder) backOrder->push_back(m_name);
        return backAnswer;
    }
    // Records first, then runs the hook, then the base class. The hook gets a reference into
    // notified, so it must not use it after clearing or growing that list.
    void notifyEvent(BaseScene* sender, int eventId, int result) override {
        notified.push_back({sender, eventId, result});
        if (onNotify) onNotify(notified.back());
        BaseScene::notifyEvent(sender, eventId, result);
    }
    void relayoutControls() override { ++relayouts; }

    struct Notice {
        BaseScene* sender;
        int eventId;
        int result;
        bool operator==(const Notice&) const = default;
    };
    std::vector<int> takes;
    std::function<void(Msg*)> hook;
    std::function<void(const Notice&)> onNotify;
    int backAnswer = 0;
    std::vector<std::string>* backOrder = nullptr;
    int afterVisits = 0;
    int backKeys = 0;
    int relayouts = 0;
    std::vector<Notice> notified;

  private:
    std::string m_name;
    std::vector<Seen>* m_log = nullptr;
};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::destroyInstance();
        ManageMsg::Get()->removeMsgAll();
        handle.log = &log;
        MsgDispatcher::getInstance()->setGlobalHandler(&handle);
    }
    void TearDown() override {
        // The HTTP client's thread posts its answers to the director: it ends first.
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        ManageMsg::Get()->removeMsgAll();
        // handle is a member of the fixture, so the dispatcher must let go of it before the
        // fixture is destroyed.
        MsgDispatcher::getInstance()->setGlobalHandler(nullptr);
        // Counted after the director is gone, so a scene still registered here is being held by
        // something else.
        EXPECT_EQ(MsgDispatcher::getInstance()->getScenesCount(), 0) << "a scene outlived its test";
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame() { director()->mainLoop(1.0f / 60); }
    static void pump() { MsgDispatcher::getInstance()->dispatchMsg(0); }

    std::vector<Seen> log;
    RecordingHandle handle;
};
