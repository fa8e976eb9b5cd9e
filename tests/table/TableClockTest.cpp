// The table clocks: the server's update by own seat, the ring's stages by zone, the labels,
// the warnings and the middle label's count-up.
#include "TableTestSupport.h"
#include "frame/DialogNewScene.h"
#include "frame/RadialProgress.h"
#include "table/TableClock.h"

namespace {

using tableclock::Colour;
using tableclock::Stage;

// Rows give the percentage of time left, cut to a whole number. With 600 s in total and 250 used,
// 350 are left, which is 58 percent. That time splits at half and at a third of the total: 50 s
// until 300 are left, 100 s until 200 are left, then the last 200 s. The ring draws the third as
// 30 percent.
TEST(RingStagesTest, StagesByZoneAndTime) {
    // Game-time rows fill total and used, the others only seconds. A stage reads start percent,
    // end percent, length in seconds, a flag and the colour. In these rows the flag is false only
    // for a yellow stage that follows a green one. Step time is measured against 180 s and a
    // countdown against 60 s, so 95 s of step time starts at 52 percent and 45 s of countdown at
    // 75.
    struct Case {
        const char* what;
        bool gameTime, countdown;
        int64_t total, used, seconds;
        std::vector<Stage> stages;
    } cases[] = {
        {"game time, more than half left",
         true,
         false,
         600,
         250,
         0,
         {{58, 50, 50, true, Colour::Green},
          {50, 30, 100, false, Colour::Yellow},
          {30, 0, 200, true, Colour::Red}}},
        {"game time, a third to a half left",
         true,
         false,
         600,
         350,
         0,
         {{41, 30, 50, true, Colour::Yellow}, {30, 0, 200, true, Colour::Red}}},
        {"game time, under a third", true, false, 600, 500, 0, {{16, 0, 100, true, Colour::Red}}},
        {"no total from the server", true, false, 0, 0, 0, {}},
        {"negative total", true, false, -30, 0, 0, {}},
        {"step time 95 s",
         false,
         false,
         0,
         0,
         95,
         {{52, 50, 5, true, Colour::Green},
          {50, 6, 80, false, Colour::Yellow},
          {6, 0, 10, true, Colour::Red}}},
        {"step time 90 s",
         false,
         false,
         0,
         0,
         90,
         {{50, 6, 80, true, Colour::Yellow}, {6, 0, 10, true, Colour::Red}}},
        {"step time 10 s", false, false, 0, 0, 10, {{5, 0, 10, true, Colour::Red}}},
        {"step time below 0", false, false, 0, 0, -1, {}},
        {"countdown 45 s",
         false,
         true,
         0,
         0,
         45,
         {{75, 50, 15, true, Colour::Green},
          {50, 17, 20, false, Colour::Yellow},
          {17, 0, 10, true, Colour::Red}}},
        {"countdown 30 s",
         false,
         true,
         0,
         0,
         30,
         {{50, 17, 20, true, Colour::Yellow}, {17, 0, 10, true, Colour::Red}}},
        {"countdown 0 s", false, true, 0, 0, 0, {{0, 0, 0, true, Colour::Red}}},
    };
    // Whole lists are compared, so a missing, extra or reordered stage fails the row. A countdown
    // of 0 s still yields one red stage of no length, while a negative step time or a total of
    // zero or less yields an empty list.
    for (const Case& c : cases)
        EXPECT_EQ(tableclock::ringStages(c.gameTime, c.countdown, c.total, c.used, c.seconds),
                  c.stages)
            << c.what;
}

TEST(RingStagesTest, GameTimeZones) {
    for (int zone = 0; zone <= 8; ++zone)
        EXPECT_EQ(tableclock::isGameTimeZone(zone),
                  zone == 1 || zone == 4 || zone == 6 || zone == 7)
            << zone;
}

TEST(TimeTextTest, MinutesAndSecondsOfTheHour) {
    // Hours are dropped, not carried into the minutes: 3725 s is 1 h 2 min 5 s and reads 02:05,
    // and a full hour reads 00:00. Negative input is held at zero.
    const std::pair<int64_t, const char*> cases[] = {
        {3725, "02:05"}, {0, "00:00"}, {59, "00:59"}, {3600, "00:00"}, {-5, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(BaseGame::timeToStr(seconds), text);
}

class TableClockTest : public TableFixture {};

// Seat 0 takes the first value of each pair as its own and seat 1 the second. The total is a7 plus
// the seat's own extra, so seat 1 gets 600 + 15 = 615. The step left is 180 minus the step time
// used, so a3 = 20 gives 160.
TEST_F(TableClockTest, ServerUpdateTakesTheOwnSeatsValues) {
    // The number in each a-name is that argument's position in upDateTime; positions left out here
    // are passed as 0.
    struct Case {
        short seat;
        int a1, a2, a3, a4, a7, a9, a11, a12;
        int64_t usedMe, usedOther, totalMe, totalOther, stepMe, stepOther;
    } cases[] = {
        {0, 100, 40, 20, 30, 600, 60, 0, 0, 100, 40, 600, 600, 160, 150},
        {1, 100, 40, 20, 30, 600, 60, 0, 15, 40, 100, 615, 600, 150, 160},
        // game time used up: the step left becomes the countdown length
        {0, 600, 40, 20, 30, 600, 60, 0, 0, 600, 40, 600, 600, 60, 150},
    };
    for (const Case& c : cases) {
        // The seat has to be in the model before upDateTime runs, because it decides which values
        // count as mine. Each row also gets a new table, so no clock values carry over.
        setSeat(c.seat);
        BaseGame::zoneID = 2;
        TestTable* t = table();
        ASSERT_NE(t, nullptr);
        t->upDateTime(c.a1, c.a2, c.a3, c.a4, 0, 0, c.a7, 0, c.a9, 0, c.a11, c.a12);
        EXPECT_EQ(t->meClock().used, c.usedMe) << "seat " << c.seat;
        EXPECT_EQ(t->otherClock().used, c.usedOther);
        EXPECT_EQ(t->meClock().total, c.totalMe);
        EXPECT_EQ(t->otherClock().total, c.totalOther);
        EXPECT_EQ(t->meClock().stepLeft, c.stepMe);
        EXPECT_EQ(t->otherClock().stepLeft, c.stepOther);
    }
}

TEST_F(TableClockTest, TheRunningClockRestartsWithItsRingInCountdownMode) {
    BaseGame::zoneID = 2;
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    t->startPlayerCountTime();
    // All 600 s of game time are used, so the step left becomes the 45 s in the ninth argument and
    // the ring, already running for the player, has to show the countdown stages.
    t->upDateTime(600, 0, 0, 0, 0, 0, 600, 0, 45, 0, 0, 0);
    RadialProgress* ring = t->radialProgress();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getParent(), t);
    EXPECT_EQ(ring->getTag(), 1);
    EXPECT_EQ(ring->getLocalZOrder(), 10);
    EXPECT_EQ(ring->getPosition(), engine::Vec2(100, 400)) << "at my head";
    EXPECT_EQ(ring->getTimers().size(), 3u) << "countdown of 45 s: three stages";
    t->startAICountTime();
    // The ring is fetched again after each switch instead of reusing the earlier pointer, so the
    // test holds whether the node is moved or replaced.
    ASSERT_NE(t->radialProgress(), nullptr);
    EXPECT_EQ(t->radialProgress()->getPosition(), engine::Vec2(1300, 400));
    t->stopAICountTime();
    EXPECT_EQ(t->radialProgress(), nullptr);
}

TEST_F(TableClockTest, LabelsShowTheRemainingGameAndStepTime) {
    BaseGame::zoneID = 2;
    BaseGame::isBeginGame = true;
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    t->initElapseTime();
    EXPECT_EQ(t->label("game_me_Time")->getString(), "局时  00:00");
    EXPECT_EQ(t->label("step_other_Time")->getString(), "步时  00:00");
    t->upDateTime(100, 0, 20, 0, 0, 0, 600, 0, 60, 0, 0, 0);
    t->startPlayerCountTime();
    // Three whole seconds plus a small margin, so that the third second has surely been counted.
    // Game time goes from 600 - 100 = 500 to 497 s, which is 08:17, and step time from 180 - 20 =
    // 160 to 157 s, which is 02:37. The other side's clock is not running and stays at 03:00.
    run(3.05f);
    t->updateCountTime();
    t->drawElapseTime();
    EXPECT_EQ(t->label("game_me_Time")->getString(), "局时  08:17");
    EXPECT_EQ(t->label("step_me_Time")->getString(), "步时  02:37");
    EXPECT_EQ(t->label("step_other_Time")->getString(), "步时  03:00");
    EXPECT_EQ(t->label("phoneTime")->getString().size(), 5u);
}

TEST_F(TableClockTest, EachTimeWarningIsShownOncePerGame) {
    // Each warning vibrates once and shows its two-second notice on the running scene.
    auto notices = [](const char* text) {
        int n = 0;
        // Both notices use dialog id 214, so only the text tells the three-minute one from the
        // one-minute one.
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* d = dynamic_cast<DialogNewScene*>(child))
                if (d->getDialogId() == 214 && d->m_label1 && d->m_label1->getString() == text) ++n;
        return n;
    };
    // The counts are running totals of vibrations: zone 1 reaches 2 with one warning of each kind,
    // while zone 6 gives only the one-minute warning. With vibration switched off the notices are
    // expected to stay away too.
    struct Case {
        int zone;
        bool vibrate;
        size_t threeMinute, oneMinute;  // warnings after 170 s left, then after 59 s left
    } cases[] = {{1, true, 1, 2}, {6, true, 0, 1}, {1, false, 0, 0}};
    for (const Case& c : cases) {
        BaseGame::zoneID = c.zone;
        BaseGame::isBeginGame = true;
        SettingValues::vibrate = c.vibrate;
        // SetUp runs once for the whole test, so the record must be emptied for each row.
        vibrations.clear();
        TestTable* t = table();
        ASSERT_NE(t, nullptr);
        t->initElapseTime();
        t->setMeTotal(600, 430);
        t->startPlayerCountTime();
        run(2.05f);
        EXPECT_EQ(vibrations.size(), c.threeMinute) << "zone " << c.zone;
        EXPECT_EQ(notices("局时不足3分钟，请尽快下棋！"), c.threeMinute ? 1 : 0);
        t->setMeTotal(600, 541);
        t->startPlayerCountTime();
        run(1.0f);
        EXPECT_EQ(vibrations.size(), c.oneMinute) << "zone " << c.zone;
        EXPECT_EQ(notices("局时不足1分钟，请尽快下棋！"), c.vibrate ? 1 : 0);
        // 100 s left is under three minutes but over one, so a three-minute warning that ignored
        // the later one would show up here.
        t->setMeTotal(600, 500);
        t->startPlayerCountTime();
        run(2.0f);
        EXPECT_EQ(vibrations.size(), c.oneMinute) << "never twice, and no three-minute after it";
        // initElapseTime makes the warnings due again. The 55 s then left are below both limits,
        // yet just one more vibration is expected, not two.
        t->initElapseTime();
        t->setMeTotal(600, 545);
        t->startPlayerCountTime();
        run(1.0f);
        EXPECT_EQ(vibrations.size(), c.oneMinute + (c.vibrate ? 1 : 0)) << "a new game warns again";
    }
}

TEST_F(TableClockTest, AGrownTotalCountsUpInTwentiethsOfASecond) {
    BaseGame::zoneID = 1;
    BaseGame::isBeginGame = true;
    TestTable* t = table();
    ASSERT_NE(t, nullptr);
    t->upDateTime(0, 0, 0, 0, 0, 0, 600, 0, 60, 0, 0, 0);
    EXPECT_EQ(t->meClock().midCounter, 600) << "the first update sets it straight";
    t->upDateTime(0, 0, 0, 0, 0, 0, 600, 0, 60, 0, 30, 0);
    EXPECT_EQ(t->meClock().total, 630);
    EXPECT_EQ(t->meClock().midCounter, 600);
    t->drawElapseTime();
    // The scheduler is stepped directly so that each step is exactly one twentieth of a second;
    // run() would advance in frames of 1/60 s. The 30 added seconds therefore take 30 steps, from
    // 600 to 630, shown as 10:30.
    engine::Scheduler* s = director()->getScheduler();
    for (int step = 1; step <= 30; ++step) {
        s->update(0.05f);
        EXPECT_EQ(t->meClock().midCounter, 600 + step);
    }
    EXPECT_EQ(t->label("game_me_TimeMid")->getString(), "局时  10:30");
    s->update(0.05f);
    EXPECT_EQ(t->meClock().midCounter, 630) << "it stops at the total";
}

}  // namespace
