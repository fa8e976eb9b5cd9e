#include "ladder/MatchGameScene.h"

#include "engine/Director.h"
#include "engine/ui/Widget.h"
#include "frame/DialogNewScene.h"
#include "frame/Msg.h"
#include "frame/MsgId.h"
#include "ladder/LadderServices.h"
#include "models/GameInfoModel.h"
#include "models/LoginModel.h"
#include "models/PlayerInfoModel.h"
#include "session/GameMsg.h"
#include "session/MsgSDK.h"
#include "table/TableServices.h"

namespace {

constexpr const char* kMatchingText = "正在匹配对手，请稍候...";
constexpr const char* kShortLadderText = "关卡人数较少，拼命匹配中，请稍等...";

// The ladder's game-over panel through the table's game-over flow (the panels' own accessors
// read it). Ladder records keep no levels.
class LadderPanelServices : public TableServices {
  public:
    BaseScene* createGameOverPanel(int) override {
        const auto& make = LadderServices::get().createGameOverPanel;
        return make ? make() : nullptr;
    }
    int gameOverMyLevel(BaseScene*) override { return 0; }
    int gameOverOtherLevel(BaseScene*) override { return 0; }
};

LadderPanelServices g_panelServices;

template <typename Entry, typename... Args>
BaseScene* make(const Entry& entry, Args&&... args) {
    return entry ? entry(std::forward<Args>(args)...) : nullptr;
}

}  // namespace

MatchGameScene* MatchGameScene::create() {
    // The table base times the sit-down by the zone in force at construction.
    zoneID = 7;
    return createScene<MatchGameScene>();
}

bool MatchGameScene::init() {
    m_building = true;
    const bool built = NetGameScene::init();
    m_building = false;
    if (!built) return false;
    showMatchingDialog();
    return true;
}

void MatchGameScene::showMatchingDialog() {
    showGameDlg(107, DIALOG_MATCHING, 0, kMatchingText);
}

void MatchGameScene::showFindError(int, int, const std::string&, bool) {
    showGameDlg(107, DIALOG_SHORT_LADDER, 0, kShortLadderText);
}

void MatchGameScene::SittingDownTimeout(float dt) {
    BaseGame::SittingDownTimeout(dt);
    removeGameDlg();
    showGameDlg(107, DIALOG_MATCHING, 0, kShortLadderText);
}

void MatchGameScene::showForcedExitDialog() {
    showGameDlg(101, DIALOG_FORCED_EXIT, 0, "强退会判负降级，确定要强退吗？");
}

TableServices* MatchGameScene::gameOverServices() {
    return &g_panelServices;
}

// --- messages

int MatchGameScene::execute(Msg* msg) {
    switch (msg->id) {
        case MSG_SIT_DOWN_RESULT:
            // While the layout is built, a seat in the table model is an old one.
            return m_building ? 1 : NetGameScene::execute(msg);
        case MSG_PLAYER_OFFLINE:
            if (msg->param != 0) updateOtherControlView(true);
            return 1;
        case MSG_PLAYER_KICKED:
            // The ladder shows no removal notice.
            updateOtherControlView(true);
            return 1;
        default:
            return NetGameScene::execute(msg);
    }
}

// --- dialogs and panels

void MatchGameScene::notifyEvent(BaseScene* sender, int eventId, int button) {
    switch (eventId) {
        case DIALOG_MATCHING:
            if (button == DIALOG_FIRST_BUTTON) gotoMatchMapScene(true);
            return;
        case DIALOG_FORCED_EXIT:
            if (button == DIALOG_SECOND_BUTTON) {
                // The server decides the penalty; the map shows it at once.
                auto& barrier = PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo;
                if (barrier.iCurrentLevel > 0) --barrier.iCurrentLevel;
            }
            break;
        case 503:
            gameOverPanelClosedToNext(sender);
            return;
        case EVENT_PLAY_AGAIN:
            playAgain(sender);
            return;
        default:
            break;
    }
    NetGameScene::notifyEvent(sender, eventId, button);
}

bool MatchGameScene::replaceWith(BaseScene* next) {
    if (!next || m_leaving) return false;
    m_leaving = true;
    hideGameMenuUI();
    engine::Director::getInstance()->replaceScene(next);
    if (m_gameMsg) m_gameMsg->release();
    m_gameMsg = nullptr;
    return true;
}

void MatchGameScene::gotoMatchMapScene(bool leaveTable) {
    if (m_leaving) return;
    if (leaveTable) MsgSDK::Get()->requestLeaveTable();
    BaseScene* map = make(LadderServices::get().createLadderMap);
    // Without the ladder map in this build the lobby stands in for it.
    if (!map) map = TableServices::get()->createLobbyScene();
    if (!replaceWith(map)) {
        m_leaving = true;
        hideGameMenuUI();
    }
}

void MatchGameScene::gameOverPanelClosedToNext(BaseScene* sender) {
    int result = -1;
    if (m_gameOverPanel && sender == m_gameOverPanel)
        result = gameOverServices()->gameOverResult(m_gameOverPanel);
    // The table comes back first (buttons, back key): it is what stays when nothing opens.
    gameOverPanelClosed(sender);
    if (m_leaving) return;
    LadderServices& screens = LadderServices::get();
    const int level = PlayerInfoModel::Get()->getMyInfo()->stBarrierInfo.iCurrentLevel;
    const MatchGameOverInfo& info = GameInfoModel::Get()->getMatchGameOverInfo();
    BaseScene* next = nullptr;
    if (level > 19) {
        next = make(screens.createRankUpShare);
    } else if (result != 2 && (info.result == 0 || (info.result == 1 && info.myLevel != 0))) {
        next = make(screens.createLevelChange, info);
    }
    // A draw, a loss on the first level, a dissolved table, no result, or a screen this build
    // does not have: the ladder map.
    if (!replaceWith(next)) gotoMatchMapScene(false);
}

void MatchGameScene::playAgain(BaseScene* sender) {
    gameOverPanelClosed(sender);
    if (m_leaving) return;
    boardReset();
    hideButton(m_beginBtn);
    hideButton(m_continueBtn);
    if (m_readyMe) m_readyMe->setVisible(false);
    MsgSDK::Get()->requestSitTable(7);
    showMatchingDialog();
}

// --- connection

bool MatchGameScene::checkGameReplay() {
    LoginModel* login = LoginModel::Get();
    if (!login->hasGameReplay()) {
        removeGameDlg();
        MsgSDK::Get()->requestLeaveTable();
        showGameDlg(100, 410, 0, "网络异常，匹配失败！");
        return false;
    }
    const int zone = login->getGameReplay().iReplayZoneID;
    zoneID = zone;
    bool answer = true;
    switch (login->getGameReplayState()) {
        case 2:
            MsgSDK::Get()->requestReplay(static_cast<short>(zone));
            answer = false;
            break;
        case 1:
            answer = zone == 7;
            break;
        default:
            break;
    }
    login->clearGameReplay();
    return answer;
}
