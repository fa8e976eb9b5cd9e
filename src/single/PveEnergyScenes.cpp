/*
 * Builds three small panels on a common base that loads a layout, centres its panel and stretches
 * the background. Each create stores its argument first and then runs init, which writes that
 * argument into a label. From then on a panel only reports: a timer, a button or the back key
 * leads to notifyEvent with the panel's own event number, and no panel removes itself. The
 * confirmation also saves the state of its box before it reports that the player agreed.
 */
#include "single/PveEnergyScenes.h"

#include <new>

#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"
#include "util/Utils.h"

using engine::ui::Widget;

namespace {
constexpr const char* kTimerKey = "PveEnergyInfoScene::updateDialogTime";

}  // namespace

bool PveEnergyPanel::initPanel(const char* layout) {
    if (!BaseScene::init(layout)) return false;
    // Centring is skipped under the iPad adaptation and when the layout has no such panel; neither
    // case makes init fail.
    if (Widget* panel = getNodeByName("Panel_1500"); panel && !Utils::isiPadAdaptation()) {
        engine::Director* director = engine::Director::getInstance();
        engine::Size visible = director->getVisibleSize();
        engine::Vec2 origin = director->getVisibleOrigin();
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(
            engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    }
    scaleToFitScene(true);
    return true;
}

void PveEnergyPanel::relayoutControls() {
    Widget* background = getNodeByName("background");
    if (!background) return;
    // Sized from the visible area each time, so the background covers the screen again after a
    // change of size.
    background->setContentSize(engine::Director::getInstance()->getVisibleSize());
    background->setPositionPercent(engine::Vec2(0.5f, 0.5f));
}

// --- the cost of a game

PveEnergyInfoScene* PveEnergyInfoScene::create(int cost) {
    PveEnergyInfoScene* panel = new (std::nothrow) PveEnergyInfoScene();
    if (!panel) return nullptr;
    // Set before init, which builds the label from it; a later change would not reach the screen.
    panel->m_cost = cost;
    if (!panel->init()) {
        // The panel is not in the autorelease pool yet, so a failed init has to delete it
        // directly.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

PveEnergyInfoScene::~PveEnergyInfoScene() = default;

bool PveEnergyInfoScene::init() {
    if (!initPanel("chess_energyScene_new/singleEnergyInfo.ExportJson")) return false;
    // A cost of 5 is shown as "-5". The label is optional, and the panel still closes on time
    // without it.
    if (auto* label = dynamic_cast<engine::ui::Text*>(getNodeByName("energyLabel")))
        label->setString("-" + std::to_string(m_cost));
    // Paused until the panel is on the running scene: its second starts there.
    schedule([this](float dt) { updateDialogTime(dt); }, 1.0f, kTimerKey);
    return true;
}

void PveEnergyInfoScene::updateDialogTime(float) {
    // The timer repeats, so it is removed at the first tick to report the closing only once. This
    // comes before the event because the opener may remove the panel while handling it.
    unschedule(kTimerKey);
    notifyEvent(this, kClosedEvent, 0);
}

int PveEnergyInfoScene::onKeyBackReleased() {
    // Takes the back key without reporting anything, so the panel cannot be dismissed before its
    // second is over.
    return 1;
}

void PveEnergyInfoScene::onBtnEventCallBack(engine::Ref*, Widget::TouchEventType) {}

// --- the confirmation

PveEnergyTipsScene* PveEnergyTipsScene::create(int cost) {
    PveEnergyTipsScene* panel = new (std::nothrow) PveEnergyTipsScene();
    if (!panel) return nullptr;
    panel->m_cost = cost;
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

PveEnergyTipsScene::~PveEnergyTipsScene() = default;

bool PveEnergyTipsScene::init() {
    if (!initPanel("chess_energyScene_new/energyTips.ExportJson")) return false;
    m_noMoreTips = dynamic_cast<engine::ui::CheckBox*>(getNodeByName("nomoretips"));
    m_boxLabel = getNodeByName("Label_1607");
    m_cancel = getNodeByName("cancelBtn");
    m_sure = getNodeByName("sureBtn");
    // The touch handler uses the box without a null test, so a layout lacking one of these four
    // controls makes create return null.
    if (!m_noMoreTips || !m_boxLabel || !m_cancel || !m_sure) return false;
    m_noMoreTips->setSelected(false);
    if (auto* tips = dynamic_cast<engine::ui::Text*>(getNodeByName("tipsLabel")))
        tips->setString("    进行新的关卡需要消耗体力。本关卡需要消耗" + std::to_string(m_cost) +
                        "点体力,您确认要开始闯关吗?");
    // The label has to accept touches itself to serve as a second target for the box.
    m_boxLabel->setTouchEnabled(true);
    for (Widget* w : {m_boxLabel, m_cancel, m_sure}) addBtnEventListener(w);
    return true;
}

int PveEnergyTipsScene::onKeyBackReleased() {
    // Back has its own event number, so the opener can tell it from the cancel button.
    notifyEvent(this, kBackEvent, 0);
    return 1;
}

void PveEnergyTipsScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    if (sender == m_boxLabel) {
        // The text beside the box is a second touch target for it.
        m_noMoreTips->setSelected(!m_noMoreTips->isSelected());
    } else if (sender == m_cancel) {
        notifyEvent(this, kCancelEvent, 0);
    } else if (sender == m_sure) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        // Written only on agreement; cancel and back leave the stored choice as it was. The value
        // is the tick itself, true when the box is ticked.
        store->setBoolForKey(kNeedTipsKey, m_noMoreTips->isSelected());
        // Flushed before the event, so the choice is already saved when the opener reacts.
        store->flush();
        notifyEvent(this, kSureEvent, 0);
    }
}

// --- the message

PveEnergyDialogScene* PveEnergyDialogScene::create(const std::string& text) {
    PveEnergyDialogScene* panel = new (std::nothrow) PveEnergyDialogScene();
    if (!panel) return nullptr;
    // As with the costs above, the text must be in place before init copies it to the label.
    panel->m_text = text;
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

PveEnergyDialogScene::~PveEnergyDialogScene() = default;

bool PveEnergyDialogScene::init() {
    if (!initPanel("chess_energyScene_new/giveEnergy.ExportJson")) return false;
    m_sure = getNodeByName("sureBtn");
    // The button is required, while a missing text label only leaves the message unshown.
    if (!m_sure) return false;
    if (auto* tips = dynamic_cast<engine::ui::Text*>(getNodeByName("tipsLabel")))
        tips->setString(m_text);
    addBtnEventListener(m_sure);
    return true;
}

int PveEnergyDialogScene::onKeyBackReleased() {
    // The back key and the button send the same event, so the opener sees one way of closing.
    notifyEvent(this, kClosedEvent, 0);
    return 1;
}

void PveEnergyDialogScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED && sender == m_sure)
        notifyEvent(this, kClosedEvent, 0);
}
