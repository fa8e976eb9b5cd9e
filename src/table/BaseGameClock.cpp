// The two clocks of an online board: game time, step time and the per-move countdown of each
// player, the ring round the head of the side to move and the step count-down digits.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/ui/Widget.h"
#include "env/SettingValues.h"
#include "frame/DialogNewScene.h"
#include "frame/RadialProgress.h"
#include "frame/TimeNumCountDown.h"
#include "models/GameInfoModel.h"
#include "table/BaseGame.h"
#include "table/TableClock.h"
#include "util/SoundManager.h"
#include "util/Utils.h"

using engine::Color3B;
using engine::ui::Text;
using engine::ui::Widget;

namespace {
// Text colours for plenty, less and little time left. redrawSide picks one by limits that suit
// what a label shows: shares of the total for game time, fixed seconds for step time and
// countdown.
constexpr Color3B kGreen(104, 149, 28);
constexpr Color3B kOrange(226, 150, 35);
constexpr Color3B kRed(185, 26, 26);
// One scheduler key for each side, so the count-up of one can end while the other still runs.
// scheduleMidTime and showMidTime must use the same key for a side, or the count-up is never
// unscheduled.
constexpr const char* kMeMidKey = "BaseGame::showPlayerMidTime";
constexpr const char* kOtherMidKey = "BaseGame::showOtherMidTime";
// Interval between two calls of showMidTime, each of which adds one second to the shown game time.
constexpr float kMidStep = 0.05f;

// Milliseconds, so the difference of two readings has to be divided by 1000 before it is added to
// the clocks, which count whole seconds.
int64_t nowMs() {
    return static_cast<int64_t>(Utils::getCurrentTime());
}

// Sets a label's text only when it changes (the tick redraws every label each second).
void setText(Text* label, const char* text) {
    // A null label is skipped, so callers can pass whatever clockNodes found without a check of
    // their own.
    if (label && label->getString() != text) label->setString(text);
}

void setColour(Text* label, const Color3B& c) {
    if (label) label->setTextColor(c);
}

void setShown(Widget* w, bool shown) {
    if (w) w->setVisible(shown);
}

// "<prefix>mm:ss" into a buffer of the caller's.
const char* clockText(char (&buf)[48], const char* prefix, int64_t seconds) {
    // Below zero counts as zero, and whole hours are dropped because there are only two fields:
    // 3725 becomes 125 and prints as 02:05.
    int64_t s = std::max<int64_t>(0, seconds) % 3600;
    std::snprintf(buf, sizeof buf, "%s%02d:%02d", prefix, static_cast<int>(s / 60),
                  static_cast<int>(s % 60));
    // Handing the buffer back lets the call sit inside setText(...). The pointer is good only as
    // long as the caller's buffer.
    return buf;
}

void vibrateIfOn() {
    if (SettingValues::vibrate) SoundManager::getInstance()->vibrate(2);
}
}  // namespace

namespace tableclock {

// Zones where the whole game time, not the time for one step, drives the ring and the colour of
// the middle label. Zones 6 and 7 get further treatment in redrawSide.
bool isGameTimeZone(int zone) {
    return zone == 1 || zone == 4 || zone == 6 || zone == 7;
}

// Cuts the time left into arcs that follow each other, each with its percentages, its seconds and
// its colour. Game-time zones read only total and used; the others read only countdown and
// seconds, on a scale of 180 for a normal step or 60 for the countdown. An empty result means
// there is nothing to show.
std::vector<Stage> ringStages(bool gameTime, bool countdown, int64_t total, int64_t used,
                              int64_t seconds) {
    std::vector<Stage> stages;
    auto add = [&stages](int64_t from, int64_t to, int64_t s, bool blink, Colour c) {
        stages.push_back(
            {static_cast<int>(from), static_cast<int>(to), static_cast<int>(s), blink, c});
    };
    if (gameTime) {
        int64_t T = total, r = total - used;
        // Without a total there is no percentage, and the division below would be by zero.
        if (T <= 0) return stages;
        int64_t p = r * 100 / T;
        // The seconds of the arcs add up to r, since T/6 + T/3 is T/2. With T = 600 and 120 used,
        // r is 480 and p is 80: green 80 to 50 in 180 s, yellow 50 to 30 in 100 s, red 30 to 0 in
        // 200 s.
        if (r > T / 2) {
            add(p, 50, r - T / 2, true, Colour::Green);
            add(50, 30, T / 6, false, Colour::Yellow);
            add(30, 0, T / 3, true, Colour::Red);
        } else if (r > T / 3) {
            // Past the half there is no green arc. With T = 600 and r = 250, p is 41: yellow runs
            // from 41 to 30 in 50 s, then red takes the last 200 s.
            add(p, 30, r - T / 3, true, Colour::Yellow);
            add(30, 0, T / 3, true, Colour::Red);
        } else {
            add(p, 0, r, true, Colour::Red);
        }
        return stages;
    }
    int64_t s = seconds;
    if (s < 0) return stages;
    if (!countdown) {
        int64_t p = s * 100 / 180;
        // The full ring stands for 180 s. With s = 120, p is 66: green to 50 in 30 s, yellow to 6
        // in 80 s, red in 10 s, together 120 s again.
        if (s > 90) {
            add(p, 50, s - 90, true, Colour::Green);
            add(50, 6, 80, false, Colour::Yellow);
            add(6, 0, 10, true, Colour::Red);
        } else if (s >= 11) {
            add(p, 6, s - 10, true, Colour::Yellow);
            add(6, 0, 10, true, Colour::Red);
        } else {
            add(p, 0, s, true, Colour::Red);
        }
    } else {
        int64_t p = s * 100 / 60;
        // The full ring stands for 60 s here, so the last ten seconds start at 17 percent instead
        // of 6. With s = 45, p is 75: green for 15 s, yellow for 20 s, red for 10 s.
        if (s >= 31) {
            add(p, 50, s - 30, true, Colour::Green);
            add(50, 17, 20, false, Colour::Yellow);
            add(17, 0, 10, true, Colour::Red);
        } else if (s >= 11) {
            add(p, 17, s - 10, true, Colour::Yellow);
            add(17, 0, 10, true, Colour::Red);
        } else {
            add(p, 0, s, true, Colour::Red);
        }
    }
    return stages;
}

const char* picture(Colour c) {
    switch (c) {
        case Colour::Green:
            return "chess_gamebg_new/green.png";
        case Colour::Yellow:
            return "chess_gamebg_new/yellow.png";
        case Colour::Red:
        default:
            return "chess_gamebg_new/red.png";
    }
}

}  // namespace tableclock

// --- init, start, stop

void BaseGame::initAICountTime() {
    // Total and midCounter stay as they are; upDateTime is what sets them. The same holds for
    // initPlayerCountTime.
    m_other.running = false;
    m_other.used = m_other.base = 0;
    m_other.stepLeft = 180;
}

void BaseGame::initPlayerCountTime() {
    m_me.running = false;
    m_me.used = m_me.base = 0;
    m_me.stepLeft = 180;
    // Cleared here and not per move, so each game-time warning comes at most once between two
    // calls of this method.
    m_oneMinuteWarned = false;
    m_threeMinuteWarned = false;
}

void BaseGame::initElapseTime() {
    initAICountTime();
    initPlayerCountTime();
    const ClockNodes& nodes = clockNodes();
    // Index 0 is the other side and 1 is this player, in every pair of clockNodes. These texts
    // only stand until redrawSide writes the real times.
    if (nodes.game[0] && nodes.game[1]) {
        setText(nodes.game[1], "局时  00:00");
        setText(nodes.game[0], "局时  00:00");
    }
    if (nodes.step[0] && nodes.step[1]) {
        setText(nodes.step[1], "步时  00:00");
        setText(nodes.step[0], "步时  00:00");
    }
    const char* mid = zoneID == 6 || zoneID == 7 ? "局时  03:00" : "局时  00:00";
    setText(nodes.mid[1], mid);
    setText(nodes.mid[0], mid);
}

void BaseGame::startPlayerCountTime() {
    // Both sides are stopped first because they share m_clockStart and m_ring: if two ran at once,
    // each would be charged with the time since the last start.
    stopAICountTime();
    stopPlayerCountTime();
    m_canPeace = m_canGiveUp = m_canRegret = true;
    m_me.running = true;
    m_clockStart = nowMs();
    // The time already spent becomes the base that updateCountTime adds to. With 75 s used, four
    // seconds after this start gives 79.
    m_me.base = m_me.used;
    // Starting with the flag set keeps the ten-second vibration silent in game-time zones;
    // elsewhere it is armed again for each move.
    m_tenSecondWarned = tableclock::isGameTimeZone(zoneID);
    // Once the used time has reached the allowance, the ring changes from the 180 s scale to the
    // 60 s one.
    startRadialProgress(true, static_cast<int>(m_me.stepLeft), m_me.used >= m_allowance);
}

void BaseGame::startAICountTime() {
    stopAICountTime();
    stopPlayerCountTime();
    m_canPeace = m_canGiveUp = true;
    m_other.running = true;
    m_clockStart = nowMs();
    // Same bookkeeping as for this player, but m_canRegret and the ten-second flag are left alone.
    m_other.base = m_other.used;
    startRadialProgress(false, static_cast<int>(m_other.stepLeft), m_other.used >= m_allowance);
    // Takes down the notice about used-up game time for the other side's turn; the next
    // redrawSide(true) decides about both nodes again.
    setShown(clockNodes().timeout, false);
    setShown(clockNodes().river, true);
}

void BaseGame::stopPlayerCountTime() {
    // The used time keeps the value of the last updateCountTime; nothing is added here. The ring
    // goes whichever side it belonged to, as there is only one.
    m_me.running = false;
    stopRadialProgress();
}

void BaseGame::stopAICountTime() {
    m_other.running = false;
    stopRadialProgress();
}

void BaseGame::updateCountTime() {
    // Counted from the start of the turn instead of adding one per tick, so late or skipped ticks
    // lose no time. The division drops fractions: 4999 ms is 4 s.
    int64_t elapsed = (nowMs() - m_clockStart) / 1000;
    if (m_me.running) m_me.used = m_me.base + elapsed;
    if (m_other.running) m_other.used = m_other.base + elapsed;
}

void BaseGame::stopRadialProgress() {
    // No ring is a normal state, since both stop methods come here on every start.
    if (!m_ring) return;
    m_ring->stop();
    m_ring->setVisible(false);
    m_ring->removeFromParent();
    // Gives back the reference showRing took. It has to come after the other calls, because it may
    // be what ends the ring's life, and the null pointer then turns a second stop into a no-op.
    m_ring->release();
    m_ring = nullptr;
}

void BaseGame::setMeStepTimeCountDown(int n) {
    // redrawSide calls this on every redraw during the last nine seconds. Only the first call may
    // start the digits, or each redraw would start them anew.
    if (m_meStepCountDown && !m_meStepCountDown->isCountDowning())
        m_meStepCountDown->startCountDown(n);
}
void BaseGame::setOtherStepTimeCountDown(int n) {
    if (m_otherStepCountDown && !m_otherStepCountDown->isCountDowning())
        m_otherStepCountDown->startCountDown(n);
}
void BaseGame::cleanMeStepTimeCountDown() {
    // Also called on every redraw outside the last nine seconds, so it does nothing unless digits
    // are running.
    if (m_meStepCountDown && m_meStepCountDown->isCountDowning())
        m_meStepCountDown->stopCountDown();
}
void BaseGame::cleanOtherStepTimeCountDown() {
    if (m_otherStepCountDown && m_otherStepCountDown->isCountDowning())
        m_otherStepCountDown->stopCountDown();
}

// --- the server's clock message

void BaseGame::upDateTime(int a1, int a2, int a3, int a4, int, int, int a7, int, int a9, int,
                          int a11, int a12) {
    // The figures in the message are up to date as of now, so the elapsed time has to start again
    // from zero; otherwise it would be counted twice.
    m_clockStart = nowMs();
    // The message orders each pair by seat: a1/a2 are the used times, a3/a4 the step times spent,
    // a11/a12 the additions to the total. Seat 0 takes the first of each pair as its own.
    bool seat0 = GameInfoModel::Get()->getMySeatID() == 0;
    int usedMe = seat0 ? a1 : a2, usedOther = seat0 ? a2 : a1;
    int stepMe = seat0 ? a3 : a4, stepOther = seat0 ? a4 : a3;
    int addMe = seat0 ? a11 : a12, addOther = seat0 ? a12 : a11;
    m_other.used = usedOther;
    m_me.used = usedMe;
    // Widened before the addition so that the sum cannot overflow an int.
    int64_t totalOther = static_cast<int64_t>(a7) + addOther;
    int64_t totalMe = static_cast<int64_t>(a7) + addMe;
    // The first message shows the total at once. Later ones start from the previous total, so the
    // label climbs to the new one: from 600 to 630, the counter starts at 600 and showMidTime adds
    // the 30. This line must run before total is overwritten.
    m_other.midCounter = m_other.midCounter == 0 ? totalOther : m_other.total;
    m_other.total = totalOther;
    m_me.midCounter = m_me.midCounter == 0 ? totalMe : m_me.total;
    m_me.total = totalMe;
    // While game time is left, a step has 180 s less what was spent of it; after that a9 applies.
    // With a7 = 600, 500 used and 25 spent on the step, 155 s remain.
    m_me.stepLeft = usedMe < a7 ? 180 - stepMe : a9;
    m_other.stepLeft = usedOther < a7 ? 180 - stepOther : a9;
    // Has to be set before the restart below, where both start methods compare the used time with
    // it.
    m_allowance = a7;
    m_other.base = m_other.used;
    m_me.base = m_me.used;
    // Restarting the running side builds the ring from the new figures. If neither runs, only the
    // numbers change.
    if (m_me.running)
        startPlayerCountTime();
    else if (m_other.running)
        startAICountTime();
}

// --- the ring

void BaseGame::startRadialProgress(bool mine, int seconds, bool countdown) {
    // showRing overwrites m_ring, so a ring still held would be lost along with its reference.
    stopRadialProgress();
    Widget* headMe = clockNodes().head[1];
    Widget* headOther = clockNodes().head[0];
    if (!headMe || !headOther) return;
    const SideClock& side = mine ? m_me : m_other;
    // countdown matters only outside the game-time zones, as ringStages looks at gameTime first.
    showRing(this, (mine ? headMe : headOther)->getWorldPosition(), 10, 1,
             tableclock::ringStages(tableclock::isGameTimeZone(zoneID), countdown, side.total,
                                    side.used, seconds));
}

void BaseGame::showRing(engine::Node* parent, const engine::Vec2& at, int z, int tag,
                        const std::vector<tableclock::Stage>& stages) {
    RadialProgress* ring = RadialProgress::create();
    if (!ring || !parent) return;
    // A reference of its own keeps m_ring valid even if the parent drops the child;
    // stopRadialProgress releases it.
    ring->retain();
    m_ring = ring;
    ring->setPosition(at);
    parent->addChild(ring, z, tag);
    // The stages go in from the highest percentage down, all of them before start().
    for (const tableclock::Stage& s : stages) {
        TProgressInfo info;
        info.fromPercent = s.fromPercent;
        info.toPercent = s.toPercent;
        info.seconds = s.seconds;
        info.blink = s.blink;
        info.imageFile = tableclock::picture(s.colour);
        ring->setData(info);
    }
    ring->setVisible(true);
    ring->start();
}

// --- the redraw

const BaseGame::ClockNodes& BaseGame::clockNodes() {
    // The lookups by name are repeated only when the root widget has changed. The result refers to
    // a member that is refilled in place, so after a change of layout earlier references show the
    // new nodes.
    if (m_clockNodes.root == m_rootWidget) return m_clockNodes;
    m_clockNodes = ClockNodes();
    m_clockNodes.root = m_rootWidget;
    // A node that is missing or is not a Text becomes null, which the set helpers accept.
    auto text = [this](const char* name) { return dynamic_cast<Text*>(getNodeByName(name)); };
    m_clockNodes.game[0] = text("game_other_Time");
    m_clockNodes.game[1] = text("game_me_Time");
    m_clockNodes.mid[0] = text("game_other_TimeMid");
    m_clockNodes.mid[1] = text("game_me_TimeMid");
    m_clockNodes.step[0] = text("step_other_Time");
    m_clockNodes.step[1] = text("step_me_Time");
    m_clockNodes.head[0] = getNodeByName("head_other");
    m_clockNodes.head[1] = getNodeByName("head_me");
    m_clockNodes.phone = text("phoneTime");
    m_clockNodes.timeout = text("timeoutLabel");
    m_clockNodes.river = getNodeByName("chuhehanjie_image");
    return m_clockNodes;
}

void BaseGame::drawCurrentTime() {
    Text* label = clockNodes().phone;
    if (!label) return;
    int y, mo, d, h, mi, s;
    getCurDate(y, mo, d, h, mi, s);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", h, mi);
    // Hours and minutes change once a minute, so on most ticks setText leaves the label alone.
    setText(label, text);
}

void BaseGame::getCurDate(int& year, int& month, int& day, int& hour, int& minute, int& second,
                          int64_t t) {
    // t is in seconds and a negative one stands for now, while the utility's clock is in
    // milliseconds. Zero is a real time, the epoch.
    time_t when =
        t >= 0 ? static_cast<time_t>(t) : static_cast<time_t>(Utils::getCurrentTime() / 1000);
    struct tm local {};
    localtime_r(&when, &local);
    // The C library counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

std::string BaseGame::timeToStr(int64_t seconds) {
    char buf[48];
    // The text is copied into the returned string before buf goes out of scope.
    return clockText(buf, "", seconds);
}

void BaseGame::showPlayerMidTime() {
    showMidTime(true);
}
void BaseGame::showOtherMidTime() {
    showMidTime(false);
}

void BaseGame::showMidTime(bool mine) {
    SideClock& side = mine ? m_me : m_other;
    // One tick of the count-up. The counter stops at the total, and the tick then unschedules
    // itself below.
    if (side.midCounter < side.total) ++side.midCounter;
    char buf[48];
    Text* mid = clockNodes().mid[mine ? 1 : 0];
    setText(mid, clockText(buf, "局时  ", side.midCounter - side.used));
    if (side.midCounter >= side.total) {
        if (engine::Scheduler* s = getScheduler())
            s->unschedule(mine ? kMeMidKey : kOtherMidKey, this);
    }
}

void BaseGame::scheduleMidTime(bool mine) {
    engine::Scheduler* s = getScheduler();
    const char* key = mine ? kMeMidKey : kOtherMidKey;
    // redrawSide asks again on every redraw while the counter is behind, and one timer per side is
    // enough.
    if (!s || s->isScheduled(key, this)) return;
    s->schedule([this, mine](float) { showMidTime(mine); }, this, kMidStep, false, key);
}

// Redraws one side from the used time that updateCountTime last stored; it does not advance that
// time itself. The order of the sections matters, because later ones override the visibility and
// text that earlier ones set.
void BaseGame::redrawSide(bool mine) {
    SideClock& side = mine ? m_me : m_other;
    const ClockNodes& nodes = clockNodes();
    Text* gameLabel = nodes.game[mine ? 1 : 0];
    Text* midLabel = nodes.mid[mine ? 1 : 0];
    Text* stepLabel = nodes.step[mine ? 1 : 0];
    const bool gameZone = tableclock::isGameTimeZone(zoneID);
    const bool quickZone = zoneID == 6 || zoneID == 7;
    char buf[48];

    // 1. game time left, counting up to a grown total
    int64_t remaining = std::max<int64_t>(0, side.midCounter - side.used);
    clockText(buf, "局时  ", remaining);
    setText(gameLabel, buf);
    setText(midLabel, buf);
    // A counter of 0 means no total has arrived yet, so there is nothing to climb from.
    if (side.midCounter > 0 && side.midCounter < side.total) scheduleMidTime(mine);

    // 2. colours and the time warnings of the game-time zones
    if (isBeginGame && gameZone) {
        int64_t r = side.total - side.used;
        // Same limits as the ring in ringStages: with a total of 600, green above 300, orange from
        // 300 down to 201, red from 200.
        setColour(midLabel, r > side.total / 2 ? kGreen : r > side.total / 3 ? kOrange : kRed);
        if (mine && m_me.running && SettingValues::vibrate) {
            const char* warning = nullptr;
            // The one-minute warning sets both flags, so a clock that drops straight below a
            // minute does not bring the three-minute dialog afterwards.
            if (r <= 59 && !m_oneMinuteWarned) {
                m_oneMinuteWarned = m_threeMinuteWarned = true;
                warning = "局时不足1分钟，请尽快下棋！";
            } else if (r <= 179 && !m_threeMinuteWarned && !quickZone) {
                m_threeMinuteWarned = true;
                warning = "局时不足3分钟，请尽快下棋！";
            }
            if (warning) {
                SoundManager::getInstance()->vibrate(2);
                engine::Scene* running = engine::Director::getInstance()->getRunningScene();
                if (DialogNewScene* dialog = DialogNewScene::create(103, 214, 2, warning))
                    (running ? static_cast<engine::Node*>(running) : this)->addChild(dialog, 10);
            }
        }
    }

    // 3. the last nine seconds of game time as digits (quick and ladder zones)
    if (isBeginGame && quickZone) {
        int64_t v = side.midCounter - side.used;
        // The digits take the place of the middle label for 9 to 1. Any other value, also a total
        // raised in between, stops them and brings the label back.
        if (v >= 1 && v <= 9) {
            mine ? setMeStepTimeCountDown(static_cast<int>(v))
                 : setOtherStepTimeCountDown(static_cast<int>(v));
            setShown(midLabel, false);
        } else {
            mine ? cleanMeStepTimeCountDown() : cleanOtherStepTimeCountDown();
            setShown(midLabel, true);
        }
    }

    // 4. step time
    int64_t elapsed = (nowMs() - m_clockStart) / 1000;
    // stepLeft holds the value at the start of the turn, so only the running side has elapsed time
    // taken off: 180 with 25 s gone shows 02:35.
    int64_t stepLeft = std::max<int64_t>(0, side.running ? side.stepLeft - elapsed : side.stepLeft);
    setText(stepLabel, clockText(buf, "步时  ", stepLeft));
    if (isBeginGame) {
        setColour(stepLabel, stepLeft > 90 ? kGreen : stepLeft > 10 ? kOrange : kRed);
        // Zones 6 and 7 are game-time zones, so this section and section 3 never drive the same
        // digits in one zone.
        if (!gameZone) {
            if (stepLeft >= 1 && stepLeft <= 9) {
                mine ? setMeStepTimeCountDown(static_cast<int>(stepLeft))
                     : setOtherStepTimeCountDown(static_cast<int>(stepLeft));
                setShown(gameLabel, false);
                setShown(stepLabel, false);
            } else {
                mine ? cleanMeStepTimeCountDown() : cleanOtherStepTimeCountDown();
                // Shows the labels again on each redraw; the sections below must come later to
                // hide them once the game time is used up.
                setShown(gameLabel, true);
                setShown(stepLabel, true);
            }
        }
    }
    // The flag limits this to one vibration per turn, as startPlayerCountTime resets it.
    if (mine && m_me.running && stepLeft <= 10 && !m_tenSecondWarned) {
        vibrateIfOn();
        m_tenSecondWarned = true;
    }

    // 5. and 6. the per-move countdown once the game time is used up
    auto colourCountdown = [&](int64_t v) {
        // The limits match the 60 s scale of ringStages, where yellow begins at 30 and red at 10.
        setColour(midLabel, v > 30 ? kGreen : v > 10 ? kOrange : kRed);
    };
    if (side.used > side.total) {
        setShown(gameLabel, false);
        setShown(stepLabel, false);
        setShown(midLabel, gameZone ? false : isBeginGame);
        // After the allowance is spent, upDateTime has put a9 into stepLeft, so this counts down
        // from there: 60 with 12 s gone leaves 48.
        side.countdownLeft = std::max<int64_t>(0, side.stepLeft - elapsed);
        setText(midLabel, clockText(buf, "读秒  ", side.countdownLeft));
        if (side.countdownLeft <= 10) setShown(midLabel, false);
        if (mine) {
            if (side.countdownLeft <= 10) {
                if (!m_tenSecondWarned) {
                    vibrateIfOn();
                    m_tenSecondWarned = true;
                }
            } else {
                colourCountdown(side.countdownLeft);
            }
        } else {
            colourCountdown(side.countdownLeft);
        }
    } else if (side.used == side.total) {
        // With the total exactly reached, the label shows the countdown capped at 60, so a step
        // with 155 s left still reads 01:00.
        side.countdownLeft = std::min<int64_t>(side.stepLeft, 60);
        if (!gameZone) {
            setText(midLabel, clockText(buf, "读秒  ", side.countdownLeft));
            colourCountdown(side.countdownLeft);
            setShown(gameLabel, false);
            setShown(stepLabel, false);
            if (isBeginGame) setShown(midLabel, true);
        }
    } else {
        side.countdownLeft = 60;
        if (!gameZone) setShown(midLabel, false);
    }
    if (mine) {
        Text* timeout = nodes.timeout;
        Widget* river = nodes.river;
        // The notice and the river picture take turns. The test is the same as in section 5, so at
        // exactly the total the river still shows.
        if (side.used > side.total) {
            setText(timeout, "局时用完，开始读秒！");
            setShown(timeout, true);
            if (isBeginGame) setShown(river, false);
        } else {
            setShown(timeout, false);
            setShown(river, true);
        }
        // The last second of game time, for example 599 used of 600.
        if (side.total == side.used + 1 && isBeginGame && m_me.running) vibrateIfOn();
    }
}

void BaseGame::drawElapseTime() {
    const ClockNodes& nodes = clockNodes();
    // Both heads serve as the sign that the table's layout is there; without them neither side is
    // drawn.
    if (!nodes.head[0] || !nodes.head[1]) return;
    redrawSide(false);
    redrawSide(true);
}
