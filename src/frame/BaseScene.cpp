/*
 * Gives screens and dialogs their shared behaviour: layout loading, event forwarding, a one-time
 * callback after the first drawn frame, and the routing of remote and back keys. Construction
 * registers the scene with the message dispatcher and the after-visit event, and destruction
 * undoes both. init loads the layout but does not add it to the tree; scaleToFitScene does that.
 * Key routing searches the drawn tree for the front dialog and falls back to panels or the screen
 * itself, holding references while handlers run.
 */
#include "frame/BaseScene.h"

#include <algorithm>
#include <vector>

#include "board/RemoteKey.h"
#include "engine/Director.h"
#include "engine/ui/LayoutReader.h"
#include "frame/DialogNewScene.h"
#include "frame/MsgDispatcher.h"
#include "frame/TouchLayer.h"
#include "util/Utils.h"

using engine::Director;

BaseScene::BaseScene() {
    MsgDispatcher::getInstance()->addSceneListener(this);
    m_afterVisitListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_AFTER_VISIT, [this](engine::EventCustom* e) { onAfterVisit(e); });
    // Held by the scene, so that a scene outliving the director never touches a freed listener.
    m_afterVisitListener->retain();
}

// Runs after the first draw or from the destructor, whichever comes first; clearing the pointer
// makes a second call do nothing.
void BaseScene::dropAfterVisitListener() {
    if (!m_afterVisitListener) return;
    // Without a director there is no dispatcher to leave, but the scene's own reference must still
    // be released below.
    if (Director* d = Director::peekInstance())
        d->getEventDispatcher()->removeEventListener(m_afterVisitListener);
    m_afterVisitListener->release();
    m_afterVisitListener = nullptr;
}

BaseScene::~BaseScene() {
    MsgDispatcher::getInstance()->removeSceneListener(this);
    dropAfterVisitListener();
    if (m_rootWidget) m_rootWidget->release();
}

bool BaseScene::init(const char* layoutPath) {
    if (!engine::Scene::init()) return false;
    // A repeated init gives up the earlier layout first, so its reference is not lost.
    if (m_rootWidget) {
        m_rootWidget->release();
        m_rootWidget = nullptr;
    }
    if (layoutPath) {
        m_rootWidget = engine::ui::LayoutReader::widgetFromJsonFile(layoutPath);
        if (!m_rootWidget) return false;
        m_rootWidget->retain();  // until the scene goes, whether or not it is ever added
    }
    // Both links are cleared here, so a caller must set them after init; a notify target set
    // earlier is forgotten.
    m_notifyTarget = nullptr;
    m_touchLayer = nullptr;
    return true;
}

void BaseScene::onAfterVisit(engine::EventCustom* event) {
    void* shown = event ? event->getUserData() : nullptr;
    // The event carries the scene being drawn: this one, or the parent when this is a panel
    // directly on it. Other scenes' frames are ignored and the listener stays.
    if (!shown || (shown != this && shown != getParent())) return;
    // Dropped before the callback, so later frames cannot run it again.
    dropAfterVisitListener();
    layoutAfterVisit(event);
}

int BaseScene::execute(Msg*) {
    return 0;
}

// The sender is passed on unchanged, so a receiver several links away still sees who raised the
// event. Without a target the event ends here.
void BaseScene::notifyEvent(BaseScene* sender, int eventId, int result) {
    if (m_notifyTarget) m_notifyTarget->notifyEvent(sender, eventId, result);
}

void BaseScene::layoutAfterVisit(engine::EventCustom*) {}
int BaseScene::onKeyBackReleased() {
    return 0;
}
void BaseScene::onBtnEventCallBack(engine::Ref*, engine::ui::Widget::TouchEventType) {}
bool BaseScene::onTouchBegan(engine::Node*) {
    return false;
}
void BaseScene::onTouchMoved(engine::Node*) {}
void BaseScene::onTouchEnded(engine::Node*) {}
void BaseScene::onTouchCancelled(engine::Node*) {}
void BaseScene::onNetDataLoader(const char*, unsigned int) {}
engine::Sprite* BaseScene::getSpriteByID(int) {
    return nullptr;
}

void BaseScene::receiveKeyCode(int keyCode) {
    if (keyCode == RemoteKey::Back) onKeyBackReleased();
}

namespace {

// Walks node's visible tree in drawing order and keeps the last panel or key-taking dialog met:
// the one in front of everything drawn before it. Tips without buttons do not count.
void findFront(engine::Node* node, engine::Node* root, BaseScene*& front) {
    // A hidden node hides its whole subtree, so dialogs below it are not considered.
    if (!node->isVisible()) return;
    // Sorts a copy, which leaves the node's own child list in its order.
    std::vector<engine::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder())
            return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    auto self = [&] {
        if (node == root) return;
        auto* panel = dynamic_cast<BaseScene*>(node);
        if (!panel) return;
        auto* dialog = dynamic_cast<DialogNewScene*>(panel);
        if (!dialog || dialog->takesKeys()) front = panel;
    };
    bool selfDone = false;
    for (engine::Node* child : children) {
        // Children with negative z are drawn behind their parent, so the node itself is considered
        // just before the first child at z 0 or above. With children at -1 and 2 the order is -1,
        // self, 2.
        if (!selfDone && child->getLocalZOrder() >= 0) {
            self();
            selfDone = true;
        }
        findFront(child, root, front);
    }
    // Reached when there are no children or all have negative z: the node is drawn last.
    if (!selfDone) self();
}

}  // namespace

BaseScene* BaseScene::frontDialog() {
    BaseScene* front = nullptr;
    findFront(this, this, front);
    // A panel in front of every dialog keeps the keys for the screen, which hands them on.
    return dynamic_cast<DialogNewScene*>(front);
}

void BaseScene::routeKeyCode(int keyCode) {
    // Held while the key is handled: an answer may remove the dialog or replace the screen.
    retain();
    if (BaseScene* dialog = frontDialog()) {
        // The dialog is held as well, since its handler may remove it from the tree while it is
        // still running.
        dialog->retain();
        dialog->receiveKeyCode(keyCode);
        dialog->release();
    } else {
        receiveKeyCode(keyCode);
    }
    release();
}

void BaseScene::routeBackKey() {
    retain();
    if (BaseScene* dialog = frontDialog()) {
        dialog->retain();
        dialog->onKeyBackReleased();
        dialog->release();
        // The front dialog has the final say; its return value is not used and no panel is asked.
        release();
        return;
    }
    // Newest child first; held while asked, as an answer may remove panels.
    std::vector<engine::Node*> children = getChildren();
    std::stable_sort(children.begin(), children.end(), [](engine::Node* a, engine::Node* b) {
        return a->getOrderOfArrival() > b->getOrderOfArrival();
    });
    // The copied list holds plain pointers, so each child is retained before any handler can
    // remove it.
    for (engine::Node* child : children) child->retain();
    bool taken = false;
    for (engine::Node* child : children) {
        auto* panel = dynamic_cast<BaseScene*>(child);
        if (panel && panel->onKeyBackReleased() != 0) {
            taken = true;
            break;
        }
    }
    // The screen answers only when no child panel returned non-zero.
    if (!taken) onKeyBackReleased();
    for (engine::Node* child : children) child->release();
    release();
}

void BaseScene::relayoutControls() {}
void BaseScene::update(float) {}

void BaseScene::addBtnEventListener(engine::ui::Widget* widget) {
    if (!widget) return;
    // The lambda keeps a plain pointer to this scene, so the widget must not send events after the
    // scene is gone.
    widget->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onBtnEventCallBack(sender, type);
        });
}

void BaseScene::removeBtnEventListener(engine::ui::Widget* widget) {
    if (widget) widget->addTouchEventListener(nullptr);
}

// Searches the loaded layout only, so it works before the layout is added to the scene but finds
// nothing added elsewhere.
engine::ui::Widget* BaseScene::getNodeByName(const char* name) {
    if (!m_rootWidget || !name) return nullptr;
    return engine::ui::seekWidgetByName(m_rootWidget, name);
}

void BaseScene::scaleToFitScene(bool center) {
    if (m_rootWidget) {
        if (Utils::isiPadAdaptation() && center) {
            float width = Director::getInstance()->getVisibleSize().width;
            // Centres a layout 640 wide: a visible width of 800 gives x = 80.
            m_rootWidget->setPosition((width - 640) / 2, 0);
        }
        // Added only once, so the method may be called again to reposition. z 1 puts it in front
        // of the background at z 0.
        if (!m_rootWidget->getParent()) addChild(m_rootWidget, 1);
    }
    relayoutControls();
}

engine::Sprite* BaseScene::addFullScreenBackground(const char* picture) {
    engine::Sprite* bg = picture ? engine::Sprite::create(picture) : nullptr;
    if (!bg) return nullptr;
    Director* director = Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    const engine::Size s = bg->getContentSize();
    // Each axis is scaled by itself, so proportions may change: a 640 x 960 picture on a 1280 x
    // 720 area gets 2 and 0.75. The test avoids dividing by zero.
    if (s.width > 0 && s.height > 0) {
        bg->setScaleX(visible.width / s.width);
        bg->setScaleY(visible.height / s.height);
    }
    addChild(bg, 0);
    return bg;
}

// Touch is switched off together with visibility, so showImage must be used to restore both.
void BaseScene::hideImage(engine::ui::Widget* image) {
    if (!image) return;
    image->setVisible(false);
    image->setTouchEnabled(false);
}

void BaseScene::showImage(engine::ui::Widget* image) {
    if (!image) return;
    image->setVisible(true);
    image->setTouchEnabled(true);
}

// Null also means that no touch layer has been set, in which case the node is not registered.
engine::Node* BaseScene::addTouchEvent(engine::Node* node) {
    return m_touchLayer ? m_touchLayer->addTouchEvent(node) : nullptr;
}

void BaseScene::remTouchEvent(engine::Node* node) {
    if (m_touchLayer) m_touchLayer->remTouchEvent(node);
}

void BaseScene::clearAllTouchEvents() {
    if (m_touchLayer) m_touchLayer->clearAllTouchEvents();
}

void BaseScene::menuCloseCallback(engine::Ref*) {}
