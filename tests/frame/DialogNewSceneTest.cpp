/*
 * Builds dialogs by style and id, then checks what they show, report and ask of the services as
 * keys, touches and time reach them. Most tests get the dialog from show(), which puts it on the
 * recording screen, then call receiveKeyCode, touch or run and read screen->notified. That list
 * keeps growing within a test, so loops that read it either clear it for each case or look only at
 * its last entry.
 */
#include <fstream>

#include "DialogTestSupport.h"
#include "engine/ui/Widget.h"
#include "frame/MsgId.h"

using engine::ui::Button;
using engine::ui::Text;
using Notice = RecordingScene::Notice;

namespace {

class DialogTest : public DialogFixture {};

// Reads the node names listed one per line beside a style's layout. A list that cannot be opened
// comes back empty, which the caller has to check, or its loop over the names would pass without
// testing anything.
std::vector<std::string> namesOf(int style) {
    std::string path = DialogNewScene::layoutPath(style);
    path += ".names";
    std::ifstream in(std::string(ZORO_SOURCE_DIR) + "/resources/" + path);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

}  // namespace

TEST_F(DialogTest, EveryStyleLoadsItsLayoutWithTheNamesItLooksUp) {
    for (int style :
         {100, 101, 103, 104, 105, 107, 416, 420, 422, 424, 427, 433, 436, 437, 10001}) {
        SCOPED_TRACE(style);
        DialogNewScene* d = DialogNewScene::create(style, 1, 0, "text");
        ASSERT_NE(d, nullptr);
        std::vector<std::string> names = namesOf(style);
        EXPECT_FALSE(names.empty());
        for (const std::string& n : names) EXPECT_NE(d->getNodeByName(n.c_str()), nullptr) << n;
        EXPECT_EQ(d->m_rootWidget->getParent(), d);
        EXPECT_EQ(d->getFocus(), 1);
        if (d->m_select1) {
            EXPECT_TRUE(d->m_select1->isVisible());
        }
        if (d->m_select2) {
            EXPECT_FALSE(d->m_select2->isVisible());
        }
    }
    for (int style : {106, 0, 102, 999})
        EXPECT_EQ(DialogNewScene::create(style, 1, 0, ""), nullptr);
}

TEST_F(DialogTest, ToastWithId214LeavesByItselfWithoutAReport) {
    DialogNewScene* d = show(103, 214, 2, "已保存");
    // 114 frames bring the clock to 1.9 s and 12 more to 2.1 s, so the two checks stand on either
    // side of the 2 s limit.
    run(1.9f);
    EXPECT_TRUE(shown(d));
    run(0.2f);
    EXPECT_FALSE(shown(d));
    EXPECT_TRUE(screen->notified.empty());
}

TEST_F(DialogTest, OtherCountdownsReport306OnEveryFrameUntilTheOpenerRemovesThem) {
    DialogNewScene* d = show(103, 215, 1, "等待");
    // 57 frames stop at 0.95 s, short of the 1 s limit, and the next 6 reach 1.05 s. How many of
    // those 6 report depends on which one crosses the limit, so only a minimum is asked.
    run(0.95f);
    EXPECT_TRUE(screen->notified.empty());
    run(0.1f);
    size_t first = screen->notified.size();
    EXPECT_GE(first, 1u);
    run(0.05f);
    EXPECT_GT(screen->notified.size(), first);
    for (const Notice& n : screen->notified) EXPECT_EQ(n, (Notice{d, 215, 306}));
    // The opener removes it on 306 from inside its notifyEvent.
    screen->notified.clear();
    d->m_notifyTarget = nullptr;
    auto* opener = RecordingScene::make("opener", &log);
    screen->addChild(opener);
    d->m_notifyTarget = opener;
    // The dialog is removed while its own report is still on the call stack. The captured pointer
    // stays valid because show() retained the dialog.
    opener->onNotify = [d](const Notice& n) {
        if (n.result == DIALOG_COUNTDOWN_OVER) d->removeFromParentAndCleanup(true);
    };
    run(0.05f);
    EXPECT_FALSE(shown(d));
    // Three frames have run, but the first report removed the dialog, so the others must add
    // nothing.
    EXPECT_EQ(opener->notified.size(), 1u);
    run(0.5f);
    EXPECT_EQ(opener->notified.size(), 1u);
}

TEST_F(DialogTest, OfflineDialog213KeepsItsSecondButtonLockedForThreeSeconds) {
    DialogNewScene* d = show(105, 213, 3, "您已断线，请检查网络设置！");
    ASSERT_NE(d->m_btn2, nullptr);
    ASSERT_NE(d->m_timeLabel, nullptr);
    EXPECT_FALSE(d->m_btn2->isBright());
    EXPECT_FALSE(d->m_btn2->isTouchEnabled());
    EXPECT_TRUE(d->m_timeLabel->isVisible());
    std::vector<std::string> counts;
    // Each step is 15 frames, and the cap of 20 steps is 5 s, so a button that never unlocks fails
    // the checks below instead of looping for ever.
    for (int i = 0; i < 20 && d->m_btn2 && !d->m_btn2->isTouchEnabled(); ++i) {
        run(0.25f);
        const std::string& t = d->m_timeLabel->getString();
        // Only changes of text are kept, so a number that stays up for several steps counts once.
        // The label is read before the lock is tested again, so the step that unlocks the button
        // still adds its text.
        if (counts.empty() || counts.back() != t) counts.push_back(t);
        if (!d->m_btn2->isTouchEnabled()) {
            // Confirm on the locked button does nothing.
            d->receiveKeyCode(22);
            d->receiveKeyCode(23);
        }
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(d->m_btn2->isBright());
    EXPECT_TRUE(d->m_btn2->isTouchEnabled());
    EXPECT_FALSE(d->m_timeLabel->isVisible());
    EXPECT_TRUE(screen->notified.empty());
    // No move key is sent here, so 301 needs the focus to be on the second button already, after
    // the presses made while it was locked.
    d->receiveKeyCode(23);
    EXPECT_EQ(screen->notified, (std::vector<Notice>{{d, 213, 301}}));
}

// Sends each row's key codes to a new dialog and compares all its reports and its final focus. In
// the two-button rows 22 moves to the second button, 21 moves back, and 23 or 66 confirms, so {22,
// 21, 66} on dialog 201 ends at focus 1 with result 300.
TEST_F(DialogTest, RemoteKeys) {
    struct Case {
        int style, id;
        std::vector<int> keys;
        std::vector<Notice> expected;  // sender filled in below
        int focus;
    };
    // Reports usually carry the dialog's id, but styles 436, 437 and 10001 give their style
    // number: {437, 100} with key 23 expects event 437. Key 4 gives 435 for ids 212 and 414, but
    // 305 for id 7 in style 101.
    const std::vector<Case> cases = {
        {101, 201, {22, 23}, {{nullptr, 201, 301}}, 2},
        {101, 201, {22, 21, 66}, {{nullptr, 201, 300}}, 1},
        {101, 212, {4}, {{nullptr, 212, 435}}, 1},
        {101, 414, {4}, {{nullptr, 414, 435}}, 1},
        {101, 7, {4}, {{nullptr, 7, 305}}, 1},
        {101, 7, {19, 20}, {}, 1},
        // one button: the right key stays on it
        {100, 7, {22, 23}, {{nullptr, 7, 300}}, 1},
        {437, 100, {23}, {{nullptr, 437, 300}}, 1},
        {436, 9, {66}, {{nullptr, 436, 300}}, 1},
        {10001, 9, {23}, {{nullptr, 10001, 300}}, 1},
        // toasts take no key at all
        {103, 7, {4, 22, 23}, {}, 1},
        {427, 428, {4, 23}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << "/" << c.id);
        screen->notified.clear();
        DialogNewScene* d = show(c.style, c.id);
        ASSERT_NE(d, nullptr);
        for (int k : c.keys) d->receiveKeyCode(k);
        // The table is const and older than the dialog, so the row is copied before the real
        // sender goes in.
        std::vector<Notice> expected = c.expected;
        for (Notice& n : expected) n.sender = d;
        EXPECT_EQ(screen->notified, expected);
        EXPECT_EQ(d->getFocus(), c.focus);
        // A frame the style lacks is skipped; one that exists must be lit exactly when its button
        // has the focus.
        if (d->m_select2) {
            EXPECT_EQ(d->m_select2->isVisible(), c.focus == 2);
        }
        if (d->m_select1) {
            EXPECT_EQ(d->m_select1->isVisible(), c.focus == 1);
        }
        d->removeFromParent();
    }
}

TEST_F(DialogTest, BackKeyAlwaysAnswersAndNotice200ClosesItself) {
    DialogNewScene* d = show(100, 200);
    EXPECT_EQ(d->onKeyBackReleased(), 1);
    EXPECT_FALSE(shown(d));
    EXPECT_TRUE(screen->notified.empty());
    d = show(100, 5);
    EXPECT_EQ(d->onKeyBackReleased(), 1);
    EXPECT_EQ(screen->notified, (std::vector<Notice>{{d, 5, 305}}));
}

TEST_F(DialogTest, TouchesOfTheBackgroundsAndCloseWidgets) {
    struct Case {
        int style, id;
        const char* widget;
        int result;  // 0: no report
        bool removed;
    };
    // The effect of comm_bg2 depends on style and id: 100/7 reports 305, 100/200 closes the dialog
    // without a report, and 101/201 ignores the touch.
    const std::vector<Case> cases = {
        {100, 7, "comm_bg1", 304, false},    {100, 7, "comm_bg2", 305, false},
        {100, 200, "comm_bg2", 0, true},     {101, 212, "comm_bg2", 300, false},
        {101, 221, "comm_bg2", 300, false},  {101, 415, "comm_bg2", 300, false},
        {101, 201, "comm_bg2", 0, false},    {104, 7, "comm_close", 305, false},
        {424, 7, "comm_close", 300, false},  {100, 200, "comm_btn1", 300, false},
        {101, 202, "comm_btn1", 300, false}, {437, 3, "comm_btn1", 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << "/" << c.id << " " << c.widget);
        screen->notified.clear();
        DialogNewScene* d = show(c.style, c.id);
        ASSERT_NE(d, nullptr);
        touch(d, d->getNodeByName(c.widget));
        int eventId = c.style == 437 ? 437 : c.id;
        std::vector<Notice> expected;
        // With result 0 the expected list stays empty, so the comparison demands silence.
        if (c.result) expected.push_back({d, eventId, c.result});
        EXPECT_EQ(screen->notified, expected);
        EXPECT_EQ(shown(d), !c.removed);
        // Other phases of a touch do nothing.
        d->onBtnEventCallBack(d->getNodeByName(c.widget),
                              engine::ui::Widget::TouchEventType::BEGAN);
        EXPECT_EQ(screen->notified, expected);
        // A dialog that closed itself has already left the screen. The BEGAN call above could
        // still use it because the fixture retains it.
        if (shown(d)) d->removeFromParent();
    }
}

TEST_F(DialogTest, Dialog220HandlesBothAnswersItself) {
    DialogNewScene* d = show(101, 220);
    touch(d, d->m_btn1);
    EXPECT_FALSE(shown(d));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"clearWakeupInvite"}));
    d = show(101, 220);
    touch(d, d->m_btn2);
    EXPECT_FALSE(shown(d));
    // No dispatch has run since the touch, so the message still waits in the queue. A count of 1
    // also shows that the first button posted nothing.
    ASSERT_EQ(ManageMsg::Get()->getMsgsCount(), 1);
    EXPECT_EQ(ManageMsg::Get()->getMsg(0)->id, MSG_LOGOUT_CONFIRMED);
    EXPECT_TRUE(screen->notified.empty());
}

TEST_F(DialogTest, Dialog223LeavesTheTableForANewSplash) {
    DialogNewScene* d = show(101, 223);
    touch(d, d->m_btn1);
    EXPECT_FALSE(shown(d));
    EXPECT_TRUE(services.calls.empty());
    d = show(101, 223);
    touch(d, d->m_btn2);
    EXPECT_FALSE(shown(d));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"requestLeaveTable", "createLogoScene"}));
    // The frame gives the director the chance to switch to the scene that createLogoScene built;
    // only then is the running scene compared.
    frame();
    EXPECT_EQ(director()->getRunningScene(), services.logo);
}

TEST_F(DialogTest, QuestionButtonPicturesByDialogId) {
    const std::string dir = "chess_gameui_common/tanchukuang2/";
    struct Case {
        int id;
        const char *n1, *p1, *n2, *p2;  // null: the layout's own
    };
    const std::vector<Case> cases = {
        {201, "PU_button_cancel", "PU_button_cancelP", "peace_btn", "peace_btnP"},
        {202, "PU_button_cancel", "PU_button_cancelP", "giveup_btn", "giveup_btnP"},
        {204, "PU_button_refuse", "PU_button_refuseP", "PU_button_agree", "PU_button_agreeP"},
        {205, "PU_button_refuse", "PU_button_refuseP", "PU_button_agree", "PU_button_agreeP"},
        {212, "PU_button_cancel", "PU_button_cancel", "PU_button_quiteNOW", "PU_button_quiteNOWP"},
        {221, "PU_button_cancel", "PU_button_cancel", "PU_button_go2Sar", "PU_button_go2SarP"},
        {223, "PU_button_cancel", "PU_button_cancelP", "PU_button_change", "PU_button_changeP"},
        {413, "PU_button_cancel", "PU_button_cancel", "PU_button_goPim", "PU_button_goPimP"},
        {414, "PU_button_cancel", "PU_button_cancel", nullptr, nullptr},
        {443, "PU_button_cancel", "PU_button_cancelP", "button_claim", "button_claimP"},
        {444, nullptr, nullptr, "vigor_button_gift", "vigor_button_giftpP"},
    };
    // Id 7 is the reference for the null entries: its texture names stand for the layout's own.
    DialogNewScene* plain = DialogNewScene::create(101, 7, 0, "");
    ASSERT_NE(plain, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DialogNewScene* d = DialogNewScene::create(101, c.id, 0, "");
        ASSERT_NE(d, nullptr);
        auto file = [&](const char* n, const std::string& own) {
            return n ? dir + n + ".png" : own;
        };
        EXPECT_EQ(d->m_btn1->getNormalTexture(), file(c.n1, plain->m_btn1->getNormalTexture()));
        EXPECT_EQ(d->m_btn1->getPressedTexture(), file(c.p1, plain->m_btn1->getPressedTexture()));
        EXPECT_EQ(d->m_btn2->getNormalTexture(), file(c.n2, plain->m_btn2->getNormalTexture()));
        EXPECT_EQ(d->m_btn2->getPressedTexture(), file(c.p2, plain->m_btn2->getPressedTexture()));
    }
}

TEST_F(DialogTest, GiftDialogsStartOnTheSecondButton) {
    for (int id : {444, 445}) {
        DialogNewScene* d = show(101, id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getFocus(), 2);
        EXPECT_TRUE(d->m_select2->isVisible());
        EXPECT_FALSE(d->m_select1->isVisible());
        d->receiveKeyCode(23);
        // The report of the earlier id is still in the list, so only the newest is compared. No
        // move key was sent, so 301 comes from the starting focus.
        EXPECT_EQ(screen->notified.back(), (Notice{d, id, 301}));
    }
}

TEST_F(DialogTest, CountdownTexts) {
    DialogNewScene* a = show(427, 428, 5, "");
    DialogNewScene* b = show(427, 429, 5, "");
    DialogNewScene* c = show(433, 432, 5, "服务器繁忙,请5秒后重试!");
    DialogNewScene* m = show(107, 9, 10, "正在匹配");
    EXPECT_FALSE(c->m_btn1->isTouchEnabled());
    EXPECT_FALSE(c->m_btn1->isBright());
    EXPECT_EQ(m->m_label1->getString(), "正在匹配(10)");
    // 123 frames are 2.05 s. Two whole seconds are used up, so the counts of 5 show 3 and the
    // count of 10 shows 8.
    run(2.05f);
    EXPECT_EQ(a->m_label1->getString(), "对方断线,3秒后自动解散");
    EXPECT_EQ(b->m_label1->getString(), "对方断线,3秒后将判他负，请等待...");
    EXPECT_EQ(c->m_label1->getString(), "服务器繁忙,请3秒后再重试");
    EXPECT_EQ(m->m_label1->getString(), "正在匹配(8)");
    // A touch on the dimmed button cannot happen; a key press on it does nothing.
    c->receiveKeyCode(23);
    EXPECT_TRUE(screen->notified.empty());
    run(3.0f);
    EXPECT_TRUE(c->m_btn1->isTouchEnabled());
    EXPECT_TRUE(c->m_btn1->isBright());
    EXPECT_EQ(c->m_label1->getString(), "服务器繁忙,请0秒后再重试");
    c->receiveKeyCode(23);
    // The other dialogs share this screen and have been counting down too, so the answer is
    // searched for instead of comparing the whole list.
    bool got = false;
    for (const Notice& n : screen->notified) got = got || (n == Notice{c, 432, 300});
    EXPECT_TRUE(got);
}

TEST_F(DialogTest, ExtraLabelAndWatchRow) {
    DialogNewScene* tell = DialogNewScene::create(101, 425, 0, "");
    ASSERT_NE(tell->m_extraLabel, nullptr);
    EXPECT_EQ(tell->m_extraLabel->getString(), "用Pim告诉TA");
    EXPECT_EQ(DialogNewScene::create(101, 426, 0, "")->m_extraLabel->getString(), "用Sarvo告诉TA");

    // The first label's text comes from the dialog, not from the arguments. The last one gets " !"
    // appended, and the eight-character name must not appear as passed.
    DialogNewScene* w = DialogNewScene::createWatch(416, 3, 0, "红方一二三四五六", "胜", "黑方");
    ASSERT_NE(w, nullptr);
    auto text = [&](const char* n) { return dynamic_cast<Text*>(w->getNodeByName(n)); };
    EXPECT_EQ(w->m_label1->getString(), "对局结束，");
    EXPECT_EQ(text("middle_label")->getString(), "胜");
    EXPECT_EQ(text("lose_label")->getString(), "黑方 !");
    EXPECT_NE(text("win_label")->getString(), "红方一二三四五六");
    // Adds up the widths so far, so each label must begin where the one before it ends: widths of
    // 100 and 80 would put the first three at 0, 100 and 180.
    float x = 0;
    for (const char* n : {"comm_label1", "win_label", "middle_label", "lose_label"}) {
        Text* t = text(n);
        EXPECT_FLOAT_EQ(t->getPositionX(), x) << n;
        EXPECT_FLOAT_EQ(t->getPositionY(), w->m_label1->getPositionY()) << n;
        EXPECT_GT(t->getContentSize().width, 0) << n;
        x += t->getContentSize().width;
    }

    DialogNewScene* u = DialogNewScene::createUpdate(420, 3, 0, "一", "二", "三");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->m_label1->getString(), "一");
    EXPECT_EQ(u->m_label2->getString(), "二");
    EXPECT_EQ(u->m_label3->getString(), "三");
    DialogNewScene* c = DialogNewScene::create(424, 3, 0, "第四");
    EXPECT_EQ(c->m_label4->getString(), "第四");
}

TEST_F(DialogTest, LongTextsGrowTheToastAndWrapTheMessage) {
    DialogNewScene* shortToast = DialogNewScene::create(103, 1, 0, "短");
    DialogNewScene* longToast =
        DialogNewScene::create(103, 1, 0, "这是一段很长很长很长很长很长很长很长很长很长的提示");
    EXPECT_FLOAT_EQ(shortToast->m_bg1->getContentSize().width, 640);
    EXPECT_GT(longToast->m_bg1->getContentSize().width, 640);

    DialogNewScene* one = DialogNewScene::create(100, 1, 0, "短");
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "长";
    DialogNewScene* many = DialogNewScene::create(100, 1, 0, longText);
    // The height of a one-line label is the unit here: 60 characters must fill at least two, while
    // getString still returns them without added line breaks.
    float h = one->m_label1->getContentSize().height;
    using H = decltype(many->m_label1->getTextHorizontalAlignment());
    using V = decltype(many->m_label1->getTextVerticalAlignment());
    EXPECT_EQ(many->m_label1->getTextHorizontalAlignment(), H::CENTER);
    EXPECT_EQ(many->m_label1->getTextVerticalAlignment(), V::TOP);
    EXPECT_GE(many->m_label1->getContentSize().height, 2 * h);
    EXPECT_EQ(many->m_label1->getString(), longText);
}

TEST(DialogTime, TimeToStr) {
    EXPECT_EQ(DialogNewScene::timeToStr(0), "00:00");
    EXPECT_EQ(DialogNewScene::timeToStr(65), "01:05");
    EXPECT_EQ(DialogNewScene::timeToStr(3599), "59:59");
    // 3661 s is 1 h 1 min 1 s. The result has only two fields, and the minutes do not run on to
    // 61.
    EXPECT_EQ(DialogNewScene::timeToStr(3661), "01:01");
}

TEST_F(DialogTest, TheFocusFrameOutlinesTheFocusedButton) {
    // The surface size fixes the numbers below: a panel centred in 1400 by 800 with its corner at
    // (320, 190) is 760 wide and 420 high.
    ASSERT_TRUE(director()->startOffscreenRendering(1400, 800));
    DialogNewScene* d = show(101, 201, 0, "对方请求和棋，是否同意？");
    frame();
    // The panel is centred; the frames sit on the buttons 170 px either side of its middle,
    // 80 px above its bottom, their outline 4 px inside their 264 px width.
    auto isFocusColour = [](engine::Color4B c) {
        return c.r < 120 && c.g > 180 && c.b > 200 && c.a > 200;
    };
    const float y = 190 + 80;
    // These come to 402 and 742; 132 is half of the 264 px width.
    const float left1 = 320 + 380 - 170 - 132 + 4, left2 = 320 + 380 + 170 - 132 + 4;
    EXPECT_TRUE(isFocusColour(director()->readPixel(left1, y)));
    EXPECT_FALSE(isFocusColour(director()->readPixel(left2, y)));
    d->receiveKeyCode(22);
    // The pixels show what was last drawn, so the moved focus needs another frame before it can be
    // read.
    frame();
    EXPECT_FALSE(isFocusColour(director()->readPixel(left1, y)));
    EXPECT_TRUE(isFocusColour(director()->readPixel(left2, y)));
}
