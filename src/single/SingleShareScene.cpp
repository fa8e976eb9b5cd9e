/*
 * Shows the result card of a campaign level and shares it as a screenshot. Creation finds the
 * widgets and hides those that depend on the result; SetShareInfo must follow to fill in title,
 * stars and role picture. Button presses, the capture and share messages run through the base
 * class, which calls back updateScreen to swap the panels around the shot.
 */
#include "single/SingleShareScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "frame/PanelPictures.h"
#include "models/PVEInfoModel.h"
#include "single/SingleShareTexts.h"

using engine::ui::Widget;

namespace {

const char* const kStarSheet = "chess_gameover_common/stars.plist";

}  // namespace

SingleShareScene* SingleShareScene::create() {
    return createScene<SingleShareScene>();
}

SingleShareScene::~SingleShareScene() = default;

bool SingleShareScene::init() {
    if (!SingleShareBaseScene::init("chess_singlegameover_new/singlegameshare.ExportJson"))
        return false;
    PanelPictures::addShareBackground(this);
    // The star frames must be in the cache before SetShareInfo, which loads them by frame name and
    // not from files.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kStarSheet);
    createUI();
    return true;
}

void SingleShareScene::createUI() {
    m_light = getNodeByName("light");
    if (auto* light = dynamic_cast<engine::ui::ImageView*>(m_light)) {
        light->loadTexture("chess_gameover_common/light.png");
        light->setVisible(true);
    }
    m_title = getNodeByName("title");
    if (m_title) m_title->setVisible(true);
    m_labelTitle = getNodeByName("label_title");
    for (int i = 0; i < 3; ++i) {
        m_stars[i] = getNodeByName(("star" + std::to_string(i + 1)).c_str());
        // Stars, role and pass mark stay hidden until the outcome is known, so no half-filled card
        // shows.
        if (m_stars[i]) m_stars[i]->setVisible(false);
    }
    m_role = getNodeByName("role");
    m_pass = getNodeByName("pass");
    for (Widget* w : {m_role, m_pass})
        if (w) w->setVisible(false);
    findSharePanels();
    showButtonPanel();
    showSharePanel();
    scaleToFitScene(false);
}

void SingleShareScene::SetShareInfo(GAMEOVERSTATE state, int level, int steps) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_labelTitle)) {
        PVEInfoModel* pve = PVEInfoModel::Get();
        // The number comes from the caller, but the name belongs to the campaign model's entering
        // level, so both should mean the same level.
        label->setString(
            SingleShareTexts::levelTitle(level, pve->getPVEConfigById(pve->enterLevelId).sLvlName));
    }
    const bool won = state == GAMEOVER_WIN;
    // A lost game shows no stars at all, not three empty ones. After a win with 2 earned, indexes
    // 0 and 1 get the full picture and index 2 the empty one.
    const int full = won ? SingleShareTexts::starsForSteps(steps) : 0;
    for (int i = 0; i < 3; ++i) {
        auto* star = dynamic_cast<engine::ui::ImageView*>(m_stars[i]);
        if (!star) continue;
        if (won)
            star->loadTexture(i < full ? "star_full.png" : "star_empty.png",
                              engine::ui::TextureResType::PLIST);
        star->setVisible(won);
    }
    if (m_pass) m_pass->setVisible(won);
    if (auto* role = dynamic_cast<engine::ui::ImageView*>(m_role)) {
        std::string picture = SingleShareTexts::rolePicture(level);
        // A loss, or a level whose picture file does not exist, falls back to the picture for
        // level -1.
        if (!won || !engine::FileUtils::getInstance()->isFileExist(picture))
            picture = SingleShareTexts::rolePicture(-1);
        role->loadTexture(picture);
        role->setVisible(true);
    }
}

void SingleShareScene::updateScreen(bool shareLook) {
    switchLook(shareLook);
    // Draws a frame at once, so that the capture sees the switched panels and not the previous
    // frame.
    engine::Director::getInstance()->drawScene();
}

int SingleShareScene::execute(Msg* msg) {
    // The last argument keeps a share result from clearing the busy flag; here that is left to the
    // end of the capture or the return to the foreground.
    return takeMessage(msg, true, false);
}

int SingleShareScene::onKeyBackReleased() {
    closeShare();
    return 1;
}

void SingleShareScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    onScreenshotButton(sender, type);
}
