/*
 * Follows a message from the ManageMsg queue through MsgDispatcher to the registered scenes and
 * the global handler. A test appends records and calls pump(), which delivers what is waiting.
 * Scenes and handler write to one shared log in call order, so comparing that log checks order and
 * content together. Queue and dispatcher are singletons, and RecordingScene::make() registers the
 * scene it creates.
 */
#include <cstring>

#include "FrameTestSupport.h"
#include "frame/MsgId.h"

using V = std::vector<Seen>;

namespace {

void appendFromStack() {
    // The array is exactly five bytes with no terminator, so the length argument alone tells the
    // queue how much to copy.
    unsigned char buf[5];
    std::memcpy(buf, "hello", 5);
    ManageMsg::Get()->appendMsg(MSG_SERVER_NOTICE, 5, buf, 9);
}  // buf is gone once queued

}  // namespace

using MsgQueueTest = FrameTest;

TEST_F(MsgQueueTest, AppendCopiesTheDataAndKeepsNullData) {
    appendFromStack();
    // The length survives without data: the log shows 10 with a null pointer. A handler therefore
    // has to test the pointer, not the length.
    ManageMsg::Get()->appendMsg(MSG_PLAYER_ENTER, 10, nullptr, 4);
    // The reverse case: a real pointer with length 0 arrives as null data.
    ManageMsg::Get()->appendMsg(MSG_PLAYER_LEAVE, 0,
                                reinterpret_cast<unsigned char*>(const_cast<char*>("x")), 0);
    // A null record is dropped, so the count below is 3 and not 4.
    ManageMsg::Get()->appendMsg(nullptr);
    EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 3);
    pump();
    EXPECT_EQ(log, (V{{"global", MSG_SERVER_NOTICE, 5, "hello", true, 9},
                      {"global", MSG_PLAYER_ENTER, 10, "", false, 4},
                      {"global", MSG_PLAYER_LEAVE, 0, "", false, 0}}));
    EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 0);
}

TEST_F(MsgQueueTest, IndexedOperationsIgnoreWhatIsOutOfRange) {
    ManageMsg* q = ManageMsg::Get();
    EXPECT_EQ(q->getMsg(0), nullptr);
    EXPECT_EQ(q->getLastMsg(), nullptr);
    q->removeMsg(3);
    q->appendMsg(1, 0, nullptr, 0);
    q->appendMsg(2, 0, nullptr, 0);
    // The record is handed over to the queue, and this test never frees it itself.
    Msg* inserted = new Msg();
    inserted->id = 9;
    // The ids now run 1, 9, 2, so 3 is the first index out of range.
    q->insertMsg(inserted, 1);
    q->insertMsg(nullptr, 0);
    EXPECT_EQ(q->getMsg(1), inserted);  // the very record, not a copy
    EXPECT_EQ(q->getMsgIndexOf(inserted), 1);
    EXPECT_EQ(q->getMsg(-1), nullptr);
    EXPECT_EQ(q->getMsg(3), nullptr);
    q->removeMsg(inserted);
    EXPECT_EQ(q->getMsgsCount(), 2);
    EXPECT_EQ(q->getLastMsg()->id, 2);
    q->removeMsgAll();
    EXPECT_EQ(q->getMsgsCount(), 0);
}

TEST_F(MsgQueueTest, SetMsgWithAQueuedRecordMovesIt) {
    ManageMsg* q = ManageMsg::Get();
    for (int id = 1; id <= 3; ++id) q->appendMsg(id, 0, nullptr, 0);
    Msg* first = q->getMsg(0);
    // The ids go from 1, 2, 3 to 2, 1. Had the record stayed in its old slot too, removeMsgAll()
    // would meet the same pointer twice.
    q->setMsg(first, 2);  // takes the place of id 3, and leaves its own
    ASSERT_EQ(q->getMsgsCount(), 2);
    EXPECT_EQ(q->getMsg(0)->id, 2);
    EXPECT_EQ(q->getMsg(1), first);
    q->removeMsgAll();  // under ASan: nothing freed twice
}

TEST_F(MsgQueueTest, RegistrationKeepsOneEntryPerScene) {
    MsgDispatcher* d = MsgDispatcher::getInstance();
    RecordingScene* a = RecordingScene::make("a", &log);
    RecordingScene* b = RecordingScene::make("b", &log);
    EXPECT_EQ(d->getScenesCount(), 2);
    // Neither a scene already listed nor a null one changes the count of 2.
    d->addSceneListener(a);
    d->addSceneListener(nullptr);
    EXPECT_EQ(d->getScenesCount(), 2);
    EXPECT_EQ(d->getSceneIndexOf(b), 1);
    d->removeSceneListener(a);
    d->removeSceneListener(a);  // absent: nothing happens
    EXPECT_EQ(d->getScenesCount(), 1);
    EXPECT_EQ(d->getScene(0), b);
    // Inserting at 0 puts a ahead of b, although b was registered first by now.
    d->insertSceneListener(a, 0);
    EXPECT_EQ(d->getScene(0), a);
    EXPECT_EQ(d->getScene(2), nullptr);
}

TEST_F(MsgQueueTest, NewestVisibleSceneFirstAndTheGlobalHandlerAlways) {
    RecordingScene::make("older", &log);
    RecordingScene* newer = RecordingScene::make("newer", &log);
    RecordingScene* hidden = RecordingScene::make("hidden", &log);
    hidden->setVisible(false);
    // A message listed in takes stops at this scene: "older" misses the login result but still
    // gets MSG_NETWORK_LOST. The global handler gets both, and the hidden scene neither.
    newer->takes = {MSG_LOGIN_RESULT};

    ManageMsg::Get()->appendMsg(MSG_LOGIN_RESULT, 0, nullptr, 0);
    ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
    pump();
    EXPECT_EQ(log, (V{{"newer", MSG_LOGIN_RESULT, 0, "", false, 0},
                      {"global", MSG_LOGIN_RESULT, 0, "", false, 0},
                      {"newer", MSG_NETWORK_LOST, 0, "", false, 0},
                      {"older", MSG_NETWORK_LOST, 0, "", false, 0},
                      {"global", MSG_NETWORK_LOST, 0, "", false, 0}}));
}

TEST_F(MsgQueueTest, MessagePostedDuringAPassWaitsForTheNextFrameAndComesOnce) {
    RecordingScene* screen = RecordingScene::make("screen", &log);
    // Both hooks post while the pass is running. The screen is called before the global handler,
    // so its MSG_ENTER_FOREGROUND is queued first and leads the second pass.
    handle.hook = [](Msg* m) {
        if (m->id == MSG_LOGOUT_CONFIRMED)
            ManageMsg::Get()->appendMsg(MSG_NETWORK_LOST, 0, nullptr, 0);
    };
    screen->hook = [](Msg* m) {
        if (m->id == MSG_LOGOUT_CONFIRMED)
            ManageMsg::Get()->appendMsg(MSG_ENTER_FOREGROUND, 0, nullptr, 0);
    };
    ManageMsg::Get()->appendMsg(MSG_LOGOUT_CONFIRMED, 0, nullptr, 0);
    pump();
    EXPECT_EQ(log, (V{{"screen", MSG_LOGOUT_CONFIRMED, 0, "", false, 0},
                      {"global", MSG_LOGOUT_CONFIRMED, 0, "", false, 0}}));
    EXPECT_EQ(ManageMsg::Get()->getMsgsCount(), 2);
    log.clear();
    pump();
    EXPECT_EQ(log, (V{{"screen", MSG_ENTER_FOREGROUND, 0, "", false, 0},
                      {"global", MSG_ENTER_FOREGROUND, 0, "", false, 0},
                      {"screen", MSG_NETWORK_LOST, 0, "", false, 0},
                      {"global", MSG_NETWORK_LOST, 0, "", false, 0}}));
    log.clear();
    pump();
    EXPECT_TRUE(log.empty());  // an empty frame calls no one
}

TEST_F(MsgQueueTest, SceneCreatedOrDestroyedDuringAPass) {
    RecordingScene* bottom = RecordingScene::make("bottom", &log);
    RecordingScene* top = RecordingScene::make("top", &log);
    bottom->retain();
    top->retain();
    RecordingScene* panel = nullptr;
    // The top screen opens a panel on the first message and destroys the bottom one on the
    // second: the panel sees the next message first, and nobody sees a message twice.
    top->hook = [&](Msg* m) {
        if (m->id == 1) {
            // The panel registers while message 1 is being delivered and gets nothing for it; its
            // first entry is message 2.
            panel = RecordingScene::make("panel", &log);
            panel->retain();
        }
        if (m->id == 2 && bottom) {
            bottom->release();
            bottom = nullptr;
        }
    };
    ManageMsg::Get()->appendMsg(1, 0, nullptr, 0);
    ManageMsg::Get()->appendMsg(2, 0, nullptr, 0);
    ManageMsg::Get()->appendMsg(3, 0, nullptr, 0);
    // This drops the references left over from creation, so the release() in the hook destroys the
    // bottom scene while message 2 is still on its way down.
    engine::AutoreleasePool::getInstance()->clear();
    pump();
    EXPECT_EQ(log, (V{{"top", 1, 0, "", false, 0},
                      {"bottom", 1, 0, "", false, 0},
                      {"global", 1, 0, "", false, 0},
                      {"panel", 2, 0, "", false, 0},
                      {"top", 2, 0, "", false, 0},
                      {"global", 2, 0, "", false, 0},
                      {"panel", 3, 0, "", false, 0},
                      {"top", 3, 0, "", false, 0},
                      {"global", 3, 0, "", false, 0}}));
    panel->release();
    top->release();
}
