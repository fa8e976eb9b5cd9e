/*
 * Builds the free-play share card in two steps: init loads the layout, adds the background and
 * creates the board card, then SetShareInfo fills in the title and the board picture. Messages,
 * Back and button touches go on to the base class's helpers.
 */
#include "single/DanjiShareScene.h"

#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "frame/PanelPictures.h"
#include "single/DanjiGameOverScene.h"

using engine::ui::Widget;

DanjiShareScene* DanjiShareScene::create() {
    return createScene<DanjiShareScene>();
}

DanjiShareScene::~DanjiShareScene() = default;

bool DanjiShareScene::init() {
    if (!SingleShareBaseScene::init("chess_piecesgameover_new/piecesgameshare.ExportJson"))
        return false;
    PanelPictures::addShareBackground(this);
    createBoardCardUI();
    return true;
}

// The state is ignored, so a win, a loss and a draw load the same result image. A widget of
// another type is skipped by its cast.
void DanjiShareScene::SetShareInfo(GAMEOVERSTATE, const std::string& picture, int difficulty) {
    if (auto* result = dynamic_cast<engine::ui::ImageView*>(m_imageResult))
        result->loadTexture("chess_piecesgameover_new/result_text_rj.png");
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_levelName))
        label->setString(DanjiGameOverScene::titleFor(difficulty));
    showBoardPicture(picture);
}

// This card is sent as a screenshot, so the share look is drawn before the capture too.
void DanjiShareScene::updateScreen(bool shareLook) {
    // drawScene renders a frame at once, so the look must be switched first or the capture would
    // hold the previous one.
    switchLook(shareLook);
    engine::Director::getInstance()->drawScene();
}

int DanjiShareScene::execute(Msg* msg) {
    return takeMessage(msg, false, true);
}

int DanjiShareScene::onKeyBackReleased() {
    closeShare();
    return 1;
}

void DanjiShareScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    onScreenshotButton(sender, type);
}
