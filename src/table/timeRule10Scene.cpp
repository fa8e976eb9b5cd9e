/*
 * Builds a modal card from one of two layouts, fills its four texts and reports when the player is
 * done with it. The factory stores the texts and the layout flag before init runs, because init
 * reads both. The button and the confirm keys end in the same notification, which passes the card
 * itself as its source.
 */
#include "table/timeRule10Scene.h"

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/Widget.h"

using engine::ui::Widget;

timeRule10Scene* timeRule10Scene::create(const std::string& line1, const std::string& line2,
                                         const std::string& line3, const std::string& line4,
                                         bool tenMinutes) {
    auto* card = new timeRule10Scene();
    card->m_lines[0] = line1;
    card->m_lines[1] = line2;
    card->m_lines[2] = line3;
    card->m_lines[3] = line4;
    card->m_tenMinutes = tenMinutes;
    if (!card->init()) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool timeRule10Scene::init() {
    if (!BaseScene::init(m_tenMinutes ? "chess_timeRuleScene_new/timeRule10/timeRule10.ExportJson"
                                      : "chess_timeRuleScene_new/timeRule20/timeRule20.ExportJson"))
        return false;
    for (int i = 0; i < 4; ++i) {
        // Index 0 fills "info1" and index 3 "info4". A node that is absent or not a Text is
        // skipped, and init still succeeds.
        const std::string name = "info" + std::to_string(i + 1);
        if (auto* t = dynamic_cast<engine::ui::Text*>(getNodeByName(name.c_str())))
            t->setString(m_lines[i]);
    }
    m_sure = getNodeByName("sureBtn");
    addBtnEventListener(m_sure);
    if (Widget* bg = getNodeByName("background")) {
        bg->setTouchEnabled(true);
        bg->addTouchEventListener([](engine::Ref*, Widget::TouchEventType) {});
    }
    if (Widget* panel = getNodeByName("panel")) {
        engine::Director* d = engine::Director::getInstance();
        engine::Size visible = d->getVisibleSize();
        engine::Vec2 origin = d->getVisibleOrigin();
        // The anchor moves to the middle so that the position below means the panel's centre:
        // origin 100 with visible width 800 puts it at x 500.
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    scaleToFitScene(true);
    return true;
}

void timeRule10Scene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // Acts on release only, so one press gives one event.
    if (type == Widget::TouchEventType::ENDED && sender == m_sure)
        notifyEvent(this, EVENT_CLOSED, 0);
}

void timeRule10Scene::receiveKeyCode(int key) {
    if (RemoteKey::isConfirm(key)) notifyEvent(this, EVENT_CLOSED, 0);
}
