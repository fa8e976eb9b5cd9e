// Table chat: the panel and its keys, the bubbles, and the chat traffic of a table (own reply,
// players' bubbles and clips, lookers' lines one after another).
#include "ChatTestSupport.h"

namespace {

TEST(ChatTables, FaceLookupsAndVoiceNames) {
    EXPECT_EQ(ChatScene::getFaceCount(), 54);
    // Codes share their first letters, so the lookup has to compare the whole code: "/shuai" and
    // "/shui" have different IDs, while the bare beginning "/s" and the overlong "/ohx" match
    // nothing.
    EXPECT_EQ(ChatScene::getFaceID("/shuai"), 36);
    EXPECT_EQ(ChatScene::getFaceID("/shui"), 8);
    EXPECT_EQ(ChatScene::getFaceID("/s"), -1);
    EXPECT_STREQ(ChatScene::getFaceImage("/oh"), "xitong_54.png");
    EXPECT_EQ(ChatScene::getFaceImage("/ohx"), nullptr);

    // The index counts from 0 and the file number from 1, written after a fixed "00" with no
    // padding to a width: index 2 gives 003, 9 gives 0010 and 12 gives 0013.
    EXPECT_EQ(ChatScene::phraseVoiceFile(2, true), "Male_003.mp3");
    EXPECT_EQ(ChatScene::phraseVoiceFile(9, true), "Male_0010.mp3");
    EXPECT_EQ(ChatScene::phraseVoiceFile(12, false), "Female_0013.mp3");
    struct Case {
        const char* name;
        bool packaged;
    } cases[] = {{"Male_001.mp3", true},  {"Female_0013.mp3", true}, {"Male_0014.mp3", false},
                 {"Male_000.mp3", false}, {"Male_003.mp3 ", false},  {"../Male_003.mp3", false},
                 {"/etc/passwd", false},  {"gamewin.wav", false},    {"", false}};
    // A clip name can arrive with another player's line, so it has to match a packaged name
    // exactly. Number 0, number 14, a trailing space and a folder in front are each refused.
    for (const Case& c : cases)
        EXPECT_EQ(ChatScene::isPhraseVoiceFile(c.name), c.packaged) << c.name;

    // The bytes c4 e3 form one two-byte character that the cut must keep whole. The literal is
    // split because "\xe3cd" would be read as a single hex escape.
    EXPECT_EQ(ChatScene::strCountFix("ab\xc4\xe3"
                                     "cd",
                                     3),
              "ab\xc4\xe3");
    EXPECT_EQ(ChatScene::strCountFix("abc", 5), "abc");
}

TEST_F(ChatTest, PanelSlidesInTakesKeysAndSendsThePhraseWithItsClip) {
    ASSERT_TRUE(ChatScene::showChatPanel(m_table, ""));
    ChatScene* panel = ChatScene::openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(m_table->getChildByTag(ChatScene::PANEL_TAG), panel);
    EXPECT_EQ(panel->getLocalZOrder(), ChatScene::PANEL_ZORDER);
    run(0.3f);
    EXPECT_FLOAT_EQ(panel->getPositionY(), ChatScene::SHOWN_Y);
    EXPECT_EQ(panel->focus(), 1);

    // Up at the first phrase stays; down walks to the last and no further.
    panel->receiveKeyCode(RemoteKey::Up);
    EXPECT_EQ(panel->focus(), 1);
    for (int i = 0; i < 20; ++i) panel->receiveKeyCode(RemoteKey::Down);
    EXPECT_EQ(panel->focus(), ChatScene::PHRASE_COUNT);
    // Counting the visible frames shows that the earlier one was hidden when the focus moved on,
    // not just that the new one appeared.
    int framed = 0;
    for (const char* name : {"ImageView_599_10_1", "ImageView_599"}) {
        auto* f = panel->getNodeByName(name);
        ASSERT_NE(f, nullptr);
        framed += f->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(framed, 1);
    EXPECT_TRUE(panel->getNodeByName("ImageView_599")->isVisible());

    // The third phrase: "Female_003.mp3" without an account record, "Male_003.mp3" with a
    // male one.
    for (int i = 0; i < 10; ++i) panel->receiveKeyCode(RemoteKey::Up);
    // Ten steps up from the last phrase end at 3, so this also fixes the number of phrases at 13.
    EXPECT_EQ(panel->focus(), 3);
    panel->receiveKeyCode(RemoteKey::Ok);
    ZorOdariCommProto::TPlayerInfo me;
    me.tUserID.uUin = 10001;
    me.iSex = 1;
    // The account and the record must carry the same uin for the record to count as mine. No frame
    // runs between the two sends, so the panel is still open for the second key.
    LoginModel::Get()->setUin(10001);
    PlayerInfoModel::Get()->setPlayerInfoData(&me);
    ASSERT_TRUE(PlayerInfoModel::Get()->isMyPlayerInfoReady());
    panel->receiveKeyCode(RemoteKey::Enter);
    // The login model outlives the test, so the uin is put back before an assertion can end the
    // test early.
    LoginModel::Get()->setUin(0);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0].text, "这步棋走得真妙！");
    EXPECT_EQ(g_sent[0].voice, "Female_003.mp3");
    EXPECT_EQ(g_sent[1].voice, "Male_003.mp3");

    // Sending slides the panel out; at the bottom it closes and says so.
    run(0.3f);
    EXPECT_EQ(ChatScene::openPanel(), nullptr);
    EXPECT_EQ(m_table->getChildByTag(ChatScene::PANEL_TAG), nullptr);
    bool closed = false;
    // The result is accumulated because one pump may deliver several messages, and a later one
    // must not undo the match.
    handle.hook = [&closed](Msg* m) { closed = closed || m->id == MSG_CHAT_PANEL_CLOSED; };
    pump();
    EXPECT_TRUE(closed);
}

TEST_F(ChatTest, BackKeepsRealTextForTheNextPanelAndDropsBlanks) {
    struct Case {
        std::string typed, kept;
    } cases[] = {{"明天再战", "明天再战"}, {"   ", ""}};
    // The order of the cases matters: the first leaves its text in the model, so the second shows
    // that a blank field clears kept text instead of leaving it there.
    for (const Case& c : cases) {
        ASSERT_TRUE(ChatScene::showChatPanel(m_table, ""));
        ChatScene* panel = ChatScene::openPanel();
        run(0.3f);
        panel->setEditText(c.typed);
        panel->receiveKeyCode(RemoteKey::Back);
        run(0.3f);
        EXPECT_EQ(GameInfoModel::Get()->getChatContent(), c.kept) << c.typed;
        EXPECT_EQ(ChatScene::openPanel(), nullptr);
    }
    // The kept text is in the field of the next panel.
    GameInfoModel::Get()->setChatContent("明天再战");
    ASSERT_TRUE(ChatScene::showChatPanel(m_table, ""));
    ASSERT_NE(ChatScene::openPanel()->textField(), nullptr);
    EXPECT_EQ(ChatScene::openPanel()->textField()->getString(), "明天再战");
    EXPECT_TRUE(ChatScene::hideChatPanel(m_table));
    EXPECT_FALSE(ChatScene::hideChatPanel(m_table));
}

TEST_F(ChatTest, SendButtonSendsTextAndEmoticonsAppendTheirCode) {
    ASSERT_TRUE(ChatScene::showChatPanel(m_table, "好棋"));
    ChatScene* panel = ChatScene::openPanel();
    run(0.3f);
    panel->onClickFace();
    ASSERT_NE(panel->faceList(), nullptr);
    // The two lists take turns in the container. The phrase list is detached but still reachable
    // through the panel, so its parent can be checked for null.
    EXPECT_EQ(panel->faceList()->getParent(), panel->container());
    EXPECT_EQ(panel->phraseList()->getParent(), nullptr);
    engine::Node* smile = panel->faceList()->getInnerContainer()->getChildByTag(230);
    ASSERT_NE(smile, nullptr);
    panel->checkFaceItemClick(smile);
    // The code is appended to what was typed, so the earlier text must survive the click.
    EXPECT_EQ(panel->textField()->getString(), "好棋/wx");
    panel->onClickSend();
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].text, "好棋/wx");
    // Typed text goes out with an empty clip name; a clip accompanies a phrase picked from the
    // list.
    EXPECT_EQ(g_sent[0].voice, "");
    EXPECT_EQ(panel->textField()->getString(), "");
}

TEST_F(ChatTest, BubbleWidthLinesAndLifetime) {
    ChatDisplay* one = ChatDisplay::showPanel(m_table, 700, 300, 1, "好");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(one->bubble(), nullptr);
    EXPECT_FLOAT_EQ(one->bubble()->getContentSize().width, 90);
    // A bubble of side 1 starts 50 to the right of the given point: 700 + 50 = 750.
    EXPECT_FLOAT_EQ(one->bubble()->getPositionX(), 750);

    ChatDisplay* face = ChatDisplay::showPanel(m_table, 700, 300, 1, "/wx");
    EXPECT_FLOAT_EQ(face->bubble()->getContentSize().width, 105);
    // A new line of the same side replaces the old bubble at once.
    EXPECT_EQ(one->getParent(), nullptr);

    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "好";
    ChatDisplay* mine = ChatDisplay::showPanel(m_table, 700, 300, 0, longText);
    ASSERT_EQ(mine->lineCount(), 3) << "the text was laid out in " << mine->lineCount() << " lines";
    EXPECT_FLOAT_EQ(mine->bubble()->getContentSize().width, 470);
    // A bubble of side 0 grows to the left, so its own width is taken off as well: 700 - 50 - 470
    // = 180. Its bottom sits 30 above the given point.
    EXPECT_FLOAT_EQ(mine->bubble()->getPositionX(), 700 - 50 - 470);
    EXPECT_FLOAT_EQ(mine->bubble()->getPositionY(), 330);
    // The other side's bubble is not touched.
    EXPECT_NE(face->getParent(), nullptr);
    // The two runs bracket a lifetime of about six seconds: the bubble is there after 5.8 and its
    // instance is gone after 6.2.
    run(5.8f);
    EXPECT_NE(mine->bubble(), nullptr);
    run(0.4f);
    EXPECT_EQ(ChatDisplay::instance(0), nullptr);
}

TEST_F(ChatTest, OwnReplyFailureShowsTheNoticeAndMalformedBodiesAreIgnored) {
    ZorOdariZoneProto::TResponseTalkOnTable reply;
    reply.iResult = 0;
    // A non-zero param makes the traffic read the body as the reply to my own line. Result 0 is
    // handled silently, any other result here opens the dialog.
    EXPECT_EQ(deliver(body(reply), 10001), 1);
    EXPECT_EQ(m_table->getChildByTag(kDialogTag), nullptr);
    reply.iResult = 5;
    EXPECT_EQ(deliver(body(reply), 10001), 1);
    auto* dialog = dynamic_cast<DialogNewScene*>(m_table->getChildByTag(kDialogTag));
    ASSERT_NE(dialog, nullptr);

    const std::vector<unsigned char> garbage = {0xff, 0x13, 0x00, 0x7e, 0x01};
    // The same bytes go through both decoding paths, as a player's line and as my own reply. A
    // body that can't be decoded returns 0, as does an empty one.
    EXPECT_EQ(deliver(garbage), 0);
    EXPECT_EQ(deliver(garbage, 10001), 0);
    EXPECT_EQ(deliver({}), 0);
}

TEST_F(ChatTest, PlayersGetBubblesAndOnlyPackagedClipsPlay) {
    EXPECT_EQ(note(10002, "再来一局吧！", "Male_005.mp3"), 1);
    ASSERT_NE(ChatDisplay::instance(1), nullptr);
    EXPECT_FLOAT_EQ(ChatDisplay::instance(1)->bubble()->getPositionX(), 150 + 50);
    // A refused clip name does not cost the player the line: the bubble still appears and the call
    // returns 1.
    EXPECT_EQ(note(10001, "好", "../../secret.mp3"), 1);
    ASSERT_NE(ChatDisplay::instance(0), nullptr);
    // The head position is taken in whole pixels.
    EXPECT_FLOAT_EQ(ChatDisplay::instance(0)->bubble()->getPositionY(), 180 + 30);
    EXPECT_EQ(played(), std::vector<std::string>{"Male_005.mp3"});
    EXPECT_EQ(note(10002, ""), 0);
}

TEST_F(ChatTest, LookersLinesQueueThreeSecondsEachAndSkipMutedAndEmoticonLines) {
    m_table->mutedUin = 30003;
    // The return value tells the cases apart: a muted looker's line gives 0, while a line with an
    // emoticon code gives 1 although nothing is shown for it.
    EXPECT_EQ(note(30003, "看我的"), 0);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(note(30004, "/wx 哈哈"), 1);
    EXPECT_TRUE(lines().empty());

    EXPECT_EQ(note(30004, "一"), 1);
    EXPECT_EQ(note(30005, "二"), 1);
    ASSERT_EQ(lines().size(), 1u);
    // The line on screen no longer counts as queued, so two notes leave one waiting.
    EXPECT_EQ(m_traffic->queued(), 1u);
    auto* label = dynamic_cast<engine::ui::Text*>(lines()[0]->getChildByName("label_talk"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "看客30004：一");
    EXPECT_FLOAT_EQ(lines()[0]->getPositionX(), 700);
    EXPECT_FLOAT_EQ(lines()[0]->getPositionY(), 770);
    // 2.9 seconds keep the first line up and 0.2 more pass the three-second mark, where the second
    // replaces it at once.
    run(2.9f);
    ASSERT_EQ(lines().size(), 1u);
    run(0.2f);
    ASSERT_EQ(lines().size(), 1u);
    label = dynamic_cast<engine::ui::Text*>(lines()[0]->getChildByName("label_talk"));
    EXPECT_EQ(label->getString(), "看客30005：二");
    run(3.1f);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(m_traffic->queued(), 0u);
}

TEST_F(ChatTest, TheRatingRoomQueueStaysBounded) {
    m_table->zone = 3;
    for (int i = 0; i < 100; ++i) note(40000 + i, "看棋");
    // In zone 3 the lines are held back from the table, so nothing drains the queue and the cap
    // alone limits it.
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(m_traffic->queued(), TableChatTraffic::MAX_QUEUED);
}

}  // namespace
