/*
 * Shows a puzzle's result as a share card and sends a link for it. One of the two Set methods
 * stores the values and draws the title, result picture and board picture. A touch on the friend
 * or circle button then picks a target and sets m_busy, and shareLink combines the stored values
 * with the chapter name and level id that PVEInfoModel holds at that moment. The card must
 * therefore be filled before a share button is used.
 */
#include "single/PiecesShareScene.h"

#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "env/ServerEnv.h"
#include "frame/PanelPictures.h"
#include "models/PVEInfoModel.h"
#include "sdkbridge/ShareManager.h"
#include "single/SingleShareTexts.h"

using engine::ui::Widget;

namespace {

std::string lastChapterName() {
    ZorOdariClientConfig::TPVEChapter chapter;
    PVEInfoModel* pve = PVEInfoModel::Get();
    const int index = pve->getLastChooseChapter();
    // The sign is tested before the cast, because -1 as unsigned would become a huge index. If no
    // chapter is found the name is empty, and the title and link are built with that.
    if (index < 0 || !pve->getChapterByIndex(static_cast<unsigned>(index), chapter)) return "";
    return chapter.sChapterName;
}

}  // namespace

PiecesShareScene* PiecesShareScene::create() {
    return createScene<PiecesShareScene>();
}

PiecesShareScene::~PiecesShareScene() = default;

bool PiecesShareScene::init() {
    if (!SingleShareBaseScene::init("chess_piecesgameover_new/piecesgameshare.ExportJson"))
        return false;
    PanelPictures::addShareBackground(this);
    createBoardCardUI();
    return true;
}

void PiecesShareScene::showResult(GAMEOVERSTATE state, const std::string& picture) {
    // Every state other than GAMEOVER_WIN gets the endgame picture.
    if (auto* result = dynamic_cast<engine::ui::ImageView*>(m_imageResult))
        result->loadTexture(state == GAMEOVER_WIN
                                ? "chess_piecesgameover_new/result_text_ibreak.png"
                                : "chess_piecesgameover_new/result_text_endgame.png");
    showBoardPicture(picture);
}

void PiecesShareScene::SetNewShareInfo(GAMEOVERSTATE state, const std::string& picture, int chapter,
                                       int level, int piecesId, int steps, bool help) {
    // Stored for the share buttons: shareLink reads chapter, level and steps later, and m_help
    // decides which kind of link is sent.
    m_chapter = chapter;
    m_level = level;
    m_piecesId = piecesId;
    m_steps = steps;
    m_help = help;
    showNewGuan(chapter, level);
    showResult(state, picture);
}

void PiecesShareScene::SetShareInfo(GAMEOVERSTATE state, const std::string& picture, int level) {
    // Only the level is stored here. Chapter, steps and the help flag keep their former values,
    // which on a fresh scene are 0, 0 and false.
    m_level = level;
    showGuan(level);
    showResult(state, picture);
}

void PiecesShareScene::showNewGuan(int chapter, int level) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_levelName))
        label->setString(SingleShareTexts::puzzleTitle(lastChapterName(), chapter, level));
}

void PiecesShareScene::showGuan(int level) {
    // Levels count from 0 inside and from 1 on screen, so level 0 is shown as 1.
    if (auto* label = dynamic_cast<engine::ui::Text*>(m_levelName))
        label->setString("残局第" + std::to_string(level + 1) + "关【红先】");
}

void PiecesShareScene::shareLink(bool help) {
    SingleShareTexts::Link link = SingleShareTexts::puzzleLink(
        m_shareTarget, help, PVE_HELP_XUANYAO_SHARE_URL, PVEInfoModel::Get()->enterLevelId,
        lastChapterName(), m_chapter, m_level, m_steps);
    ShareManager::Get()->shareHelpInfoWithH5Url(link.scene, link.url, link.title, link.desc, "");
}

void PiecesShareScene::shareHelpInfoWithH5Url() {
    shareLink(true);
}

void PiecesShareScene::shareXuanYaoInfoWithH5Url() {
    shareLink(false);
}

void PiecesShareScene::updateScreen(bool shareLook) {
    switchLook(shareLook);
    // Draws a frame at once when the share look is switched off, without waiting for the next pass
    // of the main loop.
    if (!shareLook) engine::Director::getInstance()->drawScene();
}

int PiecesShareScene::execute(Msg* msg) {
    return takeMessage(msg, false, true);
}

int PiecesShareScene::onKeyBackReleased() {
    closeShare();
    return 1;
}

void PiecesShareScene::onBtnEventCallBack(engine::Ref* sender, Widget::TouchEventType type) {
    // The busy test stands before the button tests, so it holds back the close button as well; the
    // back key does not pass through here.
    if (type != Widget::TouchEventType::ENDED || m_busy) return;
    Widget* w = dynamic_cast<Widget*>(sender);
    if (!w) return;
    if (w == m_btnClose) {
        closeShare();
    } else if (w == m_btnFriend || w == m_btnCircle) {
        const int target = chooseTarget(w == m_btnCircle);
        // A target of 0 means that none was chosen: the scene stays idle and the buttons keep
        // working.
        if (!target) return;
        // Must be set before the share call, since shareLink reads the target from this field.
        m_shareTarget = target;
        m_busy = 1;
        if (m_help)
            shareHelpInfoWithH5Url();
        else
            shareXuanYaoInfoWithH5Url();
    }
}
