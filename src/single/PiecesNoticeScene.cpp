/*
 * Shows one puzzle level's title, details and hint, with the remaining wait in place of the hint
 * while it is locked. generateInfo stores the level and generatePassTips fills the texts; while
 * time is left it also schedules a one-second callback that runs the same fill again, so the wait
 * is asked of PVEInfoModel at each tick and not counted down here. m_counting records whether that
 * callback is scheduled, and both the back key and the close button go through close, which ends
 * it before the node leaves its parent.
 */
#include "single/PiecesNoticeScene.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "models/PVEInfoModel.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr const char* kTimerKey = "PiecesNoticeScene::passTipsStartTimeOut";
}

PiecesNoticeScene* PiecesNoticeScene::create() {
    return createScene<PiecesNoticeScene>();
}

PiecesNoticeScene::~PiecesNoticeScene() {
    stopTimer();
}

bool PiecesNoticeScene::init() {
    if (!BaseScene::init("chess_piecesNotice_new/piecesNotice.ExportJson")) return false;
    m_close = getNodeByName("common_close");
    if (m_close) {
        m_close->setTouchEnabled(true);
        addBtnEventListener(m_close);
    }
    // The panel is centred through its own middle, and the visible origin is added because the
    // visible area need not start at 0,0.
    if (Widget* panel = getNodeByName("panel"); panel && !Utils::isiPadAdaptation()) {
        engine::Director* director = engine::Director::getInstance();
        engine::Size visible = director->getVisibleSize();
        engine::Vec2 origin = director->getVisibleOrigin();
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    if (Widget* title = getNodeByName("tx_title")) Utils::setTextMediumFont(title);
    scaleToFitScene(true);
    return true;
}

void PiecesNoticeScene::relayoutControls() {
    Widget* bg = getNodeByName("image_bg");
    if (!bg) return;
    bg->setContentSize(engine::Director::getInstance()->getVisibleSize());
    bg->setPositionPercent(engine::Vec2(0.5f, 0.5f));
}

std::string PiecesNoticeScene::waitText(int seconds) {
    char buf[64];
    // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05".
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return std::string(buf) + "后开启，英雄请再试试...";
}

void PiecesNoticeScene::generateInfo(int levelId) {
    // Kept because the timer callback receives only the elapsed time and has to find the level
    // here.
    m_levelId = levelId;
    generatePassTips(levelId);
}

void PiecesNoticeScene::generatePassTips(int levelId) {
    auto* tips = dynamic_cast<engine::ui::Text*>(getNodeByName("lbTips"));
    auto* title = dynamic_cast<engine::ui::Text*>(getNodeByName("tx_title"));
    // The hint and title labels are both required; without them no timer is started. The details
    // label below is optional.
    if (!tips || !title) return;
    PVEInfoModel* model = PVEInfoModel::Get();
    ZorOdariClientConfig::TPVELevel level = model->getPVEConfigById(levelId);
    title->setString(level.sLvlName);
    if (auto* notice = dynamic_cast<engine::ui::Text*>(getNodeByName("lbNotice")))
        notice->setString(level.sDetails);
    int left = model->getPassTipsLeftTime(levelId);
    if (left > 0) {
        tips->setString(waitText(left));
        // Each tick comes back through here, so the flag keeps the callback from being scheduled
        // again every second.
        if (!m_counting) {
            schedule([this](float dt) { passTipsStartTimeOut(dt); }, 1.0f, kTimerKey);
            m_counting = true;
        }
    } else {
        tips->setString(level.sPrompt);
        // The tick that first finds no time left swaps in the hint and ends its own timer.
        stopTimer();
    }
}

void PiecesNoticeScene::passTipsStartTimeOut(float) {
    generatePassTips(m_levelId);
}

void PiecesNoticeScene::stopTimer() {
    if (!m_counting) return;
    unschedule(kTimerKey);
    m_counting = false;
}

void PiecesNoticeScene::close() {
    stopTimer();
    // The opener may still hold the notice; it lives to the end of the frame.
    retain();
    // Gives back the reference taken by retain, but only later, so removeFromParent cannot destroy
    // the scene while this method is still running.
    autorelease();
    removeFromParent();
}

int PiecesNoticeScene::onKeyBackReleased() {
    close();
    return 1;
}

void PiecesNoticeScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED && sender == m_close) close();
}
